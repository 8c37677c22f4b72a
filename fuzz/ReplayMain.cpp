// Runs a fuzz target over the files given (folders: every file in them, in name order) without libFuzzer,
// with its limits: -timeout=S for one input, -rss_limit_mb=M for the peak resident memory. This is how every
// build replays the seeds and the inputs fuzz runs once found faults with.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace fs = std::filesystem;

namespace {
const char* current = "";

void OnTimeout(int)
{
    const char text[] = "replay: input took longer than the time limit: ";
    (void)!::write(2, text, sizeof text - 1);
    (void)!::write(2, current, std::strlen(current));
    (void)!::write(2, "\n", 1);
    ::_exit(1);
}

long PeakMegabytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    unsigned timeout = 0;
    long rssLimit = 0;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-timeout=", 0) == 0) timeout = static_cast<unsigned>(std::stoul(arg.substr(9)));
        else if (arg.rfind("-rss_limit_mb=", 0) == 0) rssLimit = std::stol(arg.substr(14));
        else if (fs::is_directory(arg)) {
            std::vector<std::string> files;
            for (const auto& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path().string());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(arg)) inputs.push_back(arg);
        else if (!fs::exists(arg)) continue;   // an empty regressions folder is not kept by git
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 1;
    }
    std::signal(SIGALRM, OnTimeout);
    for (const std::string& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        current = path.c_str();
        ::alarm(timeout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ::alarm(0);
        if (rssLimit > 0 && PeakMegabytes() > rssLimit) {
            std::fprintf(stderr, "replay: peak resident memory %ld MB over the limit of %ld MB after %s\n",
                         PeakMegabytes(), rssLimit, path.c_str());
            return 1;
        }
    }
    std::printf("replay: %zu inputs, peak resident memory %ld MB\n", inputs.size(), PeakMegabytes());
    return 0;
}
