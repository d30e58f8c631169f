#pragma once
// The stage's object layer: the activated enemies and groups. It keeps the
// enemies among its children in a list of their own, in child order, so the
// hit tests and the stage's tables read them without a cast over every
// child, and the hit grid of the player's shots over them.
#include <cstdint>
#include <vector>

#include "HitGrid.hpp"
#include "engine/scene/Scene.hpp"

class Airframe;
class Bullet;

class ObjectLayer final : public vx::Layer {
public:
    static ObjectLayer* create();

    using vx::Node::addChild;
    void addChild(vx::Node* child, int zOrder, int tag) override;
    void removeChild(vx::Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(vx::Node* child, int zOrder) override;

    // The enemies among the children, in child order (weak: the layer
    // holds them). Valid until the children change.
    const std::vector<Airframe*>& getEnemies() const;
    // Changes whenever the list may have.
    uint64_t getEnemiesVersion() const { return m_version; }

    // The first enemy, in child order, whose isHurt(bullet, world) holds.
    // Inline: every player shot asks it twice a frame; while nothing watched
    // has moved it reads the grid alone.
    [[gnu::always_inline]] Airframe* enemyHurtAt(Bullet* bullet, const vx::Point& world)
    {
        if (!m_broadPhase)
            return walkHurtAt(bullet, world);
        if (!m_grid.isFresh(m_version))
            refreshGrid();
        return m_grid.enemyHurtAt(world);
    }
    // A shot's two samples: the first enemy hurt at `first`, else the first
    // hurt at `second`, as asking enemyHurtAt of each in turn would answer.
    [[gnu::always_inline]] Airframe* enemyHurtAlong(Bullet* bullet, const vx::Point& first, const vx::Point& second)
    {
        if (!m_broadPhase) {
            Airframe* enemy = walkHurtAt(bullet, first);
            return enemy ? enemy : walkHurtAt(bullet, second);
        }
        if (!m_grid.isFresh(m_version))
            refreshGrid();
        return m_grid.enemyHurtAlong(first, second);
    }
    HitGrid& getHitGrid() { return m_grid; }
    // Off: every enemy is asked in turn, the walk the grid must answer
    // like (the tests play a stage both ways and compare the hits).
    void setBroadPhase(bool on) { m_broadPhase = on; }

    ObjectLayer() { m_enemies.reserve(kReservedEnemies); }

private:
    // Room for a busy screen, so that activations during play do not allocate.
    static constexpr size_t kReservedEnemies = 128;

    // Out of line: the grid is rebuilt at most once a frame or so.
    void refreshGrid();
    // Asks every enemy in turn.
    Airframe* walkHurtAt(Bullet* bullet, const vx::Point& world);
    void childrenChanged()
    {
        m_stale = true;
        ++m_version;
    }

    mutable std::vector<Airframe*> m_enemies;
    mutable bool m_stale = false;
    uint64_t m_version = 0;
    HitGrid m_grid;
    bool m_broadPhase = true;
};
