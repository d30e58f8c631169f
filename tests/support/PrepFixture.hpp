#pragma once
// The preparation screens' tests: the game's resources and sprite sheets, a
// fresh writable dir (so each test starts as a new player), a host bridge
// that records its advertisement calls, and helpers to open the cached
// screens in the running scene and to tap their widgets as a finger would.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Bullet.hpp"
#include "Classes/FighterDatas.hpp"
#include "Classes/GameWorld.hpp"
#include "Classes/HostBridge.hpp"
#include "Classes/PlayerDatas.hpp"
#include "Classes/StageDatas.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"
#include "engine/ui/Widget.hpp"
#include "support/GameFixture.hpp"

namespace vxtest {

class RecordingHostBridge : public HostBridge {
public:
    explicit RecordingHostBridge(std::vector<int>& ads) : m_ads(ads) {}
    bool isMusicEnable() override { return true; }
    bool isEnterLogoScene() override { return false; }
    bool isShowMoreGame() override { return false; }
    void exitGame() override {}
    void showAD(int code) override { m_ads.push_back(code); }

private:
    std::vector<int>& m_ads;
};

class PrepTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        const std::string dir = "prep-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_dataDir = std::filesystem::path(::testing::TempDir()) / dir;
        std::filesystem::remove_all(m_dataDir);
        useGameResources(dir);
        HostBridge::install(std::make_unique<RecordingHostBridge>(ads));
        vx::AudioEngine::shared().setBackend(nullptr);
        vx::AudioEngine::shared().clearRecordedCalls();
        // Some tests replace the running scene: this one stays for tear-down.
        m_firstScene = scene;
        for (int i = 0; i < GameWorld::kSpriteSheetCount; ++i)
            vx::SpriteFrameCache::shared().addSpriteFramesWithFile(GameWorld::kSpriteSheets[i]);
        // The screens' backdrop, a whole picture, as the loading registers it.
        if (vx::Texture2D* backdrop = vx::TextureCache::shared().addImage("beijing.png"))
            vx::SpriteFrameCache::shared().addSpriteFrame(vx::SpriteFrame::create(backdrop, {0, 0, 480, 800}),
                                                          "beijing.png");
        FighterDatas::shared();
        StageDatas::shared();
        PlayerDatas::shared()->loadRecord();
    }
    void TearDown() override
    {
        vx::KeyboardDispatcher::shared().reset();
        scene->removeAllChildren();
        Bullet::setShowLayer(nullptr);
        GameWorld::purgeShared();
        HostBridge::install(nullptr);
        std::filesystem::remove_all(m_dataDir);
        m_firstScene = nullptr;
        GameTest::TearDown();
    }

    static GameWorld* world() { return GameWorld::shared(); }
    static PlayerDatas* record() { return PlayerDatas::shared(); }

    // Puts a screen handed out by GameWorld into the running scene.
    template <class Screen>
    Screen* show(vx::Layer* layer)
    {
        auto* screen = dynamic_cast<Screen*>(layer);
        if (screen)
            scene->addChild(screen);
        return screen;
    }

    // Down and up at the widget's centre, as a finger would (the widget may
    // refuse it: then nothing happens).
    static void tap(const vx::ui::Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const vx::Point p = widget->getWorldCentre();
        vx::TouchDispatcher::shared().touchBegan(1, p);
        vx::TouchDispatcher::shared().touchEnded(1, p);
    }
    static void key(const std::string& name)
    {
        vx::KeyboardDispatcher::shared().keyDown(name);
        vx::KeyboardDispatcher::shared().keyUp(name);
    }
    static int effectsPlayed(const char* op = "playEffect")
    {
        int n = 0;
        for (const vx::AudioCall& call : vx::AudioEngine::shared().recordedCalls())
            n += call.op == op;
        return n;
    }
    // The running scene once a fade has finished.
    vx::Scene* sceneAfterFade()
    {
        step(40);
        return vx::Director::shared().getRunningScene();
    }
    // A fresh read of the save file, as the next run would see it.
    static std::unique_ptr<PlayerDatas> savedRecord()
    {
        auto saved = std::make_unique<PlayerDatas>();
        saved->init();
        saved->loadRecord();
        return saved;
    }

    std::vector<int> ads;
    std::filesystem::path m_dataDir;

private:
    vx::RefPtr<vx::Scene> m_firstScene;
};

} // namespace vxtest
