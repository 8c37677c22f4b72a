// Legacy binary workbooks (.xls) through FreeXL.
#pragma once

#include "data/spreadsheet/SheetGrid.h"

SheetTable ReadXlsWorksheet(const QString& path, const QString& sheetName);
