/*
 * Makes one private scratch folder per process on the first Folder() call and deletes it at exit;
 * WriteFile puts each fuzz input there, and CountEntries counts what readers left behind.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Fuzz {

const std::string& Folder()
{
    // Never destroyed: the exit handler below still needs the name.
    static const std::string* folder = [] {
        std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string pattern = base + "/marlinex-fuzz-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the real folder name.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + base);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return new std::string(pattern);
    }();
    return *folder;
}

std::string WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = Folder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // Checking after close() also catches a write that failed only when flushed.
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

size_t CountEntries(const std::string& prefix)
{
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(Folder()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

} // namespace Fuzz
