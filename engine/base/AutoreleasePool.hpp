#pragma once
// The pool that create() factories hand their objects to. The director drains
// it once per frame, after drawing, so an object nobody retained during the
// frame is freed then.
#include <cstddef>
#include <vector>

namespace vx {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void addObject(Ref* obj);
    // Releases every pooled object once. Objects autoreleased while draining
    // (by destructors) are released in the same call.
    void drain();
    bool contains(const Ref* obj) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_draining;
};

} // namespace vx
