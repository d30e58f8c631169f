#include "host/common/GameApp.hpp"

#include <cstdio>

#include "AppDelegate.hpp"
#include "Autopilot.hpp"
#include "GameWorld.hpp"
#include "HostBridge.hpp"
#include "PlayerDatas.hpp"
#include "Practice.hpp"
#include "StageScene.hpp"
#include "UIGameResultLayer.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/StopRequest.hpp"
#include "engine/scheduler/Scheduler.hpp"
#include "host/common/GameState.hpp"
#include "host/common/GameSummary.hpp"
#include "host/common/HeadlessRun.hpp"
#include "host/common/Settings.hpp"
#include "host/common/UiTapFinder.hpp"

namespace vxhost {

namespace {

AudioBackendFactory& audioBackendFactory()
{
    static AudioBackendFactory factory = [] { return vx::createMixerBackend(); };
    return factory;
}

// The game as the hosts run it: the application delegate, plus what the
// command line asks of it (a stage to start in, a state file, no sound).
class GameApplication final : public vx::Application {
public:
    GameApplication(const Options& options, HostBridgeFactory bridge) : m_options(options), m_bridge(std::move(bridge))
    {}
    ~GameApplication() override
    {
        vx::Scheduler::shared().unscheduleUpdate(this);
        vx::Scheduler::shared().unscheduleUpdate(&m_autopilotHook);
    }
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    bool applicationDidFinishLaunching() override
    {
        m_settings = loadSettings(settingsPath());
        // The sound switch of the last run, unless this run is muted.
        const bool muted = m_options.mute || !m_settings.sound;
        if (m_bridge)
            HostBridge::install(m_bridge(muted));
        // The options of the last run, kept again at every change.
        GameWorld::shared()->applyOptions(gameOptionsOf(m_settings));
        GameWorld::shared()->setOptionsChangeHandler([this](const GameOptions& options) {
            storeGameOptions(m_settings, options);
            updateSettings(settingsPath(), [&options](Settings& s) { storeGameOptions(s, options); });
        });
        if (!m_options.mute)
            GameWorld::shared()->setSoundChangeHandler(
                [](bool on) { updateSettings(settingsPath(), [on](Settings& s) { s.sound = on; }); });
        if (!m_options.headless && !m_options.mute)
            if (auto backend = audioBackendFactory()())
                vx::AudioEngine::shared().setBackend(std::move(backend));
        if (m_options.flag("autopilot"))
            startAutopilot();
        if (m_options.stage)
            return startStage(*m_options.stage);
        return m_delegate.applicationDidFinishLaunching();
    }
    // Minimised (or put in the background): as when the focus goes.
    void applicationDidEnterBackground() override
    {
        pauseForFocusLoss();
        m_delegate.applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override { m_delegate.applicationWillEnterForeground(); }
    void applicationDidChangeFocus(bool focused) override
    {
        if (!focused)
            pauseForFocusLoss();
        m_delegate.applicationDidChangeFocus(focused);
    }
    // The state as the run ended, then the game's shut-down (the record is saved).
    void applicationWillTerminate() override
    {
        writeState();
        m_delegate.applicationWillTerminate();
    }

private:
    // A stage pauses with its panel, so that the player comes back to a
    // paused game (a setting, on by default).
    void pauseForFocusLoss()
    {
        if (GameWorld::shared()->options().pauseOnFocusLoss && GameWorld::shared()->isRecordLoaded())
            GameWorld::shared()->pauseStageForFocusLoss();
    }

    // Straight into a stage, then the end of the run with the stage's.
    bool startStage(const StageChoice& choice)
    {
        if (const std::optional<Practice::Start> from = Practice::Start::parse(m_options.text("practice"))) {
            Practice::begin(choice, *from, m_options.flag("trainer"));
            Practice::current()->setHitMapPath(m_options.text("hit-map"));
        }
        if (!m_delegate.startInStage(choice)) {
            const std::string& why = StageScene::refusal();
            std::fprintf(stderr, "vexaris: stage %s could not be built%s%s\n", choice.toString().c_str(),
                         why.empty() ? "" : ": ", why.c_str());
            return false;
        }
        // The run ends with the stage: the state as the stage ended, then,
        // once its result screen has saved the record, stop.
        vx::Scheduler::shared().scheduleUpdate(this, 0, false, [this](float) {
            if (GameWorld::shared()->hasLastResult())
                writeState();
            if (!resultFinished())
                return;
            vx::Scheduler::shared().unscheduleUpdate(this);
            vx::requestStop();
        });
        return true;
    }

    static bool resultFinished()
    {
        const vx::Scene* scene = vx::Director::shared().getRunningScene();
        if (!scene)
            return false;
        for (const auto& child : scene->getChildren())
            if (const auto* result = dynamic_cast<const UIGameResultLayer*>(child.get()))
                return result->isFinished();
        return false;
    }

    // Every stage that starts gets a bot at the controls (restarts included).
    void startAutopilot()
    {
        Autopilot::Profile profile = Autopilot::Profile::Exact;
        Autopilot::parseProfile(m_options.text("autopilot"), &profile);
        vx::Scheduler::shared().scheduleUpdate(
            &m_autopilotHook, 0, false, [profile](float) { Autopilot::attachTo(StageScene::current(), profile); });
    }

    void writeState()
    {
        const std::string path = m_options.text("state-out");
        if (path.empty() || m_stateWritten)
            return;
        m_stateWritten = true;
        std::string error;
        if (!writeGameState(path, &error))
            m_endFailure = "--state-out " + path + ": " + error;
    }

    std::string endFailure() const override { return m_endFailure; }

    Options m_options;
    HostBridgeFactory m_bridge;
    Settings m_settings;
    AppDelegate m_delegate;
    bool m_stateWritten = false;
    std::string m_endFailure;
    char m_autopilotHook = 0; // the scheduler's key for the autopilot's hook-up
};

} // namespace

void setAudioBackendFactory(AudioBackendFactory factory) { audioBackendFactory() = std::move(factory); }

std::unique_ptr<vx::Application> createGameApplication(const Options& options, HostBridgeFactory bridge)
{
    registerGameStateExpect();
    registerUiTapFinder();
    registerRunSummary(gameSummary);
    return std::make_unique<GameApplication>(options, std::move(bridge));
}

} // namespace vxhost
