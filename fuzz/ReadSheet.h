// What the two workbook targets share: the price import's read of worksheet "sheet1", which gives a table
// whose every row has a value for every column, or a DataError naming the cause.
#pragma once

#include "data/DataAccess.h"
#include "data/spreadsheet/SpreadsheetReader.h"

#include <cstdio>
#include <cstdlib>

inline void ReadSheet(const QString& path)
{
    try {
        const SheetTable sheet = ReadWorksheet(path, QStringLiteral("sheet1"));
        for (const auto& row : sheet.rows)
            if (row.size() != sheet.columns.size()) {
                std::fprintf(stderr, "sheet: a row without a value for every column\n");
                std::abort();
            }
    } catch (const DataError&) {
    }
}
