// marlinex-metafile FILE: writes the Windows metafile FILE as an SVG document to standard output.
// The viewer runs it as a child process, so that a converter library that crashes, runs away or tears down
// process-wide state (libemf2svg ends fontconfig) can never take the viewer with it.
// Exit status: 0 drawn; 1 cannot be read; 2 not a metafile; 3 cannot be drawn; 4 libwmf does not start (its
// fonts are missing). The last line on standard error says why: "marlinex-metafile: FILE: cause".
#include "pictures/convert/MetafileSvg.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>

namespace {

// Far more than any drawing needs; a damaged file that makes a library allocate without end stops here.
constexpr rlim_t kMemoryLimit = rlim_t(1) << 30;
constexpr rlim_t kCpuSeconds = 30;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARLINEX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MARLINEX_ASAN 1
#endif

void LimitResources()
{
#ifndef MARLINEX_ASAN   // the address sanitizer reserves terabytes of address space
    const rlimit memory{kMemoryLimit, kMemoryLimit};
    setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit cpu{kCpuSeconds, kCpuSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
}

int Fail(const char* file, const std::string& cause, int status)
{
    std::fprintf(stderr, "marlinex-metafile: %s: %s\n", file, cause.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: marlinex-metafile FILE\n");
        return 1;
    }
    LimitResources();
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return Fail(argv[1], "cannot be opened", 1);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const MetafileSvg::Result result = MetafileSvg::Convert(bytes);
    switch (result.status) {
    case MetafileSvg::Status::Drawn: break;
    case MetafileSvg::Status::NotMetafile: return Fail(argv[1], result.error, 2);
    case MetafileSvg::Status::Undrawable: return Fail(argv[1], result.error, 3);
    case MetafileSvg::Status::LibraryUnavailable: return Fail(argv[1], result.error, 4);
    }
    std::fwrite(result.svg.data(), 1, result.svg.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
