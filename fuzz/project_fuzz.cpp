// Feeds arbitrary bytes to the project-file reader. Whatever it reads must end
// without a crash, a read past the data or an allocation the input cannot
// justify; the registries are emptied after every input.
#include <cstdint>
#include <cstdio>
#include <string>

#include "AirframeModel.hpp"
#include "Danmaku.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "extension/io/IOHelper.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (vx::setLogSink([](vx::LogLevel, const std::string&) {}), true);
    (void)quiet;
    FILE* in = IOHelper::openMemory(data, size);
    if (!in)
        return 0;
    TalvorLoader::create()->readProject(in, {480, 800});
    std::fclose(in);
    AirframeModel::purgeData();
    Danmaku::purgeData();
    TraceGroup::purgeData();
    vx::AutoreleasePool::current().drain();
    return 0;
}
