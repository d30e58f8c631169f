// Start-up of the game with the null renderer: from the launch of the
// process to the end of the first frame whose screen on top is the main
// menu (the loading screen's frames and its loading included), as the
// headless host runs it. The launch time comes from the caller
// (--since-ns, CLOCK_REALTIME nanoseconds taken just before the exec), so
// that loading the program and its libraries counts too; without it the
// clock starts at main. cpu_ms is the process's CPU time to the same frame.
//
//   vexaris-bench-startup [--since-ns NS] [--screen NAME] [--data-dir DIR]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/director/Director.hpp"
#include "host/common/GameApp.hpp"
#include "host/common/HostSetup.hpp"
#include "host/common/Options.hpp"
#include "host/common/SceneInspect.hpp"
#include "host/common/ScriptHooks.hpp"
#include "host/desktop/DesktopHostBridge.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kMaxFrames = 600;

// The process's own CPU time from its start: the figure preemption on a
// busy machine does not inflate.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string screenOnTop()
{
    std::string name = vxhost::registeredSceneName();
    return name.empty() ? vxhost::runningSceneClass() : name;
}

} // namespace

int main(int argc, char** argv)
{
    long long since = nowNs();
    std::string screen = "UIMainMenu";
    std::string dataDir = "startup-data";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--since-ns")
            since = std::atoll(argv[i + 1]);
        else if (a == "--screen")
            screen = argv[i + 1];
        else if (a == "--data-dir")
            dataDir = argv[i + 1];
    }
    const vxhost::ParsedOptions parsed =
        vxhost::parseOptions({"--headless", "--null-renderer", "--mute", "--data-dir", dataDir});
    if (!parsed.ok()) {
        std::fprintf(stderr, "vexaris-bench-startup: %s\n", parsed.error.c_str());
        return 2;
    }
    vxhost::applyHostOptions(parsed.options);
    const auto app = vxhost::createGameApplication(parsed.options, makeDesktopHostBridge);
    if (!app || !app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "vexaris-bench-startup: the game could not start\n");
        return 1;
    }
    vx::Director& director = vx::Director::shared();
    int frames = 0;
    bool reached = false;
    while (frames < kMaxFrames && !reached) {
        director.drawFrame(kStep);
        ++frames;
        reached = screenOnTop() == screen;
    }
    const long long done = nowNs();
    const double cpu = cpuMs();
    app->applicationWillTerminate();
    director.end();
    if (!reached) {
        std::fprintf(stderr, "vexaris-bench-startup: no %s within %d frames\n", screen.c_str(), kMaxFrames);
        return 1;
    }
    std::printf("scenario=startup screen=%s frames=%d ms_to_first_frame=%.2f cpu_ms=%.2f\n", screen.c_str(), frames,
                static_cast<double>(done - since) / 1e6, cpu);
    return 0;
}
