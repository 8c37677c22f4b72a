/*
 * Holds the cells a format reader finds and turns them into the table every reader returns;
 * FindSheet maps a requested name to a sheet index for those readers. set drops cells beyond any
 * sheet's limits, and TableFromGrid trims to the used range and refuses an oversized one, so both
 * bound what damaged input can cost.
 */
#include "data/spreadsheet/SheetGrid.h"
#include "common/TextRules.h"
#include "data/DataAccess.h"

void SheetGrid::set(int row, int column, const QVariant& value)
{
    // Beyond the largest sheet a spreadsheet program makes (1048576 rows, 16384 columns) lies only damage.
    if (row < 0 || column < 0 || row >= 1048576 || column >= 16384) return;
    cells.insert({row, column}, value);
}

namespace {
// An empty text is no value: writers differ in whether they store an empty cell as one or leave it out.
bool Filled(const QVariant& v)
{
    return v.isValid() && !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty());
}
}

SheetTable TableFromGrid(const SheetGrid& grid, const QString& path)
{
    int firstRow = -1, lastRow = -1, firstColumn = INT_MAX, lastColumn = -1;
    // The map is ordered by row, then column, so the first filled cell seen lies in the first row
    // and the last in the last row; columns need min and max over all. Cells at (2,1) and (5,3)
    // give rows 2 to 5 and columns 1 to 3.
    for (auto it = grid.cells.cbegin(); it != grid.cells.cend(); ++it) {
        if (!Filled(it.value())) continue;
        if (firstRow < 0) firstRow = it.key().first;
        lastRow = it.key().first;
        firstColumn = qMin(firstColumn, it.key().second);
        lastColumn = qMax(lastColumn, it.key().second);
    }
    SheetTable table;
    if (firstRow < 0) return table;
    // Computed in 64 bits, since a span up to 1048576 by 16384 cells overflows an int.
    const qint64 rows = qint64(lastRow) - firstRow + 1, columns = qint64(lastColumn) - firstColumn + 1;
    if (rows * columns > kMaxTableCells)
        throw DataError(path, QStringLiteral("the worksheet is damaged (its cells span %1 rows and %2 columns)").arg(rows).arg(columns),
                        DataFailure::Damaged);

    auto cell = [&](int r, int c) {
        const QVariant v = grid.cells.value({r, c});
        return Filled(v) ? v : QVariant();
    };
    // With the range starting at column 1, an empty heading in column 2 is named F2 by its place
    // in the range.
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const QVariant heading = cell(firstRow, c);
        table.columns << (Filled(heading) ? TextRules::DisplayText(heading)
                                          : QStringLiteral("F%1").arg(c - firstColumn + 1));
    }
    table.rows.reserve(lastRow - firstRow);
    // Rows between the first and last stay even when empty, as rows of Null, each with one value
    // per column.
    for (int r = firstRow + 1; r <= lastRow; ++r) {
        QVector<QVariant> values;
        values.reserve(table.columns.size());
        for (int c = firstColumn; c <= lastColumn; ++c) values << cell(r, c);
        table.rows << values;
    }
    return table;
}

int FindSheet(const QString& path, const QStringList& sheetNames, const QString& sheetName)
{
    // The first match wins when names differ only in letter case.
    for (int i = 0; i < sheetNames.size(); ++i)
        if (sheetNames[i].compare(sheetName, Qt::CaseInsensitive) == 0) return i;
    const QString there = sheetNames.isEmpty() ? QStringLiteral("none")
                                               : QLatin1Char('"') + sheetNames.join(QStringLiteral("\", \"")) + QLatin1Char('"');
    throw DataError(path, QStringLiteral("the workbook has no worksheet named \"%1\" (its worksheets: %2)")
                              .arg(sheetName, there), DataFailure::NoSuchSheet);
}
