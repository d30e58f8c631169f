// Feeds arbitrary bytes to the project-file reader. Whatever it reads must end
// without a crash, a read past the data or an allocation the input cannot
// justify; the registries are emptied after every input. A stage built on a
// fuzzed project either ends or is refused: a small level naming two models
// is checked against what was read, and when the game would accept both
// (the project read whole, the level without a play problem) every enemy of
// the level has its model, so that none is skipped and the stage is not
// cleared with nothing fought.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AirframeData.hpp"
#include "AirframeGroupData.hpp"
#include "AirframeModel.hpp"
#include "Danmaku.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/RefPtr.hpp"
#include "extension/io/IOHelper.hpp"

namespace {

constexpr const char* kNamedModels[] = {"scout", "arrow"};

// Two enemies of the named models and the stage end, as the level loader
// would make them once the project is read.
vx::RefPtr<TalvorLevel> levelOnTheProject()
{
    vx::RefPtr<TalvorLevel> level = TalvorLevel::create();
    level->setHeight(4000);
    level->setCameraSpeed(40);
    for (const char* model : kNamedModels) {
        AirframeData* enemy = AirframeData::create();
        enemy->setModelName(model);
        enemy->setModelID(AirframeModel::indexOfName(model));
        enemy->setPosition({240, 2000});
        level->getObjects().emplace_back(enemy);
    }
    AirframeGroupData* end = AirframeGroupData::create();
    end->setKeepType(-1);
    end->getProperty() = vx::PlistValue::makeDict();
    end->getProperty().asDict()["stageover"] = vx::PlistValue::makeString("1");
    level->getObjects().emplace_back(end);
    return level;
}

void checkAcceptedStageHasItsEnemies(const TalvorLoadReport& report)
{
    const vx::RefPtr<TalvorLevel> level = levelOnTheProject();
    if (!report.usable() || !report.complete || !level->playProblem().empty())
        return; // refused
    for (const char* model : kNamedModels) {
        const int id = AirframeModel::indexOfName(model);
        if (id < 0 || size_t(id) >= AirframeModel::Models.size() ||
            AirframeModel::Models[size_t(id)]->getName() != model)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (vx::setLogSink([](vx::LogLevel, const std::string&) {}), true);
    (void)quiet;
    FILE* in = IOHelper::openMemory(data, size);
    if (!in)
        return 0;
    TalvorLoadReport report;
    TalvorLoader::create()->readProject(in, {480, 800}, "fuzzed project", &report);
    std::fclose(in);
    checkAcceptedStageHasItsEnemies(report);
    AirframeModel::purgeData();
    Danmaku::purgeData();
    TraceGroup::purgeData();
    vx::AutoreleasePool::current().drain();
    return 0;
}
