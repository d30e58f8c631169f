/*
 * Runs the game from loading to shut-down through one world object made on first request. Loading
 * reads pictures, sound flag, record and catalogues, then builds the cached screens; the factories
 * hand those out again, re-initialised, for each visit. Scene changes go through makeScene and
 * replaceToScene, which both let null pass without effect, so a screen that could not be made
 * leaves the running scene in place. Options and the sound flag live here and reach the audio
 * engine from here. destroyGame saves, frees the content and finally lets go of the world itself.
 */
#include "GameWorld.hpp"

#include "AirframeModel.hpp"
#include "Bullet.hpp"
#include "BulletPool.hpp"
#include "ContentLifetime.hpp"
#include "Danmaku.hpp"
#include "DropGoodsPool.hpp"
#include "ExplodePool.hpp"
#include "Fighter.hpp"
#include "FighterDatas.hpp"
#include "GameContent.hpp"
#include "GameSound.hpp"
#include "JniMethods.hpp"
#include "PlayerDatas.hpp"
#include "Practice.hpp"
#include "ScrapPool.hpp"
#include "StageDatas.hpp"
#include "StageScene.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "UIChoicePlaneDetailInfo.hpp"
#include "UIDialog.hpp"
#include "UIGameResultLayer.hpp"
#include "UIGaming.hpp"
#include "UILevelChoice.hpp"
#include "UIMainMenu.hpp"
#include "UIMaterialsSuply.hpp"
#include "UIOptions.hpp"
#include "UIPause.hpp"
#include "UIPlaneChoice.hpp"
#include "UITitle.hpp"
#include "UIWeaponChoice.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/particles/ParticleCache.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/Sprite.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"

namespace {

// Holds the reference that comes with new; purgeShared gives it back.
GameWorld* g_shared = nullptr;

constexpr float kSceneFadeSeconds = 0.5f;
constexpr float kMusicVolume = 80;
constexpr float kEffectsVolume = 100;
constexpr float kLogoSeconds = 1.5f;
const vx::Rect kFullScreenFrame{0, 0, 480, 800};
constexpr const char* kWholePictures[] = {"beijing.png", "a_17.png"};

const char* boolText(bool b) { return b ? "true" : "false"; }

// A cached layer leaves its previous scene before it is handed out again.
vx::Layer* handOut(vx::Layer* layer)
{
    if (!layer)
        return nullptr;
    // The layer's slot still holds a reference, so leaving the parent does not destroy it. False
    // asks for no cleanup, since the layer is about to be shown again.
    layer->removeFromParentAndCleanup(false);
    return layer;
}

} // namespace

const char* const GameWorld::kSpriteSheets[] = {
    "ui_res/UIData1.plist", "ui_res/UIData2.plist",  "ui_res/UIData3.plist",
    "ui_res/UIData4.plist", "ui_res/gameData.plist", "plane/enemy_plane.plist",
    "bullet/bullet.plist",  "pic/explode.plist",     "pic/dropitems.plist",
};
const int GameWorld::kSpriteSheetCount = sizeof(kSpriteSheets) / sizeof(kSpriteSheets[0]);

GameWorld* GameWorld::shared()
{
    if (!g_shared)
        g_shared = new GameWorld();
    return g_shared;
}

bool GameWorld::exists() { return g_shared != nullptr; }

void GameWorld::purgeShared()
{
    if (!g_shared)
        return;
    GameWorld* world = g_shared;
    // Cleared before the release, so code that runs while the world is being destroyed gets false
    // from exists() rather than a pointer to a dying object.
    g_shared = nullptr;
    world->release();
}

GameWorld::GameWorld() = default;

GameWorld::~GameWorld()
{
    // After purgeShared the pointer is already null and this does nothing; it matters when the
    // last reference is dropped some other way.
    if (g_shared == this)
        g_shared = nullptr;
}

void GameWorld::loadPictures()
{
    for (const char* sheet : kSpriteSheets)
        vx::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    for (const char* picture : kWholePictures) {
        vx::Texture2D* texture = vx::TextureCache::shared().addImage(picture);
        // A picture that fails to load is skipped, and the loop goes on to the next one.
        if (vx::SpriteFrame* frame = texture ? vx::SpriteFrame::create(texture, kFullScreenFrame) : nullptr)
            vx::SpriteFrameCache::shared().addSpriteFrame(frame, picture);
    }
    // The engine flame every previewed plane and guarder shows: read here, so
    // that opening a preparation screen reads no file.
    if (const vx::ParticleSystem::Definition* flame = vx::ParticleCache::shared().definition(Fighter::kFlameFile))
        vx::TextureCache::shared().addImage(flame->texture);
}

// The order matters: the screens are built last, once the frames, the sound flag, the record and
// the catalogues are in place.
void GameWorld::loadingData()
{
    loadPictures();
    checkSoundOn();
    initShared();
    createAllUILayer();
}

void GameWorld::initShared()
{
    ContentLifetime::load();
    // Set only after the load has returned, because destroyGame takes this flag as leave to write
    // the record back.
    m_recordLoaded = true;
    vx::AudioEngine::shared().setBackgroundMusicVolume(musicVolume());
    vx::AudioEngine::shared().setEffectsVolume(effectsVolume());
    // Done even with the sound off, so switching it on later in the run finds the effects already
    // loaded.
    GameSound::preloadAllEffect();
}

vx::Scene* GameWorld::makeScene(vx::Layer* layer)
{
    if (!layer)
        return nullptr;
    vx::Scene* scene = vx::Scene::create();
    if (scene)
        scene->addChild(layer);
    return scene;
}

// The cast selects the vx::Layer overload; without it the call would resolve to this same function
// and recurse without end.
vx::Scene* GameWorld::makeScene(UIGameResultLayer* layer) { return makeScene(static_cast<vx::Layer*>(layer)); }

void GameWorld::replaceToScene(vx::Scene* scene)
{
    if (!scene)
        return;
    vx::Director& director = vx::Director::shared();
    // The first scene has nothing to fade from and must start the director; later ones fade in
    // over half a second.
    if (!director.getRunningScene()) {
        director.runWithScene(scene);
        return;
    }
    director.replaceSceneWithFade(scene, kSceneFadeSeconds);
}

UIMainMenu* GameWorld::createMainMenu()
{
    Practice::end(); // back at the menu, the next stage is a stage of record
    UIMainMenu* menu = UIMainMenu::create();
    if (menu)
        menu->initLayer();
    return menu;
}

UIOptions* GameWorld::createOptions()
{
    UIOptions* options = UIOptions::create();
    if (options)
        options->initLayer();
    return options;
}

// The option is a percentage of the game's own level, not of the engine's: 50 gives 80 * 50 / 100
// = 40, and 100 gives 80.
float GameWorld::musicVolume() const { return kMusicVolume * static_cast<float>(m_options.musicVolume) / 100; }

float GameWorld::effectsVolume() const { return kEffectsVolume * static_cast<float>(m_options.effectVolume) / 100; }

const GameOptions& GameWorld::currentOptions()
{
    static const GameOptions kDefaults;
    // Asking exists() first keeps a mere read of the options from creating a world.
    return exists() ? shared()->options() : kDefaults;
}

void GameWorld::applyOptions(const GameOptions& options)
{
    // The volumes below are computed from m_options, so the clamped values must be stored first: a
    // music volume of 150 is kept as 100 and plays at 80.
    m_options = options.clamped();
    vx::AudioEngine::shared().setBackgroundMusicVolume(musicVolume());
    vx::AudioEngine::shared().setEffectsVolume(effectsVolume());
}

void GameWorld::setOptions(const GameOptions& options)
{
    applyOptions(options);
    // The handler receives the clamped options now in force, not the caller's argument, so a host
    // stores values that are in range.
    if (m_onOptionsChange)
        m_onOptionsChange(m_options);
}

void GameWorld::autoChangeToMainMenu() { replaceToScene(makeScene(createMainMenu())); }

UITitle* GameWorld::createTitleLayer(vx::Ref* target, vx::ObjectSelector selectorA, vx::ObjectSelector selectorB)
{
    if (!m_titleLayer)
        m_titleLayer = UITitle::create(target, selectorA, selectorB);
    auto* title = static_cast<UITitle*>(m_titleLayer.get());
    if (!title)
        return nullptr;
    // Detached first, so that leaving its old screen cannot undo the new wiring.
    handOut(title);
    // The wiring is renewed on every request, since a cached title may have been built for another
    // target, or for none as in createAllUILayer.
    title->initBtnSelector(target, selectorA, selectorB);
    title->initLayer();
    return title;
}

namespace {

// A cached screen: made on first request (a failed one is tried again at the
// next), then detached from its previous scene and re-initialised. Detached
// first: a screen leaving the running scene gives back what it lent (the
// bullet layer of the previews), which must not undo its new set-up.
template <class Screen>
Screen* cachedScreen(vx::RefPtr<vx::Layer>& slot)
{
    // The slot keeps the screen between visits, so only initLayer runs again and brings it back to
    // its starting state.
    if (!slot)
        slot = Screen::create();
    if (!slot)
        return nullptr;
    handOut(slot);
    auto* screen = static_cast<Screen*>(slot.get());
    screen->initLayer();
    return screen;
}

} // namespace

UILevelChoice* GameWorld::createLevelChoice() { return cachedScreen<UILevelChoice>(m_levelChoice); }
UIPlaneChoice* GameWorld::createPlaneChoice() { return cachedScreen<UIPlaneChoice>(m_planeChoice); }
UIChoicePlaneDetailInfo* GameWorld::createPlaneDetailInfo()
{
    return cachedScreen<UIChoicePlaneDetailInfo>(m_planeDetailInfo);
}
UIWeaponChoice* GameWorld::createWeaponChoice() { return cachedScreen<UIWeaponChoice>(m_weaponChoice); }
UIMaterialsSuply* GameWorld::createMeterialSuply() { return cachedScreen<UIMaterialsSuply>(m_meterialSuply); }

// The returned pointers can be dropped because the slots hold the screens. Building them during
// loading spares the first visit to each screen that work.
void GameWorld::createAllUILayer()
{
    createMeterialSuply();
    createPlaneChoice();
    createPlaneDetailInfo();
    createLevelChoice();
    createTitleLayer(nullptr, nullptr, nullptr);
    createWeaponChoice();
}

StageScene* GameWorld::createGaming()
{
    // The copy keeps the characters behind c_str() alive for the whole createStage call.
    const std::string name = StageDatas::shared()->getStageName(PlayerDatas::shared()->getStageChoice());
    return StageScene::createStage(name.c_str(), "");
}

int GameWorld::getCurrentStageIndex()
{
    return StageDatas::shared()->getStageIndex(PlayerDatas::shared()->getStageChoice());
}

UIPause* GameWorld::createPauseLayer()
{
    UIPause* pause = UIPause::create();
    if (pause)
        pause->initLayer();
    return pause;
}

// This form hands out a bare layer: it passes no result and does not call initLayer.
UIGameResultLayer* GameWorld::createGameResult() { return UIGameResultLayer::create(); }

UIGameResultLayer* GameWorld::createGameResult(const GameResult& result, const RunStats& stats)
{
    // Stored before the screen is made, so the result is kept even if creating the layer fails.
    setLastResult(result);
    UIGameResultLayer* layer = UIGameResultLayer::create();
    if (!layer)
        return nullptr;
    // Result and statistics are handed over through static setters and must be set before
    // initLayer builds the screen.
    UIGameResultLayer::setResult(result);
    UIGameResultLayer::setRunStats(stats);
    layer->initLayer();
    return layer;
}

UIDialog* GameWorld::createDialog(int type, vx::Ref* target, vx::ObjectSelector selectorA, vx::ObjectSelector selectorB)
{
    return UIDialog::create(type, target, selectorA, selectorB);
}

void GameWorld::gotoUIPlaneLayer()
{
    UIPlaneChoice* screen = createPlaneChoice();
    // The index is set after createPlaneChoice has run initLayer, so each visit through here
    // starts at the first plane.
    if (screen)
        screen->setAirframeIndex(0);
    replaceToScene(makeScene(screen));
}

void GameWorld::gotoUIWeaponLayer()
{
    UIWeaponChoice* screen = createWeaponChoice();
    if (screen) {
        // Here too the selection returns to the first entry, and updateLayer follows it so that it
        // runs with the new index.
        screen->setWeaponIndex(0);
        screen->updateLayer();
    }
    replaceToScene(makeScene(screen));
}

void GameWorld::restartStage()
{
    // The stage starts its own music as it is built. A practice starts
    // again from its section, on the record as it was before it.
    Practice::retry();
    replaceToScene(makeScene(createGaming()));
}

vx::Scene* GameWorld::createLogoScene()
{
    vx::Scene* scene = vx::Scene::create();
    vx::LayerColor* white = vx::LayerColor::create({255, 255, 255, 255}, 480, 800);
    vx::Sprite* logo = vx::Sprite::create("cpLg.png");
    if (!scene || !white)
        return nullptr;
    // The logo picture is optional: without it the white layer still shows and the timer still
    // leads on to the menu. 240, 400 is the centre of the 480 by 800 layer.
    if (logo) {
        logo->setPosition(240, 400);
        white->addChild(logo, 1);
    }
    scene->addChild(white);
    // The world is looked up when the 1.5 seconds are over rather than captured now, so the
    // callback holds no pointer to it.
    white->runAction(vx::Sequence::create({vx::DelayTime::create(kLogoSeconds),
                                           vx::CallFunc::create([] { GameWorld::shared()->autoChangeToMainMenu(); })}));
    return scene;
}

// Stores the flag and tells the handler, but does not touch what is already playing; GameSound
// reads the flag at each new sound, and onResume reads it before resuming.
void GameWorld::setSoundOn(bool on)
{
    m_soundOn = on;
    VX_LOG_DEBUG("set sound on ;%s", boolText(on));
    if (m_onSoundChange)
        m_onSoundChange(on);
}

bool GameWorld::pauseStageForFocusLoss()
{
    StageScene* stage = StageScene::current();
    UIGaming* hud = stage ? stage->getUIGamingLayer() : nullptr;
    // The null test on hud also covers a missing stage, so it must stay ahead of the calls on
    // stage.
    if (!hud || !stage->isRunning() || hud->isGamePaused() || stage->isGameOver())
        return false;
    // Where the stage refuses its pause button (a boss exploding), it refuses this too.
    if (hud->getPauseButton() && !hud->getPauseButton()->isTouchEnabled())
        return false;
    // Goes through the button's own handler, so a pause by focus loss takes the same path as a
    // press.
    hud->onPauseBtnPressed(hud->getPauseButton());
    return true;
}

void GameWorld::checkSoundOn()
{
    // Takes the platform's setting directly and does not call the sound handler, which is told of
    // setSoundOn alone.
    m_soundOn = JniMethods::isMusicEnable();
    VX_LOG_DEBUG("check sound on ;%s", boolText(m_soundOn));
}

// Pauses whatever the sound flag says, while onResume needs the flag on: sound switched off during
// the pause stays silent afterwards.
void GameWorld::onPause()
{
    vx::AudioEngine::shared().pauseBackgroundMusic();
    vx::AudioEngine::shared().pauseAllEffects();
}

void GameWorld::onResume()
{
    if (!m_soundOn)
        return;
    vx::AudioEngine::shared().resumeBackgroundMusic();
    vx::AudioEngine::shared().resumeAllEffects();
}

void GameWorld::onFocusChanged(bool focused)
{
    if (focused)
        onResume();
    else
        onPause();
}

void GameWorld::setLastResult(const GameResult& result)
{
    m_lastResult = result;
    m_hasLastResult = true;
}

void GameWorld::destroyGame()
{
    // The record first: nothing below may run before the player's progress is
    // safe. A run that ends before loading has read the record saves nothing:
    // a new player's defaults would overwrite the saved progress.
    if (m_recordLoaded)
        PlayerDatas::shared()->saveRecord();
    // Then the record, the catalogues, the object pools and the registries,
    // in that order; the pictures stay until the engine ends.
    GameContent::purge(GameContent::kAll & ~ContentLifetime::kPictures);
    GameSound::releaseAllEffect();
    // May destroy the object this method runs on, so no member may be used from here on; the last
    // call needs only the director.
    GameWorld::purgeShared();
    vx::Director::shared().end();
}
