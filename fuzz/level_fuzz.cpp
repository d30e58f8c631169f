// Feeds arbitrary bytes to the level-file reader (with a small model registry
// so that model lookups run). It must end without a crash, a read past the
// data or an allocation the input cannot justify, and a level the game would
// accept (read whole, no play problem) must make a stage that ends: walked
// here on its own terms, the camera climbing from group to group in map
// order and each battle line holding at most as long as it may, the stage
// end is met within the stage's bound. Bounded: no frame is played.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AirframeData.hpp"
#include "AirframeGroupData.hpp"
#include "AirframeModel.hpp"
#include "TalvorLoader.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/RefPtr.hpp"
#include "extension/io/IOHelper.hpp"

namespace {

struct Stop {
    float at; // map y, counted up from the bottom
    const AirframeGroupData* group;
};

bool endsStage(const AirframeGroupData& g)
{
    const vx::PlistValue* flag = g.getProperty().find("stageover");
    return flag && flag->isString() && flag->asString() == "1";
}

// Seconds the camera needs to meet the first stage end; a negative value
// when it never does.
double secondsToTheEnd(const TalvorLevel& level)
{
    const float height = std::clamp(float(level.getHeight()), 0.0f, TalvorLevel::kMaxPlayedHeight);
    std::vector<Stop> stops;
    for (const auto& object : level.getObjects())
        if (const auto* g = dynamic_cast<const AirframeGroupData*>(object.get()); g && !g->getDontUse())
            if (const float at = height - g->getPosition().y; at >= 0 && at <= height)
                stops.push_back({at, g});
    // Lines at one height hold one after another, the end among them last.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return a.at < b.at || (a.at == b.at && !endsStage(*a.group) && endsStage(*b.group));
    });
    double seconds = 0;
    for (const Stop& stop : stops) {
        if (endsStage(*stop.group))
            return seconds + stop.at / level.getCameraSpeed();
        switch (stop.group->getKeepType()) {
        case -1:
        case 1:
        case 2: break; // at once, or once its enemies are gone
        case 0: seconds += std::max(0.0, double(stop.group->getKeepDuration())); break;
        default: return -1; // for ever
        }
    }
    return -1;
}

void checkAcceptedLevelEnds(const TalvorLevel& level, const TalvorLoadReport& report)
{
    if (!report.usable() || !report.complete || !level.playProblem().empty())
        return; // refused: no stage is built
    const double seconds = secondsToTheEnd(level);
    if (level.getCameraSpeed() <= 0 || !(seconds >= 0 && seconds <= TalvorLevel::kMaxStageSeconds * 1.001))
        std::abort();
    for (const auto& object : level.getObjects())
        if (const auto* a = dynamic_cast<const AirframeData*>(object.get()); a && !a->getDontUsed())
            if (a->getModelID() < 0 || size_t(a->getModelID()) >= AirframeModel::Models.size())
                std::abort(); // an enemy skipped: a stage cleared with nothing fought
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        vx::setLogSink([](vx::LogLevel, const std::string&) {});
        // The models of the seed levels (the tools' fixture content).
        for (const char* name : {"scout", "drone", "warden", "dart", "gunship", "lancer", "frigate", "carrier"}) {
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
        TalvorLoadReport report;
        vx::RefPtr<TalvorLevel> level = TalvorLoader::create()->readLevel(in, "fuzzed level", &report);
        checkAcceptedLevelEnds(*level, report);
        std::fclose(in);
        vx::AutoreleasePool::current().drain();
    }
    return 0;
}
