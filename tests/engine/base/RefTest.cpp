/*
 * Checks who keeps a reference-counted object alive and when it is freed. A probe adds one to a
 * counter in the test when it is destroyed, so each test can compare that counter before and after
 * a pool drain or a handle's end. A new object starts with one reference, which the pool gives up
 * when drained; the tests drain explicitly so that only their handles are left as owners.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Node.hpp"

namespace {

class Probe : public vx::Ref {
public:
    static Probe* create(bool ok, int* destroyed) { return vx::createAutoreleased<Probe>(ok, destroyed); }
    bool init(bool ok, int* destroyed)
    {
        // Stored before the result is returned, so that even a probe whose init fails reports its
        // destruction.
        m_destroyed = destroyed;
        return ok;
    }
    ~Probe() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }

private:
    int* m_destroyed = nullptr;
};

TEST(Ref, CreateIsAutoreleasedAndFreedAtDrain)
{
    int destroyed = 0;
    Probe* p = Probe::create(true, &destroyed);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_TRUE(vx::AutoreleasePool::current().contains(p));
    vx::AutoreleasePool::current().drain();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, FailedInitGivesNullAndFreesAtOnce)
{
    int destroyed = 0;
    EXPECT_EQ(Probe::create(false, &destroyed), nullptr);
    // Freed without a drain: a failed object never gets into the pool.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(vx::AutoreleasePool::current().size(), 0u);
}

TEST(RefPtr, RetainsOnCopyAndAssignmentReleasesOnDestruction)
{
    int destroyed = 0;
    {
        // The pool and the handle both hold the probe here. The drain takes the pool's share and
        // leaves a count of 1.
        vx::RefPtr<Probe> a = Probe::create(true, &destroyed);
        vx::AutoreleasePool::current().drain();
        EXPECT_EQ(destroyed, 0) << "the handle keeps it alive past the drain";
        EXPECT_EQ(a->getReferenceCount(), 1u);
        vx::RefPtr<Probe> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        vx::RefPtr<Probe> c;
        c = b;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        vx::RefPtr<Probe>& same = c;
        c = same; // self-assignment keeps the object
        EXPECT_EQ(a->getReferenceCount(), 3u);
        // A move hands the reference over: the count stays at 3 and `b` is left empty.
        vx::RefPtr<Probe> moved = std::move(b);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_FALSE(b);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RefPtr, ReassigningTheLastReferenceToItselfDoesNotFree)
{
    int destroyed = 0;
    vx::RefPtr<Probe> a = Probe::create(true, &destroyed);
    vx::AutoreleasePool::current().drain();
    Probe* raw = a.get();
    // The handle holds the only reference. Releasing the old pointer before retaining the new one
    // would free the object it is about to keep.
    a = raw;
    EXPECT_EQ(destroyed, 0);
    a.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(AutoreleasePool, ObjectsAutoreleasedWhileDrainingAreReleasedToo)
{
    int destroyed = 0;
    {
        vx::RefPtr<vx::Node> parent = vx::Node::create();
        // Once the pool is drained, the parent's list of children is the only owner of this child.
        parent->addChild(vx::Node::create());
        vx::AutoreleasePool::current().drain();
        EXPECT_EQ(parent->getChildrenCount(), 1u);
    }
    Probe::create(true, &destroyed);
    vx::AutoreleasePool::current().drain();
    EXPECT_EQ(vx::AutoreleasePool::current().size(), 0u);
    EXPECT_EQ(destroyed, 1);
}

} // namespace
