#pragma once

// A motion path: its name (the Node name), its start point (the Node position,
// device points) and its TraceNode children in flying order. Owned by its
// TraceGroup.

#include <string>

#include "TraceNode.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Node.hpp"

class Trace : public vx::Node {
public:
    static Trace* create();
    bool init() override;

    Trace() = default;

protected:
    ~Trace() override = default;

private:
};
