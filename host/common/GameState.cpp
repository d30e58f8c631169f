#include "host/common/GameState.hpp"

#include <fstream>

#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageScene.hpp"
#include "engine/director/Director.hpp"
#include "host/common/SceneInspect.hpp"
#include "host/common/ScriptHooks.hpp"

namespace vxhost {

namespace {

constexpr int kItemLives = 2;

nlohmann::json resultJson()
{
    GameWorld* world = GameWorld::shared();
    if (!world->hasLastResult())
        return nullptr;
    const GameResult& r = world->lastResult();
    return {{"bestScore", r.bestScore},   {"score", r.score},          {"maxScore", r.maxScore},
            {"money", r.money},           {"awardMoney", r.awardMoney}, {"spare", r.spare},
            {"medalCount", r.medalCount}, {"medalScore1", r.medalScore1}, {"medalScore2", r.medalScore2},
            {"medalScore3", r.medalScore3}};
}

void addStage(nlohmann::json& out, const StageScene& stage)
{
    out["stageTime"] = stage.getStageTime();
    out["cameraPosition"] = stage.getCameraPosition();
    out["cameraRow"] = stage.getCameraRow();
    out["battleLines"] = stage.getBattleLineCount();
    out["activated"] = stage.getActivatedOrder();
    out["released"] = stage.getReleasedOrder();
    out["inScreen"] = stage.getInScreenObjectTable().size();
    out["score"] = stage.getScore();
    out["money"] = stage.getMoney();
    out["ownedMedals"] = stage.getOwnedMedals();
    out["earnedMedals"] = stage.getEarnedMedals();
    out["nextMedalScore"] = stage.getNextMedalScore();
    out["gameOver"] = stage.isGameOver();
}

} // namespace

nlohmann::json gameState()
{
    vx::Director& director = vx::Director::shared();
    nlohmann::json out;
    vx::Scene* scene = director.getRunningScene();
    out["scene"] = scene ? classNameOf(scene) : std::string();
    out["frames"] = director.getTotalFrames();
    for (const char* key : {"stageTime", "cameraPosition", "cameraRow", "battleLines", "activated", "released",
                            "inScreen", "score", "money", "ownedMedals", "earnedMedals", "nextMedalScore"})
        out[key] = nullptr;
    out["gameOver"] = false;
    if (const StageScene* stage = StageScene::current())
        addStage(out, *stage);
    PlayerDatas* record = PlayerDatas::shared();
    out["lives"] = record->getItemCount(kItemLives);
    out["remainHp"] = record->getRemainHp();
    out["gamePass"] = record->getGamePass();
    out["result"] = resultJson();
    return out;
}

bool writeGameState(const std::string& path, std::string* error)
{
    std::ofstream file(path, std::ios::trunc);
    if (file)
        file << gameState().dump(2) << '\n';
    if (file)
        return true;
    if (error)
        *error = "cannot write the state file " + path;
    return false;
}

void registerGameStateExpect()
{
    ExpectSubject subject;
    subject.usage = "expect state KEY VALUE";
    subject.minArgs = 2;
    subject.maxArgs = 2;
    subject.check = [](const std::vector<std::string>& args) -> std::string {
        const nlohmann::json state = gameState();
        if (!state.contains(args[0]))
            return "no state key " + args[0];
        const std::string found = state[args[0]].dump();
        return found == args[1] ? std::string{} : args[0] + " is " + found;
    };
    registerExpectSubject("state", subject);
}

} // namespace vxhost
