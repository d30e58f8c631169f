#pragma once
// The actions live in engine/scene/ beside the node they run on (a node
// owns its running actions, an action moves its node). This name stays
// for the bullet sources until they move to engine/scene/Action.hpp.
#include "engine/scene/Action.hpp"
