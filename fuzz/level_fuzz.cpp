// Feeds arbitrary bytes to the level-file reader (with a small model registry
// so that model lookups run). It must end without a crash, a read past the
// data or an allocation the input cannot justify.
#include <cstdint>
#include <cstdio>
#include <string>

#include "AirframeModel.hpp"
#include "TalvorLoader.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/RefPtr.hpp"
#include "extension/io/IOHelper.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        vx::setLogSink([](vx::LogLevel, const std::string&) {});
        for (const char* name : {"scout", "drone", "warden"}) {
            AirframeModel* model = AirframeModel::create();
            model->setName(name);
            AirframeModel::Models.push_back(model);
        }
        vx::AutoreleasePool::current().drain();
        return true;
    }();
    (void)ready;
    FILE* in = IOHelper::openMemory(data, size);
    if (!in)
        return 0;
    {
        vx::RefPtr<TalvorLevel> level = TalvorLoader::create()->readLevel(in);
        (void)level;
        std::fclose(in);
        vx::AutoreleasePool::current().drain();
    }
    return 0;
}
