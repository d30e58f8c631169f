#pragma once
// Per-frame updates and interval callbacks, keyed by target.
//
// Order is deterministic: updates run by priority (lower first), then in the
// order they were scheduled; interval callbacks run in the order they were
// scheduled. Scheduling or unscheduling from inside a callback is safe: a new
// update entry joins at the end of the tick, a removed one is skipped at once.
//
// Interval semantics: each tick adds dt to the callback's elapsed time; when
// it reaches the interval (or the initial delay, for the first call), the
// callback runs with the elapsed time and the interval is subtracted, so
// fractions carry over. At most one call per tick. Interval 0 runs every tick.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vx {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // A plain function called with the target: the cheap per-frame dispatch
    // for the many small objects that update every frame.
    using Thunk = void (*)(void* target, float dt);
    static constexpr int kPrioritySystem = INT_MIN;
    static constexpr unsigned kRepeatForever = UINT_MAX;

    // The process-wide scheduler the director ticks.
    static Scheduler& shared();

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // One per-frame update per target; scheduling again replaces it.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback cb);
    // The same, calling thunk(target, dt) each frame (same order and rules).
    void scheduleUpdate(void* target, int priority, bool paused, Thunk thunk);
    void unscheduleUpdate(const void* target);

    // Interval callback under a key; scheduling the same key again replaces
    // its callback and timing. `times` is the number of calls (kRepeatForever
    // for no end); `delay` is the wait before the first call (0: one interval).
    void schedule(const void* target, const std::string& key, Callback cb, float interval, unsigned times, float delay,
                  bool paused);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    void unscheduleAllForTarget(const void* target);
    // Called when the target is destroyed.
    void removeTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);
    // True while update() runs; ticks counts the calls of update() begun.
    bool inTick() const { return m_inTick; }
    unsigned long ticks() const { return m_ticks; }

    size_t updateCount() const;

private:
    // What the tick reads comes first; an entry is one cache line, and
    // entries come from chunks in the order they are made, so the tick
    // over thousands of them streams through memory.
    struct alignas(64) UpdateEntry {
        const void* target;
        Thunk thunk = nullptr; // when set, called instead of the callback
        bool paused;
        bool dead = false;
        int priority;
        unsigned long order;
        Callback callback;
    };
    struct TimerEntry {
        const void* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned remaining;
        float delay;
        bool waitingDelay;
        float elapsed = 0;
        bool paused;
        bool dead = false;
    };
    struct TargetInfo {
        UpdateEntry* update = nullptr;
        std::vector<TimerEntry*> timers;
        bool paused = false;
    };

    UpdateEntry* makeUpdate(UpdateEntry&& value);
    void freeUpdate(UpdateEntry* entry);
    void addUpdate(UpdateEntry* entry);
    void insertUpdate(UpdateEntry* entry);
    void runTimer(TimerEntry& timer, float dt);
    void removeDead();
    TargetInfo& targetInfo(const void* target, bool paused);
    void noteDead(size_t count);
    TargetInfo* info(const void* target);
    const TargetInfo* info(const void* target) const;
    void dropTargetIfEmpty(const void* target);

    static constexpr size_t kUpdateChunk = 256;
    std::vector<std::unique_ptr<UpdateEntry[]>> m_updateChunks;
    size_t m_updateChunkUsed = kUpdateChunk; // slots taken in the last chunk
    std::vector<UpdateEntry*> m_freeUpdates;
    std::vector<UpdateEntry*> m_updates;                   // sorted by (priority, order)
    std::vector<UpdateEntry*> m_newUpdates;                // scheduled during a tick
    std::vector<TimerEntry*> m_timers;                     // in scheduling order
    std::unordered_map<const void*, TargetInfo> m_targets; // lookup only, never iterated
    unsigned long m_nextOrder = 0;
    unsigned long m_ticks = 0;
    bool m_inTick = false;
    bool m_hasDead = false;
    size_t m_deadCount = 0;
};

} // namespace vx
