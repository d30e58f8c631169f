#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/base/Log.hpp"
#include "engine/scene/Action.hpp"
#include "engine/scene/ActionManager.hpp"
#include "engine/scheduler/Scheduler.hpp"

namespace vx {

namespace {
unsigned long g_nextArrival = 1;
constexpr size_t kNoSlot = static_cast<size_t>(-1);
// How far an insertion looks on each side for an empty slot to fill.
constexpr size_t kHoleReach = 64;

uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }
} // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::Node() = default;

Node::~Node()
{
    // Children outlive us only if someone else holds them: cut their link back.
    for (auto& child : m_children)
        if (child) {
            child->m_drawCached = false; // what we kept goes with us
            child->m_parent = nullptr;
            child->noteTransformChange();
            child->parentChanged();
        }
    m_actions.clear();
    ActionManager::shared().removeTarget(this);
    if (m_usesScheduler)
        Scheduler::shared().removeTarget(this);
}

// ---- hierarchy ----------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag)
{
    VX_ASSERT(child != nullptr, "Argument must be non-nil");
    if (!child)
        return;
    VX_ASSERT(child->m_parent == nullptr, "child already added. It can't be added again");
    if (child->m_parent)
        return;
    child->m_tag = tag;
    insertChild(child, zOrder);
    child->m_parent = this;
    child->noteTransformChange(); // a new chain of ancestors
    child->parentChanged();
    startStamping();
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::white());
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder)
{
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = g_nextArrival++;
    m_leaf = false;
    dropDrawCache(); // drawn with its children now
    // Kept sorted on insertion: (z, arrival) and arrival only grows, so the
    // place is after every child with z <= zOrder. The last slot is never
    // empty, so the common case (z at least the last child's) appends.
    if (m_children.empty() || m_children.back()->m_zOrder <= zOrder) {
        child->m_slotInParent = static_cast<uint32_t>(m_children.size());
        m_children.emplace_back(child);
        return;
    }
    const size_t at = insertionSlot(zOrder);
    if (m_childHoles != 0 && fillNearestHole(child, at))
        return;
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(at), RefPtr<Node>(child));
    for (size_t i = at + 1; i < m_children.size(); ++i)
        if (Node* moved = m_children[i].get()) {
            moved->dropDrawCache();
            moved->m_slotInParent = static_cast<uint32_t>(i);
        }
    child->m_slotInParent = static_cast<uint32_t>(at);
}

size_t Node::insertionSlot(int zOrder) const
{
    // A binary search over slots that may be empty: a probe that meets one
    // looks right for the next child. The answer is a slot before which the
    // new child keeps the order: after every child of z <= zOrder, before
    // every other one.
    size_t lo = 0, hi = m_children.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        size_t probe = mid;
        while (probe < hi && !m_children[probe])
            ++probe;
        if (probe == hi)
            hi = mid; // [mid, hi) is empty: mid is as good a place as hi
        else if (m_children[probe]->m_zOrder <= zOrder)
            lo = probe + 1;
        else
            hi = probe;
    }
    return lo;
}

bool Node::fillNearestHole(Node* child, size_t at)
{
    // Children between the hole and `at` move one slot towards it, so an
    // insertion among many children (a fighter's shots going in below the
    // enemies' bullets) moves a few of them rather than every later one.
    const size_t hole = nearestHole(at);
    if (hole == kNoSlot)
        return false;
    if (hole < at) {
        for (size_t i = hole; i + 1 < at; ++i)
            moveSlot(i + 1, i);
        placeInHole(child, at - 1);
    } else {
        for (size_t i = hole; i > at; --i)
            moveSlot(i - 1, i);
        placeInHole(child, at);
    }
    return true;
}

size_t Node::nearestHole(size_t at) const
{
    // The nearer side first, the left one on a tie; none beyond kHoleReach.
    const size_t count = m_children.size();
    for (size_t d = 0; d < std::min(count, kHoleReach); ++d) {
        if (d < at && !m_children[at - 1 - d])
            return at - 1 - d;
        if (at + d < count && !m_children[at + d])
            return at + d;
    }
    return kNoSlot;
}

void Node::moveSlot(size_t from, size_t to)
{
    m_children[from]->dropDrawCache();
    m_children[to] = std::move(m_children[from]);
    m_children[to]->m_slotInParent = static_cast<uint32_t>(to);
}

void Node::placeInHole(Node* child, size_t slot)
{
    m_children[slot] = child;
    child->m_slotInParent = static_cast<uint32_t>(slot);
    --m_childHoles;
}

size_t Node::slotOf(const Node* child) const
{
    const size_t hint = child->m_slotInParent;
    if (hint < m_children.size() && m_children[hint].get() == child)
        return hint;
    ++s_slotSearches;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return i;
    return kNoSlot;
}

void Node::compactChildren() const
{
    size_t out = 0;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i])
            continue;
        if (out != i) {
            m_children[i]->dropDrawCache();
            m_children[out] = std::move(m_children[i]);
            m_children[out]->m_slotInParent = static_cast<uint32_t>(out);
        }
        ++out;
    }
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(out), m_children.end());
    m_childHoles = 0;
    m_leaf = m_children.empty();
}

void Node::detachChild(size_t index, bool cleanup)
{
    RefPtr<Node> child = m_children[index]; // keep it alive through its exit
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->dropDrawCache();
    child->m_parent = nullptr;
    child->noteTransformChange();
    child->parentChanged();
    // Callbacks above may have reordered the children: find it again.
    const size_t slot = slotOf(child.get());
    if (slot == kNoSlot)
        return;
    if (slot + 1 < m_children.size()) {
        m_children[slot] = nullptr;
        ++m_childHoles;
        if (m_childHoles * 2 > m_children.size())
            compactChildren();
        return;
    }
    // The last slot: drop it and the empty slots before it.
    m_children.pop_back();
    while (!m_children.empty() && !m_children.back()) {
        m_children.pop_back();
        --m_childHoles;
    }
    m_leaf = m_children.empty();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->m_parent != this)
        return;
    const size_t slot = slotOf(child);
    if (slot == kNoSlot)
        return;
    detachChild(slot, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    VX_ASSERT(tag != kInvalidTag, "Invalid tag");
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    while (!m_children.empty())
        detachChild(m_children.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder)
{
    if (!child)
        return;
    if (m_childHoles != 0)
        compactChildren();
    auto it =
        std::find_if(m_children.begin(), m_children.end(), [child](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == m_children.end())
        return;
    RefPtr<Node> keep = *it;
    const auto at = static_cast<size_t>(it - m_children.begin());
    child->dropDrawCache();
    m_children.erase(it);
    for (size_t i = at; i < m_children.size(); ++i) {
        m_children[i]->dropDrawCache();
        m_children[i]->m_slotInParent = static_cast<uint32_t>(i);
    }
    insertChild(child, zOrder);
}

void Node::setZOrder(int z)
{
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_zOrder = z;
}

Node* Node::getChildByTag(int tag) const
{
    for (const auto& c : getChildren())
        if (c->m_tag == tag)
            return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (const auto& c : getChildren())
        if (c->getName() == name)
            return c.get();
    return nullptr;
}

// ---- geometry -----------------------------------------------------------------

Node::Extras& Node::extras() const
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

const std::string& Node::getName() const
{
    static const std::string unnamed;
    return m_extras ? m_extras->name : unnamed;
}

void Node::setName(const std::string& name)
{
    if (name.empty() && !m_extras)
        return;
    extras().name = name;
}

void Node::setUserObject(Ref* obj)
{
    if (!obj && !m_extras)
        return;
    extras().userObject = obj;
}

void Node::setAnchorPoint(Point anchor)
{
    m_anchorPoint = anchor;
    m_anchorInPoints = {m_contentSize.width * anchor.x, m_contentSize.height * anchor.y};
    markGeometryDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    m_ignoreAnchor = ignore;
    markGeometryDirty();
}

void Node::setContentSize(Size size)
{
    m_contentSize = size;
    m_anchorInPoints = {size.width * m_anchorPoint.x, size.height * m_anchorPoint.y};
    markGeometryDirty();
}

void Node::setScaleX(float s)
{
    m_scaleX = s;
    markShapeDirty();
}

void Node::setScaleY(float s)
{
    m_scaleY = s;
    markShapeDirty();
}

void Node::setRotation(float degrees)
{
    // Bullets that face their heading set it every frame, mostly unchanged:
    // their shape and what drawing keeps of it stay good.
    if (degrees == m_rotation)
        return;
    m_rotation = degrees;
    markShapeDirty();
}

void Node::setSkewX(float degrees)
{
    if (degrees != 0 || m_extras)
        extras().skewX = degrees;
    markShapeDirty();
}

void Node::setSkewY(float degrees)
{
    if (degrees != 0 || m_extras)
        extras().skewY = degrees;
    markShapeDirty();
}

void Node::updateShape() const
{
    const float rad = degreesToRadians(m_rotation);
    const float c = std::cos(rad), s = std::sin(rad);
    // Scale, then skew, then rotate clockwise, about the anchor point.
    AffineTransform t{c * m_scaleX, -s * m_scaleX, s * m_scaleY, c * m_scaleY, 0, 0};
    if (const float skewX = getSkewX(), skewY = getSkewY(); skewX != 0 || skewY != 0) {
        const AffineTransform scale{m_scaleX, 0, 0, m_scaleY, 0, 0};
        const AffineTransform skew{1, std::tan(degreesToRadians(skewY)), std::tan(degreesToRadians(skewX)), 1, 0, 0};
        const AffineTransform rotate{c, -s, s, c, 0, 0};
        t = scale.concat(skew).concat(rotate);
    }
    m_shapeA = t.a;
    m_shapeB = t.b;
    m_shapeC = t.c;
    m_shapeD = t.d;
    m_shapeDirty = false;
}

uint64_t Node::s_lastStamp = 0;
uint64_t Node::s_watchedChanges = 0;
uint64_t Node::s_slotSearches = 0;

void Node::bindPosition(Point* record)
{
    if (record == m_positionAt)
        return;
    const Point now = getPosition();
    dropDrawCache(); // a parent that keeps it reads the position where it was
    m_positionAt = record;
    setPosition(now); // into the record, or back into the node
}

void Node::watchTransform() const
{
    // The whole chain each time: a watched node may have moved under a new parent.
    for (const Node* n = this; n; n = n->m_parent) {
        VX_ASSERT(!n->m_positionAt, "a bound position cannot be watched");
        n->startStamping();
        n->m_watched = true;
    }
}

void Node::forgetDrawCache() const
{
    m_drawCached = false;
    if (m_parent)
        m_parent->dropChildDrawing(m_slotInParent);
}

void Node::startStamping() const
{
    if (m_stamped)
        return;
    m_stamped = true;
    m_transformStamp = ++s_lastStamp;
}

uint64_t Node::chainStamp() const
{
    uint64_t stamp = 0;
    for (const Node* p = this; p; p = p->m_parent) {
        if (p->m_positionAt)
            return 0; // moves unstamped: nothing cached below it holds
        stamp = std::max(stamp, p->m_transformStamp);
    }
    return stamp;
}

const Node::WorldCache& Node::worldCache() const
{
    std::unique_ptr<WorldCache>& kept = extras().worldCache;
    if (!kept)
        kept = std::make_unique<WorldCache>();
    WorldCache& cache = *kept;
    // Nothing stamped has changed anywhere since the cache was last found
    // good: it still is. (Every ancestor has a child, so it is stamped.)
    if (cache.stamp != 0 && cache.checkedAt == s_lastStamp)
        return cache;
    startStamping();
    const uint64_t stamp = chainStamp();
    if (stamp == 0 || stamp != cache.stamp) {
        AffineTransform t = nodeToParentTransform();
        for (const Node* p = m_parent; p; p = p->m_parent)
            t = t.concat(p->nodeToParentTransform());
        cache.world = t;
        cache.stamp = stamp;
        cache.inverseValid = false;
    }
    cache.checkedAt = s_lastStamp;
    return cache;
}

AffineTransform Node::nodeToWorldTransform() const { return worldCache().world; }

AffineTransform Node::worldToNodeTransform() const
{
    const WorldCache& cache = worldCache();
    if (!cache.inverseValid) {
        m_extras->worldCache->inverse = cache.world.inverse();
        m_extras->worldCache->inverseValid = true;
    }
    return cache.inverse;
}

Rect Node::getBoundingBox() const
{
    return nodeToParentTransform().applyToRect({0, 0, m_contentSize.width, m_contentSize.height});
}

Point Node::convertToNodeSpace(Point world) const { return worldToNodeTransform().apply(world); }

Point Node::convertToWorldSpace(Point local) const { return nodeToWorldTransform().apply(local); }

Point Node::convertToNodeSpaceAR(Point world) const { return convertToNodeSpace(world) - m_anchorInPoints; }

Point Node::convertToWorldSpaceAR(Point local) const { return convertToWorldSpace(local + m_anchorInPoints); }

// ---- colour -------------------------------------------------------------------

void Node::setColor(Color3B color)
{
    m_realColor = color;
    const Color3B parent = (m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : Color3B::white();
    updateDisplayedColor(parent);
}

void Node::setOpacity(uint8_t opacity)
{
    m_realOpacity = opacity;
    const uint8_t parent = (m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : 255;
    updateDisplayedOpacity(parent);
}

void Node::updateDisplayedColor(Color3B parentColor)
{
    dropDrawCache();
    m_displayedColor = {mul8(m_realColor.r, parentColor.r), mul8(m_realColor.g, parentColor.g),
                        mul8(m_realColor.b, parentColor.b)};
    if (!m_cascadeColor)
        return;
    for (auto& c : getChildren())
        c->updateDisplayedColor(m_displayedColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    dropDrawCache();
    m_displayedOpacity = mul8(m_realOpacity, parentOpacity);
    if (!m_cascadeOpacity)
        return;
    for (auto& c : getChildren())
        c->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool on)
{
    m_cascadeColor = on;
    for (auto& c : getChildren())
        c->updateDisplayedColor(on ? m_displayedColor : Color3B::white());
}

void Node::setCascadeOpacityEnabled(bool on)
{
    m_cascadeOpacity = on;
    for (auto& c : getChildren())
        c->updateDisplayedOpacity(on ? m_displayedOpacity : 255);
}

// ---- lifecycle ----------------------------------------------------------------

namespace {
// Lifecycle callbacks may add or remove children; walk a snapshot. One
// buffer per nesting level, kept between walks, so entering and leaving
// allocates nothing once warm (a deque: growing it keeps the outer levels'
// buffers in place).
std::deque<std::vector<RefPtr<Node>>> g_snapshots;
size_t g_snapshotDepth = 0;

template <class Fn>
void forEachChildSnapshot(const std::vector<RefPtr<Node>>& children, Fn fn)
{
    if (children.empty())
        return;
    if (g_snapshots.size() <= g_snapshotDepth)
        g_snapshots.emplace_back();
    std::vector<RefPtr<Node>>& snapshot = g_snapshots[g_snapshotDepth++];
    snapshot.assign(children.begin(), children.end());
    for (size_t i = 0; i < snapshot.size(); ++i)
        fn(snapshot[i].get());
    --g_snapshotDepth;
    snapshot.clear();
}
} // namespace

void Node::onEnter()
{
    m_running = true;
    resumeSchedulerAndActions();
    forEachChildSnapshot(getChildren(), [](Node* c) { c->onEnter(); });
}

void Node::onEnterTransitionDidFinish()
{
    forEachChildSnapshot(getChildren(), [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart()
{
    forEachChildSnapshot(getChildren(), [](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit()
{
    pauseSchedulerAndActions();
    m_running = false;
    forEachChildSnapshot(getChildren(), [](Node* c) { c->onExit(); });
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    forEachChildSnapshot(getChildren(), [](Node* c) { c->cleanup(); });
}

// ---- actions ------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    VX_ASSERT(action != nullptr, "Argument must be non-nil");
    if (!action)
        return nullptr;
    ActionManager::shared().addTarget(this);
    action->setFirstTick(ActionManager::shared().firstTickForNewAction());
    m_actions.emplace_back(action);
    action->startWithTarget(this);
    return action;
}

void Node::stopAllActions()
{
    // Stop a copy: stop() may run code that touches this node's actions.
    for (size_t i = 0; i < m_actions.size(); ++i) {
        RefPtr<Action> a = m_actions[i];
        if (!a)
            continue;
        m_actions[i] = nullptr;
        a->stop();
    }
    // Empty slots are otherwise dropped by the action manager's next pass
    // over a running node; a stopped node (a pooled one) would pile them up.
    if (std::all_of(m_actions.begin(), m_actions.end(), [](const RefPtr<Action>& a) { return !a; }))
        m_actions.clear();
}

void Node::stopAction(Action* action)
{
    for (auto& slot : m_actions) {
        if (slot.get() == action) {
            RefPtr<Action> a = slot;
            slot = nullptr;
            a->stop();
            return;
        }
    }
}

void Node::stopActionByTag(int tag)
{
    VX_ASSERT(tag != Action::kInvalidTag, "Invalid tag");
    for (auto& slot : m_actions) {
        if (slot && slot->getTag() == tag) {
            RefPtr<Action> a = slot;
            slot = nullptr;
            a->stop();
            return;
        }
    }
}

Action* Node::getActionByTag(int tag) const
{
    for (const auto& a : m_actions)
        if (a && a->getTag() == tag)
            return a.get();
    return nullptr;
}

unsigned Node::numberOfRunningActions() const
{
    return static_cast<unsigned>(
        std::count_if(m_actions.begin(), m_actions.end(), [](const RefPtr<Action>& a) { return a != nullptr; }));
}

// ---- scheduling ---------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority)
{
    m_usesScheduler = true;
    // Held for the call: an update may remove the node from its last owner.
    Scheduler::shared().scheduleUpdate(static_cast<void*>(this), priority, !m_running, [](void* target, float dt) {
        Node* node = static_cast<Node*>(target);
        const RefPtr<Node> keep(node);
        node->update(dt);
    });
}

void Node::unscheduleUpdate() { Scheduler::shared().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, unsigned times, float delay)
{
    m_usesScheduler = true;
    Scheduler::shared().schedule(
        this, key,
        [this, fn = std::move(fn)](float dt) {
            const RefPtr<Node> keep(this);
            fn(dt);
        },
        interval, times, delay, !m_running);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay)
{
    schedule(key, std::move(fn), 0, 1, delay);
}

void Node::unschedule(const std::string& key) { Scheduler::shared().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return Scheduler::shared().isScheduled(this, key); }

void Node::unscheduleAllSelectors() { Scheduler::shared().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions()
{
    if (m_usesScheduler)
        Scheduler::shared().pauseTarget(this);
    m_actionsPaused = true;
}

void Node::resumeSchedulerAndActions()
{
    if (m_usesScheduler)
        Scheduler::shared().resumeTarget(this);
    m_actionsPaused = false;
}

// ---- drawing ------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!m_visible)
        return;
    const AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    // Indexed, skipping empty slots: a visit below may remove children, and
    // a frame's removals are not compacted away before drawing.
    size_t i = 0;
    for (; i < m_children.size(); ++i) {
        Node* c = m_children[i].get();
        if (!c)
            continue;
        if (c->m_zOrder >= 0)
            break;
        c->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < m_children.size(); ++i)
        if (Node* c = m_children[i].get())
            c->visit(renderer, world);
}

} // namespace vx
