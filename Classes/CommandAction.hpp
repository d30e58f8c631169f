#pragma once
// A running event command: moves one property of its owner (a bullet or an
// emitter) linearly from its value at the start to a target over the
// command's duration. Driven by the owner's per-frame update, not by the
// engine's action manager. Bullets keep the same state as values
// (CommandProgress); emitters keep actions.
//
// Ownership: the emitter's command list retains the action; the action's
// bind object is a weak back-pointer to that owner, cleared when the owner
// drops it. Finished actions go back to a free list (obtain / recycle), so
// firing events during play allocates nothing once the list is warm.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BulletEventCommand.hpp"
#include "EmitterEventCommand.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class Bullet;
class BulletEmitter;

// One running command as a plain value: the start, the change and the clock.
// An action keeps one for its owner; a bullet keeps them in a list of its
// own, next to its other state, without an object per command.
class CommandProgress {
public:
    // Starts the command on the owner: start value, target and delta.
    template <class Owner, class Command>
    void start(const Owner& owner, const Command& command);
    // Advances by dt and applies the progress.
    template <class Owner>
    void step(Owner& owner, float dt);
    // Applies the progress t in [0, 1].
    template <class Owner>
    void apply(Owner& owner, float t) const;
    bool isDone() const { return m_duration <= m_elapsed; }

    int getExcuteType() const { return m_excuteType; }
    void setExcuteType(int type) { m_excuteType = type; }
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    float getElapsed() const { return m_elapsed; }
    float getStartValue() const { return m_startValue; }
    float getDelta() const { return m_delta; }
    int getDataType() const { return m_dataType; }

    // The command's fields without an owner to read a start value from.
    template <class Command>
    void startUnbound(const Command& command);

private:
    static constexpr int kOperatorMinus = 0;
    static constexpr int kOperatorPlus = 1;
    static float targetOf(int op, float start, float value)
    {
        if (op == kOperatorMinus)
            return start - value;
        if (op == kOperatorPlus)
            return start + value;
        return value;
    }

    int m_excuteType = 0;
    float m_duration = 0;
    float m_elapsed = 0;
    float m_startValue = 0;
    float m_delta = 0;
    int m_dataType = 0;
};

// A bullet's running commands, in the order they started: up to kInline in
// place (inside the bullet, so stepping them reads its own lines), or all of
// them in room given to the list (useRoom: a block sized for what the
// bullet's events can run at once). Never allocates.
class CommandList {
public:
    // A ring that slows, then turns and speeds up, runs three at once.
    static constexpr size_t kInline = 3;

    CommandList() = default;
    // It points into itself.
    CommandList(const CommandList&) = delete;
    CommandList& operator=(const CommandList&) = delete;

    bool empty() const { return m_count == 0; }
    size_t size() const { return m_count; }
    size_t capacity() const { return m_capacity; }
    CommandProgress& operator[](size_t i) { return m_items[i]; }
    const CommandProgress& operator[](size_t i) const { return m_items[i]; }
    // A new command at the end, or null when the room is full.
    CommandProgress* emplace_back()
    {
        if (m_count == m_capacity)
            return nullptr;
        CommandProgress* added = &m_items[m_count++];
        *added = CommandProgress();
        return added;
    }
    // Removes the i-th, keeping the order of the rest.
    void erase(size_t i)
    {
        for (size_t j = i; j + 1 < m_count; ++j)
            m_items[j] = m_items[j + 1];
        --m_count;
    }
    void clear() { m_count = 0; }
    // Room for `capacity` commands at `room` (which must outlive its use
    // here), or the inline room when null; the list must be empty.
    void useRoom(CommandProgress* room, size_t capacity)
    {
        m_count = 0;
        m_items = room ? room : m_inline;
        m_capacity = room ? static_cast<uint32_t>(capacity) : static_cast<uint32_t>(kInline);
    }

private:
    uint32_t m_count = 0;
    uint32_t m_capacity = kInline;
    CommandProgress* m_items = m_inline;
    CommandProgress m_inline[kInline];
};

template <class Command>
void CommandProgress::startUnbound(const Command& command)
{
    m_duration = command.getDuration();
    m_excuteType = command.getMethodType();
    m_dataType = command.getDataType();
    m_elapsed = 0;
    m_startValue = 0;
    m_delta = 0;
}

template <class Owner, class Command>
void CommandProgress::start(const Owner& owner, const Command& command)
{
    startUnbound(command);
    m_startValue = owner.getValue(m_dataType);
    const float value = owner.parseValue(command.getValueType(), command.getValue());
    m_delta = targetOf(command.getOperator(), m_startValue, value) - m_startValue;
}

template <class Owner>
void CommandProgress::step(Owner& owner, float dt)
{
    m_elapsed += dt;
    float t = m_elapsed / m_duration;
    if (t > 1)
        t = 1;
    apply(owner, t);
}

template <class Owner>
void CommandProgress::apply(Owner& owner, float t) const
{
    if (!(t >= 0 && t <= 1))
        VX_ASSERT(false, "error!");
    owner.setValue(m_dataType, m_startValue + t * m_delta);
}

template <class Owner, class Command>
class CommandActionBase : public vx::Ref {
public:
    bool init() { return true; }
    // Starts the command on the owner: start value, target and delta.
    void initWithTarget(Owner* owner, Command* command);
    // Advances by dt and applies the progress.
    void update(float dt);
    bool isDone() const { return m_progress.isDone(); }
    // Applies the progress t in [0, 1].
    void updateAction(float t);

    Owner* getBindObject() const { return m_bindObject; }
    void setBindObject(Owner* owner) { m_bindObject = owner; }
    int getExcuteType() const { return m_progress.getExcuteType(); }
    void setExcuteType(int type) { m_progress.setExcuteType(type); }
    float getDuration() const { return m_progress.getDuration(); }
    void setDuration(float duration) { m_progress.setDuration(duration); }
    float getElapsed() const { return m_progress.getElapsed(); }
    float getStartValue() const { return m_progress.getStartValue(); }
    float getDelta() const { return m_progress.getDelta(); }
    int getDataType() const { return m_progress.getDataType(); }

protected:
    void clearState();

    Owner* m_bindObject = nullptr; // weak, see above
    CommandProgress m_progress;
};

class BulletCommandAction : public CommandActionBase<Bullet, BulletEventCommand> {
public:
    static BulletCommandAction* create();
    static vx::RefPtr<BulletCommandAction> obtain();
    static void recycle(BulletCommandAction* action);
    static void purgeFreeList();
    static size_t freeListSize();
};

class EmitterCommandAction : public CommandActionBase<BulletEmitter, EmitterEventCommand> {
public:
    static EmitterCommandAction* create();
    static vx::RefPtr<EmitterCommandAction> obtain();
    static void recycle(EmitterCommandAction* action);
    static void purgeFreeList();
    static size_t freeListSize();
};
