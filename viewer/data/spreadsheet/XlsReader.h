// Legacy binary workbooks (.xls): BIFF8 through our own record reader, the older formats through FreeXL.
#pragma once

#include "data/spreadsheet/SheetGrid.h"

SheetTable ReadXlsWorksheet(const QString& path, const QString& sheetName);
