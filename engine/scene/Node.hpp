#pragma once
// The scene-graph node.
//
// Ownership: a node retains its children (RefPtr); the parent pointer is weak.
// Actions and schedules belong to the node: clean-up (or destruction) stops
// them all. Children are kept ordered by z, then by the order they were added.
//
// Removal is O(1): the child's slot is emptied (the child knows its slot) and
// the array is compacted, in order, the next time it is read (getChildren,
// lookups) or when half of it is empty. Adding at the end of the order is a
// push_back; adding in the middle takes an empty slot near its place when
// there is one, moving only the children in between.
//
// Lifecycle: entering the running scene resumes the node's schedules, actions
// and touch handlers; leaving it pauses them. onEnter()/onExit() may also be
// called directly on a subtree to pause and resume everything below it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"

namespace vx {

class Action;
class Renderer;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();

    // ---- hierarchy ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<RefPtr<Node>>& getChildren() const
    {
        if (m_childHoles != 0)
            compactChildren();
        return m_children;
    }
    size_t getChildrenCount() const { return m_children.size() - m_childHoles; }
    // No children (a node without child slots reads one line less).
    bool hasNoChildren() const { return m_leaf || m_children.size() == m_childHoles; }
    // Calls f(child) for each child in order, leaving the empty slots of
    // removals where they are: the per-frame walks of large layers take
    // this instead of a compacted array. Children added meanwhile are
    // reached too; removed ones are skipped.
    template <class F>
    void forEachChild(F&& f) const
    {
        for (size_t i = 0; i < m_children.size(); ++i)
            if (Node* child = m_children[i].get())
                f(child);
    }
    // From the last child back, while f(child) returns true.
    template <class F>
    void forEachChildBackwards(F&& f) const
    {
        for (size_t i = m_children.size(); i-- > 0;)
            if (Node* child = m_children[i].get(); child && !f(child))
                return;
    }
    Node* getParent() const { return m_parent; }
    // Called right after the node gains or loses its parent (added,
    // removed, or the parent destroyed): for owners that track which of
    // their nodes are attached without asking each one (the bullet pool).
    virtual void parentChanged() {}

    int getZOrder() const { return m_zOrder; }
    void setZOrder(int z);
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const;
    void setName(const std::string& name);

    // The user object is retained.
    Ref* getUserObject() const { return m_extras ? m_extras->userObject.get() : nullptr; }
    void setUserObject(Ref* obj);

    // ---- geometry ----
    // Inline: a final class's calls (bullets, every frame) bind to it directly.
    virtual void setPosition(Point p)
    {
        (m_positionAt ? *m_positionAt : m_position) = p;
        markTransformDirty();
    }
    void setPosition(float x, float y) { setPosition(Point{x, y}); }
    Point getPosition() const { return m_positionAt ? *m_positionAt : m_position; }
    // Where the position is kept: the bound record, or the node.
    const Point* positionSource() const { return m_positionAt ? m_positionAt : &m_position; }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    void setPositionX(float x) { setPosition({x, getPositionY()}); }
    void setPositionY(float y) { setPosition({getPositionX(), y}); }
    // Keeps the position in `record` from now on (it starts as the present
    // one), for nodes that a loop over many moves in a dense array without
    // touching the nodes themselves; nullptr takes it back. The record must
    // outlive the binding. Moves made there are not seen as they happen: a
    // bound node's transform is rebuilt whenever it is asked, world
    // transforms cached below it never hold, and it cannot be watched.
    void bindPosition(Point* record);
    // Asks for the bound record's line (a batch drawing thousands of bound
    // sprites, some ahead of the one it draws).
    void prefetchPosition() const
    {
        if (m_positionAt)
            __builtin_prefetch(m_positionAt);
    }

    virtual void setAnchorPoint(Point anchor);
    Point getAnchorPoint() const { return m_anchorPoint; }
    Point getAnchorPointInPoints() const { return m_anchorInPoints; }
    // When set, the position places the node's bottom-left corner, whatever its anchor.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return m_contentSize; }

    void setScale(float s)
    {
        setScaleX(s);
        setScaleY(s);
    }
    float getScale() const { return m_scaleX; }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return m_extras ? m_extras->skewX : 0; }
    float getSkewY() const { return m_extras ? m_extras->skewY : 0; }

    virtual void setVisible(bool visible)
    {
        m_visible = visible;
        dropDrawCache();
    }
    bool isVisible() const { return m_visible; }

    // The node's rectangle in its parent's space.
    Rect getBoundingBox() const;

    // Inline: batches ask it of thousands of moved sprites every frame.
    AffineTransform nodeToParentTransform() const
    {
        if (!m_transformDirty)
            return m_transform;
        if (m_shapeDirty)
            updateShape();
        Point origin = getPosition();
        if (m_ignoreAnchor)
            origin += m_anchorInPoints;
        AffineTransform t{m_shapeA, m_shapeB, m_shapeC, m_shapeD, 0, 0};
        t.tx = origin.x - (t.a * m_anchorInPoints.x + t.c * m_anchorInPoints.y);
        t.ty = origin.y - (t.b * m_anchorInPoints.x + t.d * m_anchorInPoints.y);
        if (m_positionAt)
            return t; // a bound position moves unseen: nothing to keep
        m_transform = t;
        m_transformDirty = false;
        return t;
    }
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    // Both are kept until this node or one of its ancestors moves, turns,
    // scales or changes parent (the many hit tests of a frame share them).
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    // Makes the cache now: for nodes asked during play, which must not
    // allocate then.
    void prepareWorldTransform() const { worldCache(); }
    // Watches the transform of this node and of its present ancestors: any
    // change of theirs (move, turn, scale, anchor, size, parent) from now on
    // counts in watchedChanges(). Caches of world geometry taken from
    // watched nodes (the enemies' hit grid) hold while that count stands,
    // however many other nodes move.
    void watchTransform() const;
    static uint64_t watchedChanges() { return s_watchedChanges; }
    // How many times a child's slot was not where it said and was searched
    // for: a count that should stay still (the tests watch it).
    static uint64_t slotSearches() { return s_slotSearches; }
    Point convertToNodeSpace(Point world) const;
    Point convertToWorldSpace(Point local) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Point convertToNodeSpaceAR(Point world) const;
    Point convertToWorldSpaceAR(Point local) const;

    // ---- colour and opacity ----
    virtual void setColor(Color3B color);
    Color3B getColor() const { return m_realColor; }
    Color3B getDisplayedColor() const { return m_displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    // With cascading on, the node's colour/opacity multiply into its children's.
    void setCascadeColorEnabled(bool on);
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void updateDisplayedColor(Color3B parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and unschedules everything, recursively.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // ---- scheduling ----
    // Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Interval callback under `key`; scheduling the same key replaces it.
    void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0,
                  unsigned times = 0xffffffffu, float delay = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- drawing ----
    // Draws the subtree: children below z 0, this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

    // For a parent that keeps, by child slot, what it draws of a child (a
    // sprite batch): the child notes that its parent keeps it, and from then
    // on any change it would show (visibility, colour, shape, picture,
    // binding, children) or a move to another slot tells the parent once,
    // through dropChildDrawing. Moves of a bound position are read anew.
    void noteDrawCached() const { m_drawCached = true; }

    // ActionManager bookkeeping.
    std::vector<RefPtr<Action>>& runningActions() { return m_actions; }
    bool areActionsPaused() const { return m_actionsPaused; }
    int actionSlot() const { return m_actionSlot; }
    void setActionSlot(int slot) { m_actionSlot = slot; }

    Node();

protected:
    ~Node() override;

    // What a parent keeps of its child in `slot` no longer holds.
    virtual void dropChildDrawing(size_t /*slot*/) const {}
    void dropDrawCache() const
    {
        if (m_drawCached)
            forgetDrawCache();
    }

    void insertChild(Node* child, int zOrder);
    void detachChild(size_t index, bool cleanup);
    // The slot of a child of this node (its hint when still right, else a search).
    size_t slotOf(const Node* child) const;
    // Where a child of z `zOrder` goes in; then, when an empty slot lies
    // near, it takes that one by moving the children in between.
    size_t insertionSlot(int zOrder) const;
    bool fillNearestHole(Node* child, size_t at);
    size_t nearestHole(size_t at) const;
    void moveSlot(size_t from, size_t to);
    void placeInHole(Node* child, size_t slot);
    // Drops the empty slots left by removals, keeping the order.
    void compactChildren() const;
    void updateShape() const;
    void markTransformDirty()
    {
        m_transformDirty = true;
        noteTransformChange();
    }
    // Rotation, scale or skew changed: the linear part is rebuilt too.
    // Shape, anchor or size changed: what a subclass keeps of them goes too.
    void markGeometryDirty()
    {
        m_geometryKept = false;
        dropDrawCache();
        markTransformDirty();
    }
    void markShapeDirty()
    {
        m_shapeDirty = true;
        markGeometryDirty();
    }

    // The first cache line: what a node moved every frame reads and writes
    // (its parent, position or where it is bound, rotation, the dirty and
    // stamp flags, whether it runs) and what drawing a leaf checks first
    // (visible, colour, whether it has children, whether what a sprite
    // keeps of its shape still holds).
    int m_zOrder = 0;         // first: it fills the base's padding
    Node* m_parent = nullptr; // weak
    Point m_position;         // unless bound (see bindPosition)
    Point* m_positionAt = nullptr;
    float m_rotation = 0;
    // Hint: this node's index in the parent's m_children. Here because an
    // insertion among the children or their closing up rewrites it for
    // every child it moves: in the line that drawing reads anyway, not one
    // more line of each.
    mutable uint32_t m_slotInParent = 0;
    bool m_visible = true;
    bool m_ignoreAnchor = false;
    bool m_running = false;
    // Set by the first schedule: entering and leaving the scene then pause
    // and resume it; the many nodes that never schedule skip the scheduler.
    bool m_usesScheduler = false;
    // No child slots at all (not even empty ones): drawing a leaf need not
    // read the children's array.
    mutable bool m_leaf = true;
    // For subclasses that keep what they draw worked out from the node's
    // shape, anchor and size (Sprite): cleared by any change of those.
    mutable bool m_geometryKept = false;
    // The parent keeps what it draws of this node (noteDrawCached).
    mutable bool m_drawCached = false;

private:
    mutable bool m_transformDirty = true;
    mutable bool m_shapeDirty = true;
    // Set once the node has children or a cached world transform: only then
    // do its changes need a stamp (leaves that nobody asks stay cheap).
    mutable bool m_stamped = false;
    mutable bool m_watched = false; // see watchTransform(); implies m_stamped

protected:
    Color3B m_displayedColor;
    uint8_t m_displayedOpacity = 255;

    // The second: the transform drawing reads, and the children.
private:
    mutable AffineTransform m_transform;
    // The rotation, scale and skew part (a, b, c, d) of m_transform, kept
    // across moves so a moved node only recomputes its translation.
    mutable float m_shapeA = 1, m_shapeB = 0, m_shapeC = 0, m_shapeD = 1;

protected:
    Point m_anchorInPoints;
    // May hold empty slots between a removal and the next read; subclasses
    // read it through getChildren().
    mutable std::vector<RefPtr<Node>> m_children;
    mutable uint32_t m_childHoles = 0;

    // The rest.
    Color3B m_realColor;
    uint8_t m_realOpacity = 255;
    bool m_cascadeColor = false, m_cascadeOpacity = false;
    int m_tag = kInvalidTag;

    unsigned long m_orderOfArrival = 0;

    float m_scaleX = 1, m_scaleY = 1; // the transform reads its cached shape
    Point m_anchorPoint;
    Size m_contentSize;

private:
    // Stamps come from one counter that only grows: the largest stamp along
    // a node's chain of ancestors changes whenever any of them changes.
    void noteTransformChange()
    {
        if (!m_stamped)
            return;
        m_transformStamp = ++s_lastStamp;
        if (m_watched)
            ++s_watchedChanges;
    }
    void startStamping() const;
    void forgetDrawCache() const;
    uint64_t chainStamp() const;

    std::vector<RefPtr<Action>> m_actions;
    bool m_actionsPaused = true;
    int m_actionSlot = -1;

    // Made for the nodes that are asked (few: hit boxes, widgets, layers),
    // so that the many that never are stay small.
    struct WorldCache {
        uint64_t stamp = 0;     // chain stamp of the transforms; 0: none yet
        uint64_t checkedAt = 0; // the last stamp given out when they were last found good
        bool inverseValid = false;
        AffineTransform world;
        AffineTransform inverse;
    };
    const WorldCache& worldCache() const;

    static uint64_t s_lastStamp;
    static uint64_t s_watchedChanges;
    static uint64_t s_slotSearches;
    // Here, not in the extras: a node stamps as soon as it has a child (a
    // bullet's tail), which must not allocate during play.
    mutable uint64_t m_transformStamp = 0;

    // What few nodes use, made on first use (a name, a user object, a skew,
    // the world transform of nodes that are asked for it):
    // the many that never do (tens of thousands of bullets) keep a null.
    struct Extras {
        std::string name;
        RefPtr<Ref> userObject;
        float skewX = 0, skewY = 0;
        std::unique_ptr<WorldCache> worldCache;
    };
    Extras& extras() const;
    mutable std::unique_ptr<Extras> m_extras;
};

} // namespace vx
