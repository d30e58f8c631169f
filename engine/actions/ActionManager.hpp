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

private:
    void compact();

    std::vector<Node*> m_targets; // weak; a node removes itself when destroyed
    bool m_inTick = false;
    bool m_needsCompact = false;
};

} // namespace vx
