// The cells of one worksheet of a BIFF8 workbook stream (Excel 97 to 2003 .xls, as LibreOffice, SheetJS and
// xlwt write it), read record by record: shared and inline texts, numbers, booleans and the last computed
// results of formulas. Number cells stay numbers whatever their format shows (a date is its serial number),
// as the .xlsx reader gives them.
#pragma once

#include "data/spreadsheet/SheetGrid.h"

#include <QByteArray>

namespace Biff8 {

// Whether the stream starts with the BOF record of a BIFF8 workbook.
bool IsBiff8(const QByteArray& stream);

// The worksheet named sheetName (letter case ignored) of the Workbook stream of the file at path.
// Throws DataError naming the file and the cause: no such sheet (naming those there are), a workbook
// protected by a password, a damaged stream.
SheetTable ReadWorksheet(const QString& path, const QByteArray& stream, const QString& sheetName);

} // namespace Biff8
