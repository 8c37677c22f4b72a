// The .xlsx reader on any workbook. An input starting with "PK" is the zip package itself; any other input
// is the package's parts, separated by the byte 0x1E, stored uncompressed under the names below, so that
// the fuzzer reaches the XML readers instead of spending itself on the zip's checksums.
#include "FuzzSupport.h"
#include "ReadSheet.h"

#include <QByteArray>
#include <QList>
#include <iterator>
#include <zip.h>

namespace {
const char* const kParts[] = {"[Content_Types].xml",       "_rels/.rels",          "xl/workbook.xml",
                              "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml",
                              "xl/styles.xml",              "xl/worksheets/sheet2.xml"};

std::string Package(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::string path = Fuzz::Folder() + "/prices.xlsx";
    std::remove(path.c_str());
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) std::abort();
    // The buffers must live until zip_close writes them.
    const QList<QByteArray> parts = input.split('\x1e');
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(kParts)); ++i) {
        zip_source_t* source = zip_source_buffer(zip, parts[i].constData(), zip_uint64_t(parts[i].size()), 0);
        const zip_int64_t index = zip_file_add(zip, kParts[i], source, ZIP_FL_OVERWRITE);
        if (index < 0) zip_source_free(source);
        else zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(zip) != 0) zip_discard(zip);
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool package = size >= 2 && data[0] == 'P' && data[1] == 'K';
    const std::string path = package ? Fuzz::WriteFile("prices.xlsx", data, size) : Package(data, size);
    ReadSheet(QString::fromStdString(path));
    return 0;
}
