#include "engine/scheduler/Scheduler.hpp"

#include <algorithm>

namespace vx {

namespace {
// Float time sums drift by a few ulps over a second of 1/60 s steps; this
// keeps an interval of exactly k frames firing on the k-th frame.
constexpr float kTimeEpsilon = 1e-5f;
} // namespace

Scheduler& Scheduler::shared()
{
    static Scheduler scheduler;
    return scheduler;
}

Scheduler::~Scheduler()
{
    // Callbacks may hold the last reference to their node, whose destructor
    // calls back in: they go while the scheduler is whole.
    for (UpdateEntry* e : m_updates)
        e->callback = nullptr;
    for (UpdateEntry* e : m_newUpdates)
        e->callback = nullptr;
    for (TimerEntry* t : m_timers)
        delete t;
}

Scheduler::TargetInfo* Scheduler::info(const void* target)
{
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : &it->second;
}

const Scheduler::TargetInfo* Scheduler::info(const void* target) const
{
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : &it->second;
}

Scheduler::TargetInfo& Scheduler::targetInfo(const void* target, bool paused)
{
    auto [it, added] = m_targets.try_emplace(target);
    if (added)
        it->second.paused = paused;
    return it->second;
}

void Scheduler::noteDead(size_t count)
{
    if (count == 0)
        return;
    m_hasDead = true;
    m_deadCount += count;
    // Sweeping on every removal made unscheduling n targets O(n^2) (a wave of
    // bullets cleaned up by their actions). Dead entries are never called, so
    // they wait for the end of the tick, or until they are half the lists.
    if (!m_inTick && m_deadCount * 2 > m_updates.size() + m_timers.size())
        removeDead();
}

void Scheduler::dropTargetIfEmpty(const void* target)
{
    TargetInfo* ti = info(target);
    if (ti && !ti->update && ti->timers.empty())
        m_targets.erase(target);
}

void Scheduler::insertUpdate(UpdateEntry* entry)
{
    auto pos =
        std::upper_bound(m_updates.begin(), m_updates.end(), entry, [](const UpdateEntry* a, const UpdateEntry* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
    m_updates.insert(pos, entry);
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback cb)
{
    unscheduleUpdate(target);
    addUpdate(makeUpdate({target, nullptr, paused, false, priority, m_nextOrder++, std::move(cb)}));
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Thunk thunk)
{
    unscheduleUpdate(target);
    addUpdate(makeUpdate({target, thunk, paused, false, priority, m_nextOrder++, Callback()}));
}

Scheduler::UpdateEntry* Scheduler::makeUpdate(UpdateEntry&& value)
{
    UpdateEntry* entry = nullptr;
    if (!m_freeUpdates.empty()) {
        entry = m_freeUpdates.back();
        m_freeUpdates.pop_back();
    } else {
        if (m_updateChunkUsed == kUpdateChunk) {
            m_updateChunks.push_back(std::make_unique<UpdateEntry[]>(kUpdateChunk));
            m_updateChunkUsed = 0;
        }
        entry = &m_updateChunks.back()[m_updateChunkUsed++];
    }
    *entry = std::move(value);
    return entry;
}

void Scheduler::freeUpdate(UpdateEntry* entry)
{
    entry->callback = nullptr; // what it captured goes now
    entry->target = nullptr;
    m_freeUpdates.push_back(entry);
}

void Scheduler::addUpdate(UpdateEntry* entry)
{
    TargetInfo& ti = targetInfo(entry->target, entry->paused);
    ti.update = entry;
    if (m_inTick)
        m_newUpdates.push_back(entry);
    else
        insertUpdate(entry);
}

void Scheduler::unscheduleUpdate(const void* target)
{
    TargetInfo* ti = info(target);
    if (!ti || !ti->update)
        return;
    ti->update->dead = true;
    ti->update = nullptr;
    noteDead(1);
    dropTargetIfEmpty(target);
}

void Scheduler::schedule(const void* target, const std::string& key, Callback cb, float interval, unsigned times,
                         float delay, bool paused)
{
    unschedule(target, key);
    if (times == 0)
        return;
    TargetInfo& ti = targetInfo(target, paused);
    auto* timer = new TimerEntry{target,    key, std::move(cb), std::max(0.0f, interval), times, std::max(0.0f, delay),
                                 delay > 0, 0,   paused};
    ti.timers.push_back(timer);
    m_timers.push_back(timer);
}

void Scheduler::unschedule(const void* target, const std::string& key)
{
    TargetInfo* ti = info(target);
    if (!ti)
        return;
    auto it = std::find_if(ti->timers.begin(), ti->timers.end(), [&](const TimerEntry* t) { return t->key == key; });
    if (it == ti->timers.end())
        return;
    (*it)->dead = true;
    ti->timers.erase(it);
    noteDead(1);
    dropTargetIfEmpty(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const
{
    const TargetInfo* ti = info(target);
    if (!ti)
        return false;
    return std::any_of(ti->timers.begin(), ti->timers.end(), [&](const TimerEntry* t) { return t->key == key; });
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    TargetInfo* ti = info(target);
    if (!ti)
        return;
    size_t dead = ti->timers.size();
    if (ti->update) {
        ti->update->dead = true;
        ti->update = nullptr;
        ++dead;
    }
    for (TimerEntry* t : ti->timers)
        t->dead = true;
    ti->timers.clear();
    m_targets.erase(target);
    noteDead(dead);
}

void Scheduler::removeTarget(const void* target) { unscheduleAllForTarget(target); }

void Scheduler::pauseTarget(const void* target)
{
    // Nothing scheduled: nothing to record. A later schedule is told whether
    // its target runs, so no entry is kept for idle targets.
    TargetInfo* ti = info(target);
    if (!ti)
        return;
    ti->paused = true;
    if (ti->update)
        ti->update->paused = true;
    for (TimerEntry* t : ti->timers)
        t->paused = true;
}

void Scheduler::resumeTarget(const void* target)
{
    TargetInfo* ti = info(target);
    if (!ti)
        return;
    ti->paused = false;
    if (ti->update)
        ti->update->paused = false;
    for (TimerEntry* t : ti->timers)
        t->paused = false;
    dropTargetIfEmpty(target);
}

bool Scheduler::isTargetPaused(const void* target) const
{
    const TargetInfo* ti = info(target);
    return ti && ti->paused;
}

size_t Scheduler::updateCount() const
{
    size_t n = 0;
    for (const UpdateEntry* e : m_updates)
        n += e->dead ? 0 : 1;
    return n + m_newUpdates.size();
}

void Scheduler::runTimer(TimerEntry& timer, float dt)
{
    timer.elapsed += dt;
    const float due = timer.waitingDelay ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeEpsilon < due)
        return;
    const float elapsed = timer.elapsed;
    timer.elapsed -= due;
    // A remainder within the tolerance is rounding, not time: keeping it
    // would drift a k-frame interval by a frame over a few hundred calls.
    if (timer.elapsed < kTimeEpsilon || timer.elapsed >= timer.interval)
        timer.elapsed = 0; // nor let a backlog build up behind a short interval
    timer.waitingDelay = false;
    if (timer.remaining != kRepeatForever)
        --timer.remaining;
    if (timer.remaining == 0)
        unschedule(timer.target, timer.key);
    // Called in place: during a tick an entry that is unscheduled or replaced
    // (even by its own callback) is only marked dead, never freed.
    timer.callback(elapsed);
}

void Scheduler::update(float dt)
{
    m_inTick = true;
    ++m_ticks;
    // Timers scheduled by this tick's updates wait for the next tick too.
    const size_t timerCountAtStart = m_timers.size();
    const size_t updateCountAtStart = m_updates.size();
    for (size_t i = 0; i < updateCountAtStart; ++i) {
        UpdateEntry* e = m_updates[i];
        if (e->dead || e->paused)
            continue;
        if (e->thunk)
            e->thunk(const_cast<void*>(e->target), dt);
        else
            e->callback(dt);
    }
    for (size_t i = 0; i < timerCountAtStart; ++i) {
        TimerEntry* t = m_timers[i];
        if (!t->dead && !t->paused)
            runTimer(*t, dt);
    }
    m_inTick = false;
    removeDead();
    for (UpdateEntry* e : m_newUpdates) {
        if (e->dead)
            freeUpdate(e);
        else
            insertUpdate(e);
    }
    m_newUpdates.clear();
}

void Scheduler::removeDead()
{
    if (!m_hasDead)
        return;
    m_hasDead = false;
    m_deadCount = 0;
    auto deadUpdate = [this](UpdateEntry* e) {
        if (!e->dead)
            return false;
        freeUpdate(e);
        return true;
    };
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), deadUpdate), m_updates.end());
    auto deadTimer = [](TimerEntry* t) {
        if (!t->dead)
            return false;
        delete t;
        return true;
    };
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), deadTimer), m_timers.end());
}

} // namespace vx
