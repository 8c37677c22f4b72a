// The library's settings-file members on any bytes: reads give a value or nothing, and a value written is
// read back while the file's other entries stay readable as they were.
#include "FuzzSupport.h"
#include "OstrelDll.h"
#include "OstrelNarrow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
void Require(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "settings file: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string path = OstrelNarrow::FromUtf8(Fuzz::WriteFile("Marlinex2007.ini", data, size));
    OstrelDiskFileS ini;
    // The viewer's own keys, and a section and key named by the input's first line, so that odd names are read too.
    const std::u16string firstLine = OstrelNarrow::Decode(
        std::string(reinterpret_cast<const char*>(data), size).substr(0, std::min<size_t>(size, 40)));
    const std::u16string pairs[][2] = {
        {u"Option", u"Language"}, {u"Option", u"SavePath"}, {firstLine, u"Language"}, {u"Option", firstLine}};
    for (const auto& pair : pairs) {
        const std::u16string value = ini.GetIniValue(pair[0], pair[1], path);
        // At most 101 bytes are read, and no byte decodes to more than one character.
        Require(value.size() <= 101, "a value longer than the read buffer");
    }
    const std::u16string savePath = ini.GetIniValue(u"Option", u"SavePath", path);
    ini.SetIniValue(u"Option", u"Language", u"1", path);
    Require(ini.GetIniValue(u"Option", u"Language", path) == u"1", "the written value does not read back");
    Require(ini.GetIniValue(u"Option", u"SavePath", path) == savePath, "writing one key changed another");
    return 0;
}
