/*
 * Runs the game's world, sounds and screens on the shipped resources, with no audio backend, so
 * that sound is judged by the calls the audio engine records. The screen tests put a scene into
 * the shared director or a menu into the fixture's scene, advance time with step(), and then look
 * at the running scene, the log or the recorded calls. The world, the record and the registries
 * are shared by the whole process, so the fixture purges them after each test. Tests that need a
 * stage or a menu directly call loadingData() first, which the loading screen otherwise takes care
 * of.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AirframeModel.hpp"
#include "AppDelegate.hpp"
#include "Danmaku.hpp"
#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "HostBridge.hpp"
#include "PlayerDatas.hpp"
#include "StageDatas.hpp"
#include "StageScene.hpp"
#include "TraceGroup.hpp"
#include "UIGaming.hpp"
#include "UILoading.hpp"
#include "UIMainMenu.hpp"
#include "UIMaterialsSuply.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/director/TransitionFade.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test the shipped resources to read, an empty directory to write to, and an audio
// engine with no calls recorded yet.
class GameWorldFixture : public vxtest::GameTest {
protected:
    // The base class is set up first, and the paths set here then replace whatever it chose. The
    // writable path points into the temporary directory, so saving never touches a player's real
    // record.
    void SetUp() override
    {
        vxtest::GameTest::SetUp();
        auto& files = vx::FileUtils::shared();
        files.setSearchPaths({std::string(VEXARIS_BINARY_DIR) + "/resources"});
        m_dataDir = fs::path(::testing::TempDir()) / ("game-world-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left, so that no old
        // record is read as this test's own.
        fs::remove_all(m_dataDir);
        files.setWritablePath(m_dataDir.string());
        // With no backend nothing is heard, yet the calls are still recorded, and audioOps() and
        // the tests rely on that.
        vx::AudioEngine::shared().setBackend(nullptr);
        vx::AudioEngine::shared().clearRecordedCalls();
    }
    // These singletons outlive a test. If the models stayed, for instance, the loading screen test
    // would find them before its delay had passed.
    void TearDown() override
    {
        GameWorld::purgeShared();
        PlayerDatas::purge();
        StageDatas::purgeData();
        Danmaku::purgeData();
        TraceGroup::purgeData();
        AirframeModel::purgeData();
        fs::remove_all(m_dataDir);
        vxtest::GameTest::TearDown();
    }
    // Gives only the names of the calls, in the order they were made. Tests that care which file
    // was played read recordedCalls() themselves.
    std::vector<std::string> audioOps() const
    {
        std::vector<std::string> ops;
        for (const vx::AudioCall& call : vx::AudioEngine::shared().recordedCalls())
            ops.push_back(call.op);
        return ops;
    }

    // Holds the saved record and also the resource trees some tests build. Set in SetUp() and
    // deleted whole in TearDown().
    fs::path m_dataDir;
};

TEST_F(GameWorldFixture, FocusFollowsTheSoundFlag)
{
    struct Case {
        bool soundOn;
        std::vector<std::string> onFocusRegained;
    };
    // Losing the focus pauses both channels whatever the flag says; only the way back depends on
    // it.
    const Case cases[] = {
        {true, {"resumeBackgroundMusic", "resumeAllEffects"}},
        {false, {}}, // focus lost with sound off: everything stays paused
    };
    for (const Case& c : cases) {
        GameWorld* world = GameWorld::shared();
        world->setSoundOn(c.soundOn);
        // Switching the sound may itself make calls, so the list is cleared after the switch and
        // again between losing and regaining the focus.
        vx::AudioEngine::shared().clearRecordedCalls();
        world->onPause();
        EXPECT_EQ(audioOps(), (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects"}));
        vx::AudioEngine::shared().clearRecordedCalls();
        world->onResume();
        EXPECT_EQ(audioOps(), c.onFocusRegained) << "sound on: " << c.soundOn;
    }
}

TEST_F(GameWorldFixture, SoundIdsAndTheFlag)
{
    // Must exist before the sound is switched, because the line checked below is logged during the
    // switch.
    vxtest::LogCapture log;
    GameWorld::shared()->setSoundOn(false);
    GameSound::playBGM(GameSound::kMusicMainMenu);
    GameSound::playEffect(GameSound::kEffectButton);
    EXPECT_TRUE(log.contains("sound bg:false"));
    EXPECT_TRUE(audioOps().empty()) << "nothing plays with sound off";

    // The sound goes on before the ids outside the table are tried, so that silence can only come
    // from the range check and not from the flag.
    GameWorld::shared()->setSoundOn(true);
    GameSound::playEffect(GameSound::kEffectCount); // 13: outside the table
    GameSound::playBGM(GameSound::kMusicCount);     // 3: outside the table
    EXPECT_TRUE(audioOps().empty());
    GameSound::playBGM(GameSound::kMusicBoss);
    GameSound::playEffect(GameSound::kEffectWin);
    const auto& calls = vx::AudioEngine::shared().recordedCalls();
    // Exactly two calls also shows that the two ids outside the table left nothing behind. It is
    // fatal because the lines below index the list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (vx::AudioCall{"playBackgroundMusic", "sfx/boss.mp3"}));
    EXPECT_EQ(calls[1], (vx::AudioCall{"playEffect", "sfx/win.ogg"}));
}

TEST_F(GameWorldFixture, StageMusicFollowsTheChapterAndJinglesPlayOnce)
{
    GameWorld::shared()->setSoundOn(true);
    const int saved = PlayerDatas::shared()->getChapterIndex();
    // Chapters count from 0, and 7 stands for a chapter without music of its own, which falls back
    // to the first chapter's file.
    for (const auto& [chapter, file] :
         {std::pair{0, "sfx/stage.mp3"}, {1, "sfx/stage_2.mp3"}, {2, "sfx/stage_3.mp3"}, {7, "sfx/stage.mp3"}}) {
        vx::AudioEngine::shared().clearRecordedCalls();
        PlayerDatas::shared()->setChapterIndex(chapter);
        GameSound::playBGM(GameSound::kMusicStage);
        const auto& calls = vx::AudioEngine::shared().recordedCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].path, file) << "chapter " << chapter;
    }
    PlayerDatas::shared()->setChapterIndex(saved);
    // Both jingles go out as background music, so they take the place of the stage's track. The
    // third request comes with the sound off and must add no call.
    vx::AudioEngine::shared().clearRecordedCalls();
    GameSound::playResultJingle(true);
    GameSound::playResultJingle(false);
    GameWorld::shared()->setSoundOn(false);
    GameSound::playResultJingle(true);
    const auto& calls = vx::AudioEngine::shared().recordedCalls();
    ASSERT_EQ(calls.size(), 2u) << "no jingle with sound off";
    EXPECT_EQ(calls[0], (vx::AudioCall{"playBackgroundMusic", "sfx/victory.mp3"}));
    EXPECT_EQ(calls[1], (vx::AudioCall{"playBackgroundMusic", "sfx/defeat.mp3"}));
}

TEST_F(GameWorldFixture, EffectsPreloadAndReleaseInIdOrder)
{
    GameSound::preloadAllEffect();
    GameSound::releaseAllEffect();
    const auto& calls = vx::AudioEngine::shared().recordedCalls();
    // With 13 effects there are 26 calls: effect 0 is preloaded at index 0 and released at 13,
    // effect 12 at 12 and 25.
    ASSERT_EQ(calls.size(), 2u * GameSound::kEffectCount);
    for (int id = 0; id < GameSound::kEffectCount; ++id) {
        EXPECT_EQ(calls[static_cast<size_t>(id)], (vx::AudioCall{"preloadEffect", GameSound::effectFile(id)}));
        EXPECT_EQ(calls[static_cast<size_t>(GameSound::kEffectCount + id)],
                  (vx::AudioCall{"unloadEffect", GameSound::effectFile(id)}));
    }
}

TEST_F(GameWorldFixture, LoadingScreenLoadsEverythingAfterItsDelayThenFadesToTheMainMenu)
{
    vx::Director::shared().replaceScene(GameWorld::shared()->makeScene(UILoading::create()));
    // Two steps fall inside the delay and the three that follow go past it, so the load is pinned
    // between the second and the fifth step.
    step(2);
    EXPECT_EQ(AirframeModel::Models.size(), 0u) << "not before the delay";
    step(3);
    EXPECT_GT(AirframeModel::Models.size(), 0u) << "the project file is read";
    EXPECT_TRUE(vx::SpriteFrameCache::shared().hasFrame("bullet_01.png"));
    EXPECT_TRUE(vx::SpriteFrameCache::shared().hasFrame("beijing.png")) << "whole pictures become frames";
    // While a fade runs, the running scene is the transition itself. The menu can only be looked
    // for once the fade is over.
    EXPECT_NE(dynamic_cast<vx::TransitionFade*>(vx::Director::shared().getRunningScene()), nullptr)
        << "the main menu fades in";
    step(40); // the 0.5 s fade
    // makeScene() puts the screen in as the first child of a plain scene, so the screen's type is
    // asked of that child and not of the scene.
    EXPECT_NE(dynamic_cast<UIMainMenu*>(vx::Director::shared().getRunningScene()->getChildren().front().get()),
              nullptr);
}

TEST_F(GameWorldFixture, AHostThatAsksForItsLogoSeesItBetweenTheLoadingAndTheMainMenu)
{
    // Answers only the logo question; everything else keeps the default behaviour of HostBridge.
    struct LogoHost : HostBridge {
        bool isEnterLogoScene() override { return true; }
    };
    HostBridge::install(std::make_unique<LogoHost>());
    vx::Director::shared().replaceScene(GameWorld::shared()->makeScene(UILoading::create()));
    step(5 + 40); // the loading delay, then the fade
    vx::Scene* logo = vx::Director::shared().getRunningScene();
    ASSERT_FALSE(logo->getChildren().empty());
    EXPECT_NE(dynamic_cast<vx::LayerColor*>(logo->getChildren().front().get()), nullptr) << "the logo scene";
    // At 60 steps a second 1.5 s is 90 steps. A 0.5 s fade needs 30, and the 40 given here leave
    // some room.
    step(90 + 40); // its 1.5 s, then the fade
    // The host is shared by the whole process, so it is taken out again, or later tests would also
    // see the logo.
    HostBridge::install(nullptr);
    EXPECT_NE(dynamic_cast<UIMainMenu*>(vx::Director::shared().getRunningScene()->getChildren().front().get()),
              nullptr);
}

TEST_F(GameWorldFixture, WithoutItsPictureTheLoadingScreenSaysSoAndStillLoads)
{
    // The shipped tree without "zi_jiazai.png": every other entry linked in.
    const fs::path tree = m_dataDir / "no-loading-picture";
    // Links save copying the whole tree. Removing the directory in TearDown() deletes the links
    // and not the shipped files they point to.
    fs::create_directories(tree);
    for (const fs::directory_entry& entry : fs::directory_iterator(std::string(VEXARIS_BINARY_DIR) + "/resources"))
        if (entry.path().filename() != UILoading::kPicture)
            fs::create_symlink(entry.path(), tree / entry.path().filename());
    // Replaces the search paths instead of adding to them, since the picture would otherwise still
    // be found in the shipped resources.
    vx::FileUtils::shared().setSearchPaths({tree.string()});
    vxtest::LogCapture log;
    UILoading* loading = UILoading::create();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(log.containsSubstring("the loading picture zi_jiazai.png is missing"));
    // Dark like the menus that follow it, not a white flash.
    const vx::Color3B backdrop = loading->getChildren().front()->getColor();
    // The three channels together stay under 96, an average below 32 of 255, where white would
    // give 765.
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 96);
    vx::Director::shared().replaceScene(GameWorld::shared()->makeScene(loading));
    step(5);
    EXPECT_GT(AirframeModel::Models.size(), 0u) << "the project file is read";
    EXPECT_TRUE(vx::SpriteFrameCache::shared().hasFrame("bullet_01.png"));
    step(40);
    EXPECT_NE(dynamic_cast<UIMainMenu*>(vx::Director::shared().getRunningScene()->getChildren().front().get()),
              nullptr);
}

TEST_F(GameWorldFixture, ShutDownSavesTheRecordBeforeReleasingAnything)
{
    // Fills the registries first, so that finding them empty after destroyGame() shows they were
    // released.
    GameWorld::shared()->loadingData();
    // Changed in memory only, so 4321 can reach the file only if destroyGame() saves. If it
    // released the record before saving, the read below would give the old amount.
    PlayerDatas::shared()->setMoneyCount(4321, true);
    GameWorld::shared()->destroyGame();
    EXPECT_TRUE(AirframeModel::Models.empty());
    EXPECT_TRUE(vx::Director::shared().isEnded());
    // A fresh record read back from the file has the money of the run.
    PlayerDatas::shared()->loadRecord();
    EXPECT_EQ(PlayerDatas::shared()->getMoneyCount(), 4321);
}

TEST_F(GameWorldFixture, RestartBuildsAFreshStage)
{
    GameWorld::shared()->loadingData();
    vx::Scene* first = GameWorld::shared()->makeScene(GameWorld::shared()->createGaming());
    ASSERT_NE(first, nullptr);
    vx::Director::shared().replaceScene(first);
    // Lets the camera move away from 0, so that a position of 0 after the restart can only belong
    // to a new stage.
    step(120);
    StageScene* played = StageScene::current();
    ASSERT_NE(played, nullptr);
    EXPECT_GT(played->getCameraPosition(), 0);
    GameWorld::shared()->restartStage();
    // The new stage is current at once, while the old one is still alive in the fade. Comparing
    // the pointers now is sound, because the old address cannot have been used again yet.
    StageScene* fresh = StageScene::current();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, played);
    EXPECT_EQ(fresh->getCameraPosition(), 0);
    EXPECT_EQ(fresh->getScore(), 0);
    step(40); // through the fade: the old stage exits and is freed
}

// Whatever played before, every way into a stage plays its chapter's stage
// music: the supply's fire button (from the menus, and on to the next stage
// after a result), a retry from the pause panel, and --stage at start-up.
TEST_F(GameWorldFixture, EveryWayIntoAStagePlaysItsChaptersStageMusic)
{
    GameWorld* world = GameWorld::shared();
    world->loadingData();
    world->setSoundOn(true);
    // Names the file of the last track started, or "(none)" when the music has been stopped since.
    // The calls are not cleared between the ways, so the latest one decides.
    auto music = [] {
        std::string last;
        for (const vx::AudioCall& call : vx::AudioEngine::shared().recordedCalls())
            if (call.op == "playBackgroundMusic")
                last = call.path;
        return vx::AudioEngine::shared().isBackgroundMusicPlaying() ? last : "(none)";
    };
    // The choice goes into the record before the supply screen is made, and the button's handler
    // is then called directly. The steps between let the screen come up as it does for a player.
    auto fire = [this, world](StageChoice choice) {
        PlayerDatas::shared()->setStageChoice(choice);
        auto* supply = dynamic_cast<UIMaterialsSuply*>(world->createMeterialSuply());
        ASSERT_NE(supply, nullptr);
        vx::Director::shared().replaceScene(world->makeScene(supply));
        step(40);
        supply->onFireBtnPressed(supply->getFireButton());
    };
    // `before` leaves other music playing, or none, so that an entry which forgets to start its
    // own track is caught.
    struct Way {
        const char* name;
        std::function<void()> before; // what plays as the way is taken
        std::function<void()> enter;
        const char* music;
    };
    // The order matters: a retry names no chapter and replays the stage of the way before it, so
    // it expects the music of chapter 1.
    const Way ways[] = {
        {"from the menus", [] { GameSound::playBGM(GameSound::kMusicMainMenu); },
         [&] {
             fire({1, 2, 0});
         },
         "sfx/stage_2.mp3"},
        {"retry", [] { GameSound::playBGM(GameSound::kMusicBoss); }, [world] { world->restartStage(); },
         "sfx/stage_2.mp3"},
        {"next stage", [] { GameSound::playResultJingle(true); },
         [&] {
             fire({2, 0, 0});
         },
         "sfx/stage_3.mp3"},
        {"--stage", [] { vx::AudioEngine::shared().stopBackgroundMusic(); },
         [] {
             // Starting with --stage meets a director that has run nothing yet, so the scenes of
             // the earlier ways are dropped first.
             vx::Director::shared().reset();
             AppDelegate delegate;
             ASSERT_TRUE(delegate.startInStage({0, 3, 0}));
         },
         "sfx/stage.mp3"},
    };
    for (const Way& way : ways) {
        way.before();
        way.enter();
        // Checked at once and again after 40 steps, because the music must start on entry and must
        // not be replaced once the stage runs.
        EXPECT_EQ(music(), way.music) << way.name;
        ASSERT_NE(StageScene::current(), nullptr) << way.name;
        step(40);
        EXPECT_EQ(music(), way.music) << way.name << ", once the stage runs";
    }
}

TEST_F(GameWorldFixture, LosingTheFocusPausesARunningStageWithItsPanelOnce)
{
    GameWorld* world = GameWorld::shared();
    world->loadingData();
    // The result tells whether this call paused a stage, so it is false both with no stage and
    // with one that is already paused.
    EXPECT_FALSE(world->pauseStageForFocusLoss()) << "no stage";
    vx::Director::shared().replaceScene(world->makeScene(world->createGaming()));
    step(2);
    UIGaming* hud = StageScene::current()->getUIGamingLayer();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(world->pauseStageForFocusLoss());
    EXPECT_TRUE(hud->isGamePaused());
    ASSERT_NE(hud->getPauseLayer(), nullptr);
    EXPECT_TRUE(hud->getPauseLayer()->isVisible()) << "the player comes back to the pause panel";
    EXPECT_FALSE(world->pauseStageForFocusLoss()) << "already paused";
}

TEST_F(GameWorldFixture, OnlyTheFirstMainMenuOfTheProcessAsksForTheOpeningAdvertisements)
{
    GameWorld::shared()->loadingData();
    // The flag is static and an earlier test in the same process may have opened a main menu, so
    // it is put back to how a new process starts.
    UIMainMenu::m_bIsShowAD = false;
    // Opens a main menu under a log capture of its own, collects the lines that begin with the
    // advertisement text, and removes the menu again so that the next call builds a new one.
    auto adsOfAMainMenu = [this] {
        vxtest::LogCapture log;
        scene->addChild(GameWorld::shared()->createMainMenu());
        std::vector<std::string> ads;
        for (const auto& line : log.lines)
            if (line.text.rfind("host: advertisement", 0) == 0)
                ads.push_back(line.text);
        scene->removeAllChildren();
        return ads;
    };
    // The order is checked as well as the numbers. The second menu still asks for advertisement 1,
    // so only the other two belong to the first opening.
    EXPECT_EQ(adsOfAMainMenu(),
              (std::vector<std::string>{"host: advertisement 1", "host: advertisement 8", "host: advertisement 5"}));
    EXPECT_EQ(adsOfAMainMenu(), (std::vector<std::string>{"host: advertisement 1"}));
}

TEST_F(GameWorldFixture, TheMainMenusFoldOutAndSoundSwitchStopAndRestartTheMenuMusic)
{
    GameWorld* world = GameWorld::shared();
    world->loadingData();
    world->setSoundOn(true);
    auto* menu = dynamic_cast<UIMainMenu*>(world->createMainMenu());
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu);
    vx::ui::Button* sound = menu->getSoundButton();
    ASSERT_NE(sound, nullptr);

    vx::AudioEngine::shared().clearRecordedCalls();
    menu->onMusicBtnPressed(sound);
    // The handler is called directly here, past the hidden widget, so the handler itself must
    // check that the row is open.
    EXPECT_TRUE(audioOps().empty()) << "the switch is hidden while the row is closed";
    menu->onMenuBtnPressed(menu->getMenuButton());
    // The button's tag holds whether the row is open, and the switch's visibility and the button's
    // rotation have to change together with it.
    EXPECT_EQ(menu->getMenuButton()->getTag(), UIMainMenu::kMenuOpen);
    EXPECT_TRUE(sound->isVisible());
    EXPECT_FLOAT_EQ(menu->getMenuButton()->getRotation(), UIMainMenu::kMenuOpenRotation);

    vx::AudioEngine::shared().clearRecordedCalls();
    menu->onMusicBtnPressed(sound);
    EXPECT_FALSE(world->isSoundOn());
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"stopBackgroundMusic"})) << "off: the music stops at once";
    EXPECT_EQ(sound->getNormalTextureName(), UIMainMenu::kSoundOff);
    vx::AudioEngine::shared().clearRecordedCalls();
    menu->onMusicBtnPressed(sound);
    EXPECT_TRUE(world->isSoundOn());
    ASSERT_FALSE(vx::AudioEngine::shared().recordedCalls().empty());
    // Only the first call is compared, so switching on may make other calls as long as the music
    // comes first.
    EXPECT_EQ(vx::AudioEngine::shared().recordedCalls().front(),
              (vx::AudioCall{"playBackgroundMusic", "sfx/mainmenu.mp3"}));
    EXPECT_EQ(sound->getNormalTextureName(), UIMainMenu::kSoundOn);

    menu->onMenuBtnPressed(menu->getMenuButton());
    EXPECT_EQ(menu->getMenuButton()->getTag(), UIMainMenu::kMenuClosed);
    EXPECT_FALSE(sound->isVisible());
    EXPECT_FLOAT_EQ(menu->getMenuButton()->getRotation(), 0);
}

TEST_F(GameWorldFixture, TheMainMenuStartsItsMusicAfterAJingleOrAStageAndLetsItsOwnPlayOn)
{
    GameWorld* world = GameWorld::shared();
    world->loadingData();
    world->setSoundOn(true);
    const vx::AudioCall menuMusic{"playBackgroundMusic", "sfx/mainmenu.mp3"};
    auto musicOfANewMainMenu = [&] {
        // Cleared for each menu, so an empty result means that this menu started nothing, whatever
        // was playing before it.
        vx::AudioEngine::shared().clearRecordedCalls();
        scene->addChild(world->createMainMenu());
        std::vector<vx::AudioCall> music;
        for (const vx::AudioCall& call : vx::AudioEngine::shared().recordedCalls())
            if (call.op == "playBackgroundMusic")
                music.push_back(call);
        scene->removeAllChildren();
        return music;
    };
    // The jingle is still "playing" on the music channel when the menu opens.
    GameSound::playResultJingle(false);
    // The point of the test: music is already playing, so a menu that only asked whether anything
    // plays would stay silent and let the jingle stand in for its own track.
    ASSERT_TRUE(vx::AudioEngine::shared().isBackgroundMusicPlaying());
    EXPECT_EQ(musicOfANewMainMenu(), std::vector<vx::AudioCall>{menuMusic}) << "after a result";
    EXPECT_TRUE(musicOfANewMainMenu().empty()) << "the menu's own music goes on";
    GameSound::playBGM(GameSound::kMusicStage);
    EXPECT_EQ(musicOfANewMainMenu(), std::vector<vx::AudioCall>{menuMusic}) << "left from a paused stage";
}

TEST_F(GameWorldFixture, TheCloseButtonAsksBeforeQuittingAndRateShowsOnlyWhereAHostCanRate)
{
    // Counts the requests to quit instead of ending the process, which would take the test run
    // with it.
    struct StoreHost : HostBridge {
        bool canRate() override { return true; }
        void exitGame() override { ++exits; }
        int exits = 0;
    };
    GameWorld::shared()->loadingData();
    // HostBridge owns the host after the install, and this plain pointer is kept only to read the
    // count. It must not be used once install(nullptr) has replaced the host.
    auto* host = new StoreHost;
    HostBridge::install(std::unique_ptr<HostBridge>(host));
    auto* menu = dynamic_cast<UIMainMenu*>(GameWorld::shared()->createMainMenu());
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu);
    ASSERT_NE(menu->getRateButton(), nullptr);
    EXPECT_TRUE(menu->getRateButton()->isVisible());

    menu->onCloseBtnPressed(nullptr);
    EXPECT_EQ(host->exits, 0) << "nothing quits at the first press";
    UIDialog* dialog = menu->getQuitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTextLine(0)->getStringValue(), UIMainMenu::kQuitQuestion);
    // A second press while the question is open keeps the same dialog and does not stack another
    // one on top.
    menu->onCloseBtnPressed(nullptr);
    EXPECT_EQ(menu->getQuitDialog(), dialog) << "one question at a time";
    dialog->onCancelBtnPressed(dialog->getCancelButton());
    // Cancelling must also clear the menu's pointer to the dialog, or the next press on close
    // would find the old one and ask nothing.
    EXPECT_EQ(menu->getQuitDialog(), nullptr);
    EXPECT_EQ(host->exits, 0);
    menu->onCloseBtnPressed(nullptr);
    menu->getQuitDialog()->onSureBtnPressed(nullptr);
    EXPECT_EQ(host->exits, 1);
    // The menu leaves the scene before its host is replaced, so no screen built for the store host
    // remains.
    scene->removeAllChildren();

    HostBridge::install(nullptr); // a desktop: no store
    auto* desktop = dynamic_cast<UIMainMenu*>(GameWorld::shared()->createMainMenu());
    ASSERT_NE(desktop, nullptr);
    // The button still exists without a store and is only hidden, so code that reaches for it
    // needs no special case.
    EXPECT_FALSE(desktop->getRateButton()->isVisible());
}

TEST_F(GameWorldFixture, AScreenWhoseLayoutLacksWidgetsOpensAndNamesEachMissingOne)
{
    GameWorld::shared()->loadingData();
    // A main menu with only its start button; its other widgets are missing.
    const fs::path override = m_dataDir / "override";
    fs::create_directories(override / "UI");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // menu reads it.
    std::ofstream(override / "UI/UIMainMenu.ExportJson")
        << R"({"kind": "panel", "size": [480, 800], "children": [{"name": "start", "kind": "button"}]})";
    auto& files = vx::FileUtils::shared();
    // The override comes first and wins for this one layout, while pictures and the other files
    // still come from the shipped resources.
    files.setSearchPaths({override.string(), std::string(VEXARIS_BINARY_DIR) + "/resources"});
    vxtest::LogCapture log;
    auto* menu = dynamic_cast<UIMainMenu*>(GameWorld::shared()->createMainMenu());
    ASSERT_NE(menu, nullptr) << "the screen still opens";
    scene->addChild(menu);
    // One line is expected for each missing widget, so opening the screen must go on past the
    // first one it cannot find.
    for (const char* name : {"rate", "close", "menu", "help", "share", "about", "sound", "more", "title"})
        EXPECT_TRUE(log.contains(std::string("UI layout \"UI/UIMainMenu.ExportJson\": no widget \"") + name +
                                 "\" of the kind the screen needs"))
            << name;
    // The buttons do not exist, so there is no sender to pass. Both handlers have to cope with
    // that and with their own widgets being absent.
    menu->onMenuBtnPressed(nullptr);
    menu->onMusicBtnPressed(nullptr);
    EXPECT_TRUE(GameWorld::shared()->isSoundOn()) << "a missing switch switches nothing";
    // Runs two frames with the incomplete menu in the scene, since a missing widget could also be
    // touched during an update.
    step(2);
}

} // namespace
