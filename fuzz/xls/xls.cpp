// The spreadsheet reader on any .xls bytes (the OLE compound file and FreeXL behind the spreadsheet
// connection text).
#include "FuzzSupport.h"
#include "ReadSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadSheet(QString::fromStdString(Fuzz::WriteFile("prices.xls", data, size)));
    return 0;
}
