#pragma once
// Callbacks as a target object plus a member function that takes the sender,
// the way menu buttons name their handlers. Call through invoke(): a null
// target or selector does nothing.
#include "engine/base/Ref.hpp"

namespace vx {

using ObjectSelector = void (Ref::*)(Ref* sender);

template <class T>
ObjectSelector objectSelector(void (T::*method)(Ref*))
{
    return static_cast<ObjectSelector>(method);
}

inline void invoke(Ref* target, ObjectSelector selector, Ref* sender)
{
    if (target && selector)
        (target->*selector)(sender);
}

} // namespace vx
