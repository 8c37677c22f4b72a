// The spreadsheet reader on any .xls bytes (the OLE compound file and FreeXL behind the spreadsheet
// connection text): the sheet's table, or a DataError naming the cause.
#include "FuzzSupport.h"
#include "data/DataAccess.h"
#include "data/spreadsheet/SpreadsheetReader.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QString::fromStdString(Fuzz::WriteFile("prices.xls", data, size));
    try {
        const SheetTable sheet = ReadWorksheet(path, QStringLiteral("sheet1"));
        for (const auto& row : sheet.rows)
            if (row.size() != sheet.columns.size()) {
                std::fprintf(stderr, "xls: a row without a value for every column\n");
                std::abort();
            }
    } catch (const DataError&) {
    }
    return 0;
}
