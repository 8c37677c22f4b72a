// What the format readers share: the cells of one worksheet as read, and how they become a table.
#pragma once

#include "data/spreadsheet/SpreadsheetReader.h"

#include <QMap>
#include <QPair>

// The cells read, by row and column, both from 0; a missing cell is Null. Only cells read are held, so a
// damaged workbook's cell far out costs no more than a near one.
struct SheetGrid {
    QMap<QPair<int, int>, QVariant> cells;
    void set(int row, int column, const QVariant& value);
};

// A used range of more cells than this is no price list but damage (a price list of 100 000 parts in ten
// columns is a quarter of it); it is refused rather than laid out.
inline constexpr qint64 kMaxTableCells = qint64(1) << 22;

// The used range of the grid as a table: its first non-empty row gives the column names (an empty heading
// is named F1, F2, ... by its place in the range), the rows below it are the rows; empty rows at the end go.
// An empty text counts as an empty cell. A DataError (naming path) when the range is over kMaxTableCells.
SheetTable TableFromGrid(const SheetGrid& grid, const QString& path);

// The index of the worksheet named sheetName (letter case ignored) or a DataError naming the sheets there are.
int FindSheet(const QString& path, const QStringList& sheetNames, const QString& sheetName);
