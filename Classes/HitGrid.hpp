#pragma once
// The broad phase of the player's shots: the enemies' world hit bounds
// sorted into a uniform grid of cells over the screen and its margins, and
// their hit rectangles copied out in world space (HitRect), so that a sample
// point is tested only against the enemies whose bounds reach its cell, by a
// few compares and multiplies on dense data. Built from the enemies when
// asked and kept while neither the list of enemies nor any watched
// transform has changed (the enemies watch their hit rectangles and
// ancestors, see Airframe::collectHitRects), so it never answers from
// geometry older than the enemies'.
//
// Each cell lists its enemies in the order of the list it was built from
// (child order), so the first hurt enemy of a cell is the first hurt enemy
// of the whole list: the same answer as asking every enemy in turn.
#include <cmath>
#include <cstdint>
#include <vector>

#include "HitRect.hpp"
#include "engine/math/Types.hpp"
#include "engine/scene/Node.hpp"

class Airframe;

class HitGrid {
public:
    static constexpr float kCellSize = 64;
    // The grid covers the screen and this much around it; points and bounds
    // beyond fall into the edge cells.
    static constexpr float kMargin = 64;

    // Whether the grid answers for the list named `version` (it changes
    // whenever the list does) as it stands now.
    bool isFresh(uint64_t version) const { return version == m_version && vx::Node::watchedChanges() == m_watched; }
    // Rebuilds now when stale.
    void refresh(const std::vector<Airframe*>& enemies, uint64_t version);

    // The first enemy, in list order, whose isHurt holds at `world`; the
    // grid must be fresh. Inline: every player shot asks it twice a frame,
    // and most answers are the first compare.
    Airframe* enemyHurtAt(const vx::Point& world) const
    {
        if (m_all.outside(world))
            return nullptr;
        return cellEnemyHurtAt(world);
    }

    // Enemies the cell of `world` lists, for tests.
    size_t candidatesAt(const vx::Point& world) const;
    // How often the grid was built, for tests and the benchmark.
    uint64_t builds() const { return m_builds; }

private:
    // No list is named so: the grid is stale until its first build.
    static constexpr uint64_t kNeverBuilt = ~uint64_t{0};
    struct Bounds {
        float minX, minY, maxX, maxY;
        // Written so that bounds that are not numbers never rule a point out.
        bool outside(const vx::Point& p) const { return p.x < minX || p.x > maxX || p.y < minY || p.y > maxY; }
    };
    struct Entry {
        Bounds bounds;               // world hit bounds (all cells when not numbers)
        uint32_t firstRect, endRect; // its rectangles in m_rects
        Airframe* enemy;             // weak: the list's owner keeps it
    };
    Airframe* cellEnemyHurtAt(const vx::Point& world) const;
    void build(const std::vector<Airframe*>& enemies, vx::Size window);
    static int cellIndex(float v, int count, int ifUnknown)
    {
        const float cell = (v + kMargin) * (1 / kCellSize);
        if (!(cell >= 0))
            return std::isnan(cell) ? ifUnknown : 0;
        // Truncation is the floor from 0 on; the compare keeps the cast in range.
        return cell < static_cast<float>(count - 1) ? static_cast<int>(cell) : count - 1;
    }
    int column(float x, int ifUnknown = 0) const { return cellIndex(x, m_columns, ifUnknown); }
    int row(float y, int ifUnknown = 0) const { return cellIndex(y, m_rows, ifUnknown); }
    size_t cellOf(const vx::Point& p) const
    {
        return static_cast<size_t>(row(p.y)) * static_cast<size_t>(m_columns) + static_cast<size_t>(column(p.x));
    }

    uint64_t m_version = kNeverBuilt;
    uint64_t m_watched = 0;
    uint64_t m_builds = 0;
    int m_columns = 0;
    int m_rows = 0;
    Bounds m_all{};                   // of every entry
    std::vector<HitRect> m_rects;     // every enemy's, in list order
    std::vector<Entry> m_entries;     // one per enemy that can be hurt, in list order
    std::vector<Entry> m_cellEntries; // cell c's: [m_cellStart[c], m_cellStart[c + 1]), in list order
    std::vector<uint32_t> m_cellStart;
};
