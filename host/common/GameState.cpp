/*
 * Takes a JSON snapshot of the running game from its singletons and scene nodes, for a state file
 * and for script checks. gameState() gathers it through small helpers, most of which return null
 * when the object they read is absent. The stage keys start as null and addStage() overwrites them
 * while a stage exists, so the set of top-level keys is the same on every screen. Nothing is
 * cached: each check builds the snapshot again. registerGameStateExpect() has to run before
 * scripts that use its subjects are parsed.
 */
#include "host/common/GameState.hpp"

#include <cmath>

#include "Autopilot.hpp"
#include "Bullet.hpp"
#include "DropGoodsPool.hpp"
#include "Fighter.hpp"
#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "StageDatas.hpp"
#include "StageScene.hpp"
#include "UIDialog.hpp"
#include "UIGaming.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/TransitionFade.hpp"
#include "engine/platform/FileReplacement.hpp"
#include "host/common/SceneInspect.hpp"
#include "host/common/ScriptHooks.hpp"
#include "host/common/Settings.hpp"

namespace vxhost {

namespace {

// The screens a player moves between, by the class of their layer.
constexpr const char* kScreens[] = {"UILoading",     "UIMainMenu",        "UILevelChoice",
                                    "UIPlaneChoice", "UIWeaponChoice",    "UIMaterialsSuply",
                                    "StageScene",    "UIGameResultLayer", "UIOptions"};

// Names are compared whole. A layer whose class is not in the list is passed over, and
// screenName() falls back to the scene's class when none matches.
bool isScreen(const std::string& name)
{
    for (const char* screen : kScreens)
        if (name == screen)
            return true;
    return false;
}

// During a fade the screen that is arriving counts as the one on top.
vx::Scene* arrivingScene()
{
    vx::Scene* scene = vx::Director::shared().getRunningScene();
    if (auto* fade = dynamic_cast<vx::TransitionFade*>(scene))
        return fade->getInScene();
    return scene;
}

// The open dialog, the last in drawing order, anywhere in the scene.
const UIDialog* findDialog(const vx::Node* node)
{
    // Depth-first, with later siblings replacing earlier finds. The search does not go below a
    // visible dialog, while a hidden one is treated like any other node and its children are still
    // searched. The node must not be null.
    const UIDialog* found = nullptr;
    for (const auto& child : node->getChildren()) {
        if (const auto* dialog = dynamic_cast<const UIDialog*>(child.get()); dialog && dialog->isVisible())
            found = dialog;
        else if (const UIDialog* below = findDialog(child.get()))
            found = below;
    }
    return found;
}

nlohmann::json dialogJson()
{
    const vx::Scene* scene = arrivingScene();
    const UIDialog* dialog = scene ? findDialog(scene) : nullptr;
    if (!dialog)
        return nullptr;
    // The type is stored as it is; null is kept for "no dialog open", so a script can tell the two
    // apart.
    return dialog->getDialogType();
}

// The record's consumables: bombs, shields, lives, and the fourth slot.
nlohmann::json itemsJson(const PlayerDatas& record)
{
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < PlayerDatas::kItemCount; ++i)
        items.push_back(record.getItemCount(i));
    return items;
}

// The stage the record selects and its slot in the record's tables.
nlohmann::json selectionJson(const PlayerDatas& record)
{
    const int chapter = record.getChapterIndex(), level = record.getLevelIndex(), difficulty = record.getDifficulty();
    return {{"chapter", chapter},
            {"level", level},
            {"difficulty", difficulty},
            {"slot", StageDatas::shared()->getStageIndex(chapter, level, difficulty)}};
}

bool stagePaused()
{
    // No stage, or a stage without its HUD, counts as not paused.
    const StageScene* stage = StageScene::current();
    const UIGaming* hud = stage ? stage->getUIGamingLayer() : nullptr;
    return hud && hud->isGamePaused();
}

nlohmann::json resultJson()
{
    GameWorld* world = GameWorld::shared();
    // The last result is read only once the world has one; until then the key stays null.
    if (!world->hasLastResult())
        return nullptr;
    const GameResult& r = world->lastResult();
    return {{"bestScore", r.bestScore},     {"score", r.score},
            {"maxScore", r.maxScore},       {"money", r.money},
            {"awardMoney", r.awardMoney},   {"spare", r.spare},
            {"medalCount", r.medalCount},   {"medalScore1", r.medalScore1},
            {"medalScore2", r.medalScore2}, {"medalScore3", r.medalScore3}};
}

int labelValue(const NumberLabel* label) { return label ? label->getValue() : 0; }

// What the HUD shows: its numbers, the blood bar in hit points, and whether
// each skill button would take a touch.
nlohmann::json hudJson(const StageScene& stage)
{
    const UIGaming* hud = stage.getUIGamingLayer();
    if (!hud)
        return nullptr;
    // The numbers come from the labels themselves, not from the stage, so "hud" can be compared
    // with the top-level score and money to see whether the display keeps up. The bar's horizontal
    // scale is the fraction of kMaxHp left. It is rounded because a float product can fall just
    // short: 28.99999 must give 29, not 28.
    const vx::Node* blood = hud->getBloodBar();
    return {{"money", labelValue(hud->getMoneyLabel())},
            {"score", labelValue(hud->getScoreLabel())},
            {"lives", labelValue(hud->getLifeLabel())},
            {"bombs", labelValue(hud->getSkill1CountLabel())},
            {"shields", labelValue(hud->getSkill2CountLabel())},
            {"bloodBar", blood ? static_cast<int>(std::lround(blood->getScaleX() * UIGaming::kMaxHp)) : 0},
            {"bombButton", Autopilot::skillButtonAccepts(hud, Autopilot::kSkillBomb)},
            {"shieldButton", Autopilot::skillButtonAccepts(hud, Autopilot::kSkillShield)}};
}

bool flying(const vx::Node* node)
{
    // Other kinds of node fail the cast and count as not flying, so callers can pass any child. A
    // bullet must be both not died and in its Flying state to count.
    const auto* bullet = dynamic_cast<const Bullet*>(node);
    return bullet && !bullet->getDied() && bullet->getState() == BulletStates::Flying;
}

// Bullets in flight: enemy shots lie at z 0 or more in the batch, the
// player's below it and, for lasers, in the fighter's own layer.
nlohmann::json bulletsJson(const StageScene& stage)
{
    int enemy = 0;
    int player = 0;
    // A shot at z 0 is an enemy's and one at z -1 the player's, so changing the z order of bullets
    // changes these counts.
    if (const vx::Node* batch = stage.getBulletBatch())
        for (const auto& child : batch->getChildren())
            if (flying(child.get()))
                ++(child->getZOrder() >= 0 ? enemy : player);
    // Lasers are added to the player's count from a second parent, without looking at their z
    // order. A missing batch, fighter or laser layer adds nothing.
    if (Fighter* fighter = stage.getPlayer())
        if (const vx::Node* lasers = fighter->getBulletLayer())
            for (const auto& child : lasers->getChildren())
                player += flying(child.get()) ? 1 : 0;
    return {{"enemy", enemy}, {"player", player}};
}

nlohmann::json fighterJson(const StageScene& stage)
{
    const Fighter* fighter = stage.getPlayer();
    if (!fighter)
        return nullptr;
    return {{"x", fighter->getPositionX()},
            {"y", fighter->getPositionY()},
            {"dead", fighter->isDead()},
            {"invincible", fighter->getInvincibleTime() > 0}};
}

nlohmann::json autopilotJson(const StageScene& stage)
{
    const vx::Node* gaming = stage.getGamingLayer();
    // The bot is looked up by node name in the gaming layer, and the cast turns another node of
    // that name into null. A stage without a bot reports null, not zero counts.
    const auto* pilot = gaming ? dynamic_cast<const Autopilot*>(gaming->getChildByName(Autopilot::kNodeName)) : nullptr;
    if (!pilot)
        return nullptr;
    return {{"framesSteered", pilot->getFramesSteered()},
            {"hits", pilot->getHits()},
            {"deaths", pilot->getDeaths()},
            {"bombsUsed", pilot->getBombsUsed()},
            {"shieldsUsed", pilot->getShieldsUsed()}};
}

// Stars in play and what caught stars brought in since the stage began.
nlohmann::json dropsJson()
{
    // The pool is asked whether it exists before shared() is used, so outside play this gives
    // null.
    if (!DropGoodsPool::exists())
        return nullptr;
    const DropGoodsPool* pool = DropGoodsPool::shared();
    return {{"onScreen", pool->getStarsOnScreen()},
            {"caughtScore", pool->getCaughtScore()},
            {"caughtMoney", pool->getCaughtMoney()}};
}

void addStage(nlohmann::json& out, const StageScene& stage)
{
    // Each key set here also needs a starting value in gameState(). Without one it would be absent
    // when no stage runs, and "expect state" would answer "no state key" where it should compare
    // with null.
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
    out["stageIndex"] = stage.getStageIndex();
    out["hud"] = hudJson(stage);
    out["bullets"] = bulletsJson(stage);
    out["fighter"] = fighterJson(stage);
    out["autopilot"] = autopilotJson(stage);
}

// The player's options in force, keyed as in settings.json.
nlohmann::json optionsJson()
{
    // A fresh Settings serves only as a carrier, so that settingsJson() supplies the same key
    // names as the file.
    Settings settings;
    storeGameOptions(settings, GameWorld::shared()->options());
    nlohmann::json json = settingsJson(settings);
    json.erase("sound");
    json.erase("version");
    return json;
}

} // namespace

nlohmann::json gameState()
{
    vx::Director& director = vx::Director::shared();
    nlohmann::json out;
    out["scene"] = screenName();
    out["paused"] = stagePaused();
    out["dialog"] = dialogJson();
    out["sound"] = GameWorld::shared()->isSoundOn();
    out["frames"] = director.getTotalFrames();
    // These placeholders must be set before addStage() runs, or they would wipe the real values.
    for (const char* key : {"stageTime", "cameraPosition", "cameraRow", "battleLines", "activated", "released",
                            "inScreen", "score", "money", "ownedMedals", "earnedMedals", "nextMedalScore", "stageIndex",
                            "hud", "bullets", "fighter", "autopilot"})
        out[key] = nullptr;
    out["gameOver"] = false;
    if (const StageScene* stage = StageScene::current())
        addStage(out, *stage);
    PlayerDatas* record = PlayerDatas::shared();
    // This is the record's count of lives, while "lives" inside "hud" is the number on the label.
    out["lives"] = record->getItemCount(PlayerDatas::kItemLife);
    out["remainHp"] = record->getRemainHp();
    out["gamePass"] = record->getGamePass();
    out["items"] = itemsJson(*record);
    out["selection"] = selectionJson(*record);
    out["drops"] = dropsJson();
    out["result"] = resultJson();
    return out;
}

std::string screenName()
{
    const vx::Scene* scene = arrivingScene();
    if (!scene)
        return std::string();
    // When several listed screens are children of the scene, the last one wins. The result is
    // empty only when there is no scene to name.
    std::string top;
    for (const auto& child : scene->getChildren())
        if (std::string name = classNameOf(child.get()); isScreen(name))
            top = std::move(name);
    return top.empty() ? classNameOf(scene) : top;
}

bool writeGameState(const std::string& path, std::string* error)
{
    // Whole or not at all, with the system's reason when it fails. Names
    // come from content files: bytes that are not UTF-8 are replaced, never
    // thrown on.
    vx::FileReplacement file(path, ".part");
    const std::string text = gameState().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    file.write(text.data(), text.size());
    // Success is judged at commit(), and the reason is taken from the file object only after it
    // fails. The caller may pass a null error if it does not want the reason.
    if (file.commit(false))
        return true;
    if (error)
        *error = file.error();
    return false;
}

void registerGameStateExpect()
{
    ExpectSubject subject;
    subject.usage = "expect state KEY VALUE";
    // The check reads args[0] and args[1] without testing the size, so it relies on these bounds.
    subject.minArgs = 2;
    subject.maxArgs = 2;
    // An empty string means the check passed; other text is the failure message.
    subject.check = [](const std::vector<std::string>& args) -> std::string {
        const nlohmann::json state = gameState();
        // Only top-level keys are found, so a HUD number is checked by comparing the whole "hud"
        // object. The guard is needed because operator[] on a const JSON object must not be given
        // a missing key.
        if (!state.contains(args[0]))
            return "no state key " + args[0];
        // The comparison is on compact JSON text, so VALUE must be spelt as dump() writes it:
        // strings keep their quotes, there are no spaces, and object keys are in alphabetical
        // order. Two enemy bullets and five of the player's read {"enemy":2,"player":5}.
        const std::string found = state[args[0]].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return found == args[1] ? std::string{} : args[0] + " is " + found;
    };
    registerExpectSubject("state", subject);
    // The options stay out of the state, which replays compare: a change of
    // an option changes no play.
    ExpectSubject options;
    options.usage = "expect options JSON";
    options.minArgs = 1;
    options.maxArgs = 1;
    // The whole options object is compared as one compact text, so JSON must hold every remaining
    // key, not just the one of interest.
    options.check = [](const std::vector<std::string>& args) -> std::string {
        const std::string found = optionsJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return found == args[0] ? std::string{} : "options are " + found;
    };
    registerExpectSubject("options", options);
    // Scripts get their scene name from the same function that fills "scene", so both agree,
    // during a fade too.
    registerSceneNamer(screenName);
}

} // namespace vxhost
