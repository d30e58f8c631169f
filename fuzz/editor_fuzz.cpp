// Feeds arbitrary text to talvor build's compiler of the editor sources,
// read as one level and as the three project sources ({"models", "danmakus",
// "traces"} in one document). Compiling must end with bytes or a reason,
// never a crash or an exception; bytes it writes must read back through the
// game's loaders without a damaged-data report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "AirframeModel.hpp"
#include "Danmaku.hpp"
#include "TalvorLevel.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/RefPtr.hpp"
#include "extension/io/IOHelper.hpp"
#include "tools/talvor/core/Compile.hpp"

namespace {

// Compiles with `compile` into memory; the bytes, or nothing when it refused.
template <class Compile>
bool compileToMemory(Compile compile, std::string& bytes)
{
    char* buffer = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&buffer, &length);
    if (!out)
        std::abort();
    std::string error;
    try {
        error = compile(out);
    } catch (...) {
        std::abort(); // the compiler reports bad sources, it must not throw
    }
    std::fclose(out);
    bytes.assign(buffer, length);
    std::free(buffer);
    return error.empty();
}

// The loaders must take whatever the compiler wrote as a whole file.
template <class Read>
void readBack(const std::string& bytes, Read read)
{
    FILE* in = IOHelper::openMemory(bytes.data(), bytes.size());
    if (!in)
        std::abort();
    TalvorLoadReport report;
    read(in, report);
    std::fclose(in);
    if (!report.usable() || !report.complete)
        std::abort();
}

const nlohmann::json& field(const nlohmann::json& doc, const char* key)
{
    static const nlohmann::json kNull;
    return doc.is_object() && doc.contains(key) ? doc[key] : kNull;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (vx::setLogSink([](vx::LogLevel, const std::string&) {}), true);
    (void)quiet;
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded())
        return 0;
    std::string bytes;
    if (compileToMemory([&](FILE* out) { return talvor::compileLevel(doc, out); }, bytes))
        readBack(bytes, [](FILE* in, TalvorLoadReport& report) {
            vx::RefPtr<TalvorLevel> level = TalvorLoader::create()->readLevel(in, "compiled level", &report);
        });
    talvor::ProjectSources sources;
    sources.models = field(doc, "models");
    sources.patterns = field(doc, "danmakus");
    sources.traces = field(doc, "traces");
    if (compileToMemory([&](FILE* out) { return talvor::compileProject(sources, out); }, bytes))
        readBack(bytes, [](FILE* in, TalvorLoadReport& report) {
            TalvorLoader::create()->readProject(in, {480, 800}, "compiled project", &report);
        });
    AirframeModel::purgeData();
    Danmaku::purgeData();
    TraceGroup::purgeData();
    vx::AutoreleasePool::current().drain();
    return 0;
}
