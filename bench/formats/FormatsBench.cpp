// Prints how fast TalvorLoader reads the project file and a level: the shipped
// content as compiled from content/editor (its project and stage 1-1 easy),
// and a large synthetic project and level made in memory (those sources
// repeated) for a stable per-megabyte figure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AirframeModel.hpp"
#include "Danmaku.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "extension/io/IOHelper.hpp"
#include "tools/talvor/core/Compile.hpp"

namespace {

using nlohmann::json;
const std::string kEditor = std::string(VEXARIS_SOURCE_DIR) + "/content/editor/";
// The repeat loop in main starts at 1, so the synthetic sources hold the original plus 199 copies,
// 200 in all.
constexpr int kRepeat = 200;
constexpr int kRuns = 5;
constexpr double kMegabyte = 1024.0 * 1024.0;

json readJson(const std::string& path)
{
    std::ifstream in(path);
    return json::parse(in);
}

// Runs a writer that expects a FILE* against a growing memory buffer and returns the bytes it
// wrote. The writer reports failure through its returned string; an empty string means success.
std::vector<uint8_t> compile(const std::function<std::string(FILE*)>& write)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    const std::string error = write(f);
    // open_memstream only guarantees buffer and size after a flush or close, so the stream must be
    // closed before the bytes are copied. The buffer then belongs to the caller, hence the free
    // below.
    std::fclose(f);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    if (!error.empty())
        std::fprintf(stderr, "compile failed: %s\n", error.c_str());
    return bytes;
}

void resetAll()
{
    AirframeModel::purgeData();
    Danmaku::purgeData();
    TraceGroup::purgeData();
    vx::AutoreleasePool::current().drain();
}

// Best of several runs, in milliseconds.
double timeIt(const std::function<void()>& fn)
{
    // Starts far above any real duration, so the first run always replaces it.
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        // The clock is read before resetAll, so the cleanup between runs is not counted.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ms);
        // Also runs after the last pass, so the next measurement does not start with data left by
        // this one.
        resetAll();
    }
    return best;
}

void loadProject(const std::vector<uint8_t>& bytes)
{
    // Opening the memory stream and creating the loader both fall inside the timed call. The
    // stream reads from the caller's vector, which must outlive this function's work.
    FILE* f = IOHelper::openMemory(bytes.data(), bytes.size());
    TalvorLoader::create()->readProject(f, {480, 800});
    std::fclose(f);
}

void loadLevel(const std::vector<uint8_t>& bytes)
{
    FILE* f = IOHelper::openMemory(bytes.data(), bytes.size());
    TalvorLoader::create()->readLevel(f);
    std::fclose(f);
}

// The last column scales the time to one megabyte: 524288 bytes read in 2 ms is half a megabyte,
// so it prints 4.0 ms/MB.
void report(const char* what, size_t bytes, double ms)
{
    std::printf("%-28s %9zu bytes %9.3f ms %9.1f ms/MB\n", what, bytes, ms, ms / (double(bytes) / kMegabyte));
}

} // namespace

int main()
{
    // The empty sink drops log messages, so they neither mix with the table nor add printing time
    // to the runs.
    vx::setLogSink([](vx::LogLevel, const std::string&) {});
    talvor::ProjectSources sources;
    sources.models = readJson(kEditor + "models.json");
    sources.patterns = readJson(kEditor + "patterns.json");
    sources.traces = readJson(kEditor + "traces.json");
    const json level = readJson(kEditor + "levels/c1s1_easy.json");

    // Compiling happens once, ahead of the timing; the measured functions only read the finished
    // bytes.
    const auto project = compile([&](FILE* f) { return talvor::compileProject(sources, f); });
    const auto levelBytes = compile([&](FILE* f) { return talvor::compileLevel(level, f); });

    // The loops below read from the untouched sources and append to these copies. Appending to the
    // array being walked would invalidate its iterators and make it grow while it is read.
    talvor::ProjectSources big = sources;
    json bigLevel = level;
    for (int i = 1; i < kRepeat; ++i) {
        for (const json& m : sources.models["models"])
            big.models["models"].push_back(m);
        for (const json& d : sources.patterns["danmakus"])
            big.patterns["danmakus"].push_back(d);
        // Taken by value because the name is changed: a group "a" is added as "a1", "a2" and so on
        // up to "a199", so its copies do not share one name. The other kinds are appended
        // unchanged.
        for (json g : sources.traces["groups"]) {
            g["name"] = g["name"].get<std::string>() + std::to_string(i);
            big.traces["groups"].push_back(g);
        }
        for (const json& o : level["objects"])
            bigLevel["objects"].push_back(o);
    }
    const auto bigProject = compile([&](FILE* f) { return talvor::compileProject(big, f); });
    const auto bigLevelBytes = compile([&](FILE* f) { return talvor::compileLevel(bigLevel, f); });

    std::printf("TalvorLoader, best of %d runs\n", kRuns);
    report("shipped project (helo.pi)", project.size(), timeIt([&] { loadProject(project); }));
    report("shipped level (c1s1_easy)", levelBytes.size(), timeIt([&] { loadLevel(levelBytes); }));
    report("synthetic project", bigProject.size(), timeIt([&] { loadProject(bigProject); }));
    report("synthetic level", bigLevelBytes.size(), timeIt([&] { loadLevel(bigLevelBytes); }));
    return 0;
}
