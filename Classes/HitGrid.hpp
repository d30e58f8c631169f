#pragma once
// The broad phase of the player's shots: the enemies' world hit bounds
// sorted into a uniform grid of cells over where the enemies are, so that a
// sample point is tested only against the enemies whose bounds reach its
// cell. A finer map of which 8-point squares any enemy's bounds reach
// turns most points that land among the enemies but between them away with
// one lookup. An enemy's hit rectangles are copied out in world space (HitRect)
// the first time a point falls inside its bounds, and tested there by a few
// compares and multiplies on dense data; the bounds themselves come from
// the enemies' cached local transforms (Airframe::hitBounds), so a grid of
// enemies that all move every frame is cheap to rebuild. Built from the
// enemies when asked and kept while neither the list of enemies nor any
// watched transform has changed (the enemies watch their hit rectangles and
// ancestors), so it never answers from geometry older than the enemies'.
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
    // Small enough that a cell of a crowded screen lists one or two enemies.
    static constexpr float kCellSize = 32;
    // The squares of the map of where enemies are, kFinePerCell to a cell's
    // side (a power of two, so a square's cell is a shift away).
    static constexpr float kFineSize = 8;
    static constexpr int kFineShift = 2;
    // The grid spans the enemies' bounds where they reach into the screen
    // and this much around it; points and bounds beyond fall into the edge
    // cells.
    static constexpr float kMargin = 64;

    // Whether the grid answers for the list named `version` (it changes
    // whenever the list does) as it stands now.
    bool isFresh(uint64_t version) const { return version == m_version && vx::Node::watchedChanges() == m_watched; }
    // Rebuilds now when stale; `parentToWorld`: the world transform of the
    // enemies' parent, whose chain the caller keeps watched.
    void refresh(const std::vector<Airframe*>& enemies, uint64_t version, const vx::AffineTransform& parentToWorld);

    // The first enemy, in list order, whose isHurt holds at `world`; the
    // grid must be fresh. Inline: most answers are the first compare or the
    // map of squares; the rest a cell of one or two enemies.
    [[gnu::always_inline]] Airframe* enemyHurtAt(const vx::Point& world) const
    {
        return m_all.outside(world) ? nullptr : squareHurtAt(world);
    }
    // The first enemy hurt at `first`, else the first hurt at `second` (a
    // shot's two samples): one test rules out both when they lie beyond the
    // enemies on the same side, as a shot below or above them all does; the
    // map of squares the rest (a sample beyond the grid lands in an edge
    // square, marked only where some enemy's bounds reach it).
    [[gnu::always_inline]] Airframe* enemyHurtAlong(const vx::Point& first, const vx::Point& second) const
    {
        if (m_all.outsideBoth(first, second))
            return nullptr;
        if (Airframe* enemy = squareHurtAt(first))
            return enemy;
        return squareHurtAt(second);
    }

    // Enemies the cell of `world` lists, for tests.
    size_t candidatesAt(const vx::Point& world) const;
    // How often the grid was built, for tests and the benchmark.
    uint64_t builds() const { return m_builds; }

private:
    [[gnu::always_inline]] Airframe* squareHurtAt(const vx::Point& world) const
    {
        const int fx = m_x.fineOf(world.x);
        const int fy = m_y.fineOf(world.y);
        if (!occupied(fx, fy))
            return nullptr;
        const size_t cell = cellAt(fx, fy);
        for (uint32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
            const CellEntry& c = m_cellEntries[k];
            if (c.bounds.outside(world))
                continue;
            if (Airframe* enemy = entryHurtAt(c.entry, world))
                return enemy;
        }
        return nullptr;
    }
    // No list is named so: the grid is stale until its first build.
    static constexpr uint64_t kNeverBuilt = ~uint64_t{0};
    static constexpr float kPerFine = 1 / kFineSize;
    static constexpr int kFinePerCell = 1 << kFineShift;
    static_assert(kFineSize * kFinePerCell == kCellSize);
    static constexpr unsigned kWordBits = 64;
    struct Bounds {
        float minX, minY, maxX, maxY;
        // Written so that bounds that are not numbers never rule a point out.
        bool outside(const vx::Point& p) const { return p.x < minX || p.x > maxX || p.y < minY || p.y > maxY; }
        // Both beyond one side (a point that is not a number is beyond none).
        bool outsideBoth(const vx::Point& p, const vx::Point& q) const
        {
            return (p.y < minY && q.y < minY) || (p.y > maxY && q.y > maxY) || (p.x < minX && q.x < minX) ||
                   (p.x > maxX && q.x > maxX);
        }
        bool isNumber() const
        {
            return !std::isnan(minX) && !std::isnan(minY) && !std::isnan(maxX) && !std::isnan(maxY);
        }
    };
    struct Entry {
        Airframe* enemy;             // weak: the list's owner keeps it
        uint32_t firstRect, endRect; // its rectangles in m_rects, once copied
        bool copied;
    };
    struct CellEntry {
        Bounds bounds;  // world hit bounds (all cells when not numbers)
        uint32_t entry; // in m_entries
    };
    // One axis of the grid: where its first cell starts, how many cells it
    // has, and so how many squares (kFinePerCell a cell).
    struct Axis {
        float origin = 0;
        float lastFine = kFinePerCell - 1; // fineCount - 1
        int count = 1;
        int fineCount = kFinePerCell;
        // The square holding v, the edge squares holding what lies beyond
        // them; its cell is fine >> kFineShift, the cell whose side of
        // kCellSize holds v (the scalings are by powers of two, exact).
        // Branch-free for the shots' samples (a sample that is not a number
        // goes to the first square, whose enemies' isHurt never holds there).
        int fineOf(float v) const
        {
            float c = (v - origin) * kPerFine;
            c = c > 0 ? c : 0;
            c = c < lastFine ? c : lastFine;
            return static_cast<int>(c);
        }
        // For bounds, where a side that is not a number reaches every square.
        int firstFineOf(float v) const { return std::isnan(v) ? 0 : fineOf(v); }
        int lastFineOf(float v) const { return std::isnan(v) ? fineCount - 1 : fineOf(v); }
        static Axis over(float low, float high);
    };
    // Columns and rows, of cells or of squares.
    struct CellRange {
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    [[gnu::always_inline]] Airframe* entryHurtAt(uint32_t entry, const vx::Point& world) const
    {
        const Entry& e = m_entries[entry];
        if (!e.copied)
            copyRects(entry);
        for (uint32_t r = e.firstRect; r < e.endRect; ++r)
            if (m_rects[r].contains(world))
                return e.enemy;
        return nullptr;
    }
    // Out of line: once per enemy and build, where a point first comes near.
    void copyRects(uint32_t entry) const;
    void build(const std::vector<Airframe*>& enemies, vx::Size window, const vx::AffineTransform& parentToWorld,
               bool watch);
    void sortIntoCells();
    void markSquares(const CellRange& range);
    bool occupied(int fx, int fy) const
    {
        const auto x = static_cast<unsigned>(fx);
        const uint64_t word = m_squares[static_cast<size_t>(fy) * m_squareWords + x / kWordBits];
        return (word >> (x % kWordBits) & 1) != 0;
    }
    size_t cellAt(int fx, int fy) const
    {
        return static_cast<size_t>(fy >> kFineShift) * static_cast<size_t>(m_x.count) +
               static_cast<size_t>(fx >> kFineShift);
    }

    uint64_t m_version = kNeverBuilt;
    uint64_t m_watched = 0;
    uint64_t m_watchedList = kNeverBuilt; // the list whose enemies were last watched
    uint64_t m_builds = 0;
    Axis m_x, m_y;
    Bounds m_all{};                       // of every entry
    mutable std::vector<Entry> m_entries; // one per enemy that can be hurt, in list order
    mutable std::vector<HitRect> m_rects; // the entries' copied so far
    std::vector<Bounds> m_entryBounds;    // theirs, in the same order
    std::vector<CellRange> m_entryCells;  // the cells their bounds reach
    std::vector<CellEntry> m_cellEntries; // cell c's: [m_cellStart[c], m_cellStart[c + 1]), in list order
    std::vector<uint32_t> m_cellStart;
    std::vector<uint64_t> m_squares; // a bit a square any bounds reach, rows of m_squareWords words
    size_t m_squareWords = 1;
};
