#pragma once
// The time of each frame's simulation in the page (performance.now()), for
// the web build's speed figure: a frame hook that reads the clock before each
// frame's update and after it, passing everything on to the hooks it wraps
// (a replay's player, or none).
#include <memory>
#include <string>
#include <vector>

#include "host/common/Replay.hpp"

namespace vxweb {

class FrameTimer final : public vxhost::FrameHooks {
public:
    // `inner` may be null. Room for `capacity` frames is taken at once: the
    // run allocates nothing for its figures.
    FrameTimer(vxhost::FrameHooks* inner, size_t capacity);

    void attach(vx::Application& app) override;
    bool beforeFrame(unsigned long frame) override;
    bool afterFrame(unsigned long frame) override;
    bool isFinished(unsigned long frame) const override;
    const std::string& failure() const override;
    bool finish(unsigned long frames) override;

    // Around one frame, for a loop that is not the headless runner's.
    void begin();
    void end();
    void reset() { m_times.clear(); }

    // "frames=N median=X p99=Y max=Z" in milliseconds; frames past the
    // capacity are not counted.
    std::string figures() const;

private:
    vxhost::FrameHooks* m_inner;
    std::vector<double> m_times;
    double m_started = 0;
    std::string m_none;
};

} // namespace vxweb
