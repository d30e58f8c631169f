// The driver of a fuzz target outside libFuzzer: feeds it every file named on
// the command line, and every file of every folder named there, in name
// order. A finding aborts (the target's checks, or the sanitizers); otherwise
// it prints how many inputs ran and exits 0. Status 2 for a path that cannot
// be read, so that a missing corpus is not a silent pass.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

constexpr int kUnreadable = 2;

std::vector<fs::path> inputsOf(const fs::path& path)
{
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(path, ec))
        return {path};
    for (const fs::directory_entry& entry : fs::directory_iterator(path, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    size_t ran = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputsOf(argv[i])) {
            std::string error;
            const auto bytes = vx::FileUtils::readFile(file.string(), &error);
            if (!bytes) {
                std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
                return kUnreadable;
            }
            // A non-null pointer even for an empty input, as libFuzzer gives.
            static const uint8_t kNothing = 0;
            LLVMFuzzerTestOneInput(bytes->empty() ? &kNothing : bytes->data(), bytes->size());
            ++ran;
        }
    }
    std::printf("%zu inputs replayed\n", ran);
    return ran > 0 ? 0 : kUnreadable;
}
