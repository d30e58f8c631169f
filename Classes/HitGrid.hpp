#pragma once
// The broad phase of the player's shots: the enemies' hit rectangles copied
// out in world space (HitRect) and sorted by their world bounds into a
// uniform grid of cells over where the enemies are, so that a sample point
// is tested only against the rectangles that reach its cell, by a few
// compares and multiplies on dense data. Built from the enemies when asked
// and kept while neither the list of enemies nor any watched transform has
// changed (the enemies watch their hit rectangles and ancestors, see
// Airframe::collectHitRects), so it never answers from geometry older than
// the enemies'.
//
// Each cell lists its rectangles in the order of the list of enemies it was
// built from (child order), each enemy's in its own order, so the owner of
// the first rectangle of a cell that holds the point is the first hurt enemy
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
    // Small enough that a cell of a crowded screen lists one or two
    // rectangles.
    static constexpr float kCellSize = 32;
    // The grid spans the enemies' bounds where they reach into the screen
    // and this much around it; points and bounds beyond fall into the edge
    // cells.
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

    // Rectangles the cell of `world` lists, for tests.
    size_t candidatesAt(const vx::Point& world) const;
    // How often the grid was built, for tests and the benchmark.
    uint64_t builds() const { return m_builds; }

private:
    // The search of the cell: a cell of one or two rectangles, mostly.
    Airframe* cellEnemyHurtAt(const vx::Point& world) const
    {
        const size_t cell = cellOf(world);
        const CellRect* r = m_cellRects.data() + m_cellStart[cell];
        const CellRect* const end = m_cellRects.data() + m_cellStart[cell + 1];
        for (; r != end; ++r)
            if (r->rect.contains(world))
                return r->enemy;
        return nullptr;
    }

    // No list is named so: the grid is stale until its first build.
    static constexpr uint64_t kNeverBuilt = ~uint64_t{0};
    static constexpr float kPerCell = 1 / kCellSize;
    struct Bounds {
        float minX, minY, maxX, maxY;
        // Written so that bounds that are not numbers never rule a point out.
        bool outside(const vx::Point& p) const { return p.x < minX || p.x > maxX || p.y < minY || p.y > maxY; }
        bool isNumber() const
        {
            return !std::isnan(minX) && !std::isnan(minY) && !std::isnan(maxX) && !std::isnan(maxY);
        }
    };
    struct CellRect {
        HitRect rect;
        Airframe* enemy; // weak: the list's owner keeps it
    };
    // One axis of the grid: where its first cell starts and how many it has.
    struct Axis {
        float origin = 0;
        float lastCell = 0; // count - 1
        int count = 1;
        // The cell holding v, the edge cells holding what lies beyond them.
        // Branch-free for the shots' samples (a sample that is not a number
        // goes to the first cell, where no rectangle holds it).
        int cellOf(float v) const
        {
            float c = (v - origin) * kPerCell;
            c = c > 0 ? c : 0;
            c = c < lastCell ? c : lastCell;
            return static_cast<int>(c);
        }
        // For bounds, where a side that is not a number reaches every cell.
        int firstCellOf(float v) const { return std::isnan(v) ? 0 : cellOf(v); }
        int lastCellOf(float v) const { return std::isnan(v) ? count - 1 : cellOf(v); }
        static Axis over(float low, float high);
    };
    void build(const std::vector<Airframe*>& enemies, vx::Size window);
    void sortIntoCells();
    size_t cellOf(const vx::Point& p) const
    {
        return static_cast<size_t>(m_y.cellOf(p.y)) * static_cast<size_t>(m_x.count) +
               static_cast<size_t>(m_x.cellOf(p.x));
    }

    uint64_t m_version = kNeverBuilt;
    uint64_t m_watched = 0;
    uint64_t m_builds = 0;
    Axis m_x, m_y;
    Bounds m_all{};                      // of every rectangle
    std::vector<HitRect> m_rects;        // every enemy's, in list order
    std::vector<vx::Rect> m_rectBounds;  // their world bounds
    std::vector<Airframe*> m_rectOwners; // their enemies
    std::vector<CellRect> m_cellRects;   // cell c's: [m_cellStart[c], m_cellStart[c + 1]), in list order
    std::vector<uint32_t> m_cellStart;
};
