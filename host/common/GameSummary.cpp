/*
 * Builds one line of text from the game's shared objects: one helper words the stage, the other
 * the save record, and the public function joins them with a space when there is a stage part.
 * Nothing is cached, so the words reflect the world, stage and record at the moment of the call.
 */
#include "host/common/GameSummary.hpp"

#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "RecordStore.hpp"
#include "StageScene.hpp"

namespace vxhost {

namespace {

std::string stagePart()
{
    const GameWorld* world = GameWorld::exists() ? GameWorld::shared() : nullptr;
    const StageScene* stage = StageScene::current();
    const bool ended = world && world->hasLastResult();
    if (!stage && !ended)
        return {};
    const PlayerDatas* record = PlayerDatas::shared();
    std::string out = "stage=" + std::to_string(record->getChapterIndex()) + ":" +
                      std::to_string(record->getLevelIndex()) + ":" + std::to_string(record->getDifficulty());
    // A stage in play (or in its last second) counts before the last result.
    if (stage && !(ended && stage->isGameOver()))
        return out + (stage->isGameOver() ? " ending" : " playing") + " score=" + std::to_string(stage->getScore()) +
               " money=" + std::to_string(stage->getMoney());
    // Getting here means `ended` is true, so `world` is not null: without a stage the first return
    // required it, and with one the branch above is skipped only when a result exists and the
    // stage is over.
    const GameResult& result = world->lastResult();
    return out + (record->getGamePass() ? " cleared" : " failed") + " score=" + std::to_string(result.score) +
           " money=" + std::to_string(result.money);
}

std::string savePart()
{
    if (!GameWorld::exists() || !GameWorld::shared()->isRecordLoaded())
        return "save=none";
    const std::string path = RecordStore::recordPath(PlayerDatas::kRecordName);
    if (path.empty())
        return "save=none";
    // A record that cannot be read was not saved over: the run saved nothing.
    if (!RecordStore::unreadableReason(path).empty())
        return "save=none unreadable=" + path;
    return "save=" + path;
}

} // namespace

std::string gameSummary()
{
    const std::string stage = stagePart();
    return stage.empty() ? savePart() : stage + " " + savePart();
}

} // namespace vxhost
