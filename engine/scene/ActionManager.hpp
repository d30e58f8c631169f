#pragma once
// Steps every running action once per frame. Targets are visited in the order
// they first received an action (deterministic); each target's actions in the
// order they were run. The director ticks it before any node update.
#include <cstddef>
#include <vector>

namespace vx {

class Node;

class ActionManager {
public:
    static ActionManager& shared();

    void update(float dt);

    // Node bookkeeping; only Node calls these.
    void addTarget(Node* target);
    void removeTarget(Node* target);

    size_t targetCount() const;
    // The first tick an action run now may step in: an action run during a
    // tick (from a callback) waits for the next frame, wherever its target
    // stands in the order.
    unsigned long firstTickForNewAction() const { return m_inTick ? m_tick + 1 : 0; }

private:
    void compact();
    void dropSlot(size_t slot);

    std::vector<Node*> m_targets; // weak; a node removes itself when destroyed
    size_t m_holes = 0;           // null slots waiting for compact()
    unsigned long m_tick = 0;
    bool m_inTick = false;
};

} // namespace vx
