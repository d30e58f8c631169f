#pragma once
// The broad phase of the player's shots: the enemies' world hit bounds
// sorted into a uniform grid of cells over the screen and its margins, so
// that a sample point is tested only against the enemies whose bounds reach
// its cell. Built from the enemies when asked and kept while neither the
// list of enemies nor any watched transform has changed (the enemies watch
// their hit rectangles and ancestors, see Airframe::getHitBounds), so it
// never answers from geometry older than the enemies'.
//
// Each cell lists its enemies in the order of the list it was built from
// (child order), so the first hurt enemy of a cell is the first hurt enemy
// of the whole list: the same answer as asking every enemy in turn.
#include <cstdint>
#include <vector>

#include "engine/math/Types.hpp"

class Airframe;
class Bullet;

class HitGrid {
public:
    static constexpr float kCellSize = 64;
    // The grid covers the screen and this much around it; points and bounds
    // beyond fall into the edge cells.
    static constexpr float kMargin = 64;

    // The first enemy, in list order, whose isHurt(bullet, world) holds.
    // `version` names the list's contents (it changes whenever the list does).
    Airframe* enemyHurtAt(const std::vector<Airframe*>& enemies, uint64_t version, Bullet* bullet,
                          const vx::Point& world);

    // Rebuilds now when stale (the hit test does it on its first question).
    void refresh(const std::vector<Airframe*>& enemies, uint64_t version);
    // Enemies the cell of `world` lists, for tests.
    size_t candidatesAt(const vx::Point& world) const;
    // How often the grid was built, for tests and the benchmark.
    uint64_t builds() const { return m_builds; }

private:
    struct Entry {
        float minX, minY, maxX, maxY; // world hit bounds (all cells when not finite)
        Airframe* enemy;              // weak: the list's owner keeps it
    };
    void build(const std::vector<Airframe*>& enemies, vx::Size window);
    static int cellIndex(float v, int count, int ifUnknown);
    int column(float x, int ifUnknown = 0) const { return cellIndex(x, m_columns, ifUnknown); }
    int row(float y, int ifUnknown = 0) const { return cellIndex(y, m_rows, ifUnknown); }
    size_t cellOf(const vx::Point& p) const
    {
        return static_cast<size_t>(row(p.y)) * static_cast<size_t>(m_columns) + static_cast<size_t>(column(p.x));
    }

    bool m_built = false;
    uint64_t m_version = 0;
    uint64_t m_watched = 0;
    uint64_t m_builds = 0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<Entry> m_entries;
    Entry m_all{}; // the bounds of every entry
    // Cell c lists m_items[m_cellStart[c] .. m_cellStart[c + 1]), entry indices ascending.
    std::vector<uint32_t> m_cellStart;
    std::vector<uint32_t> m_items;
};
