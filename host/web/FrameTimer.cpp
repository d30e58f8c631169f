/*
 * Measures the milliseconds between begin() and end() for each frame and condenses them into one
 * line of text, while each hook call goes on to the wrapped hooks or, without them, gets the
 * answer that lets the run continue.
 */
#include "host/web/FrameTimer.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

namespace vxweb {

FrameTimer::FrameTimer(vxhost::FrameHooks* inner, size_t capacity) : m_inner(inner) { m_times.reserve(capacity); }

void FrameTimer::attach(vx::Application& app)
{
    if (m_inner)
        m_inner->attach(app);
}

void FrameTimer::begin() { m_started = emscripten_get_now(); }

void FrameTimer::end()
{
    // The reserved room is the limit, so push_back never reallocates in the middle of a run.
    if (m_times.size() < m_times.capacity())
        m_times.push_back(emscripten_get_now() - m_started);
}

bool FrameTimer::beforeFrame(unsigned long frame)
{
    const bool go = !m_inner || m_inner->beforeFrame(frame);
    // The clock starts after the inner hook and stops before its afterFrame, so the hooks' own
    // work is not counted.
    begin();
    return go;
}

bool FrameTimer::afterFrame(unsigned long frame)
{
    end();
    return !m_inner || m_inner->afterFrame(frame);
}

bool FrameTimer::isFinished(unsigned long frame) const { return m_inner && m_inner->isFinished(frame); }

const std::string& FrameTimer::failure() const { return m_inner ? m_inner->failure() : m_none; }

bool FrameTimer::finish(unsigned long frames) { return !m_inner || m_inner->finish(frames); }

std::string FrameTimer::figures() const
{
    if (m_times.empty())
        return "frames=0";
    std::vector<double> sorted = m_times;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double fraction) {
        // With 200 samples, 0.5 picks index 100 and 0.99 index 198; the min keeps the index inside
        // the list.
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(fraction * static_cast<double>(sorted.size())))];
    };
    char line[160];
    std::snprintf(line, sizeof line, "frames=%zu median=%.3f p99=%.3f max=%.3f", sorted.size(), at(0.5), at(0.99),
                  sorted.back());
    return line;
}

} // namespace vxweb
