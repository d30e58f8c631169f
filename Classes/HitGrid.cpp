#include "HitGrid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Airframe.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Node.hpp"

namespace {

// Room made on the first build, so that a stage's usual crowd never grows it.
constexpr size_t kReservedEntries = 128;
constexpr size_t kReservedItems = 512;

} // namespace

int HitGrid::cellIndex(float v, int count, int ifUnknown)
{
    const float cell = (v + kMargin) * (1 / kCellSize);
    if (!(cell >= 0))
        return std::isnan(cell) ? ifUnknown : 0;
    // Truncation is the floor from 0 on; the compare keeps the cast in range.
    return cell < static_cast<float>(count - 1) ? static_cast<int>(cell) : count - 1;
}

void HitGrid::refresh(const std::vector<Airframe*>& enemies, uint64_t version)
{
    if (m_built && version == m_version && vx::Node::watchedChanges() == m_watched)
        return;
    build(enemies, vx::Director::shared().getWinSize());
    m_built = true;
    m_version = version;
    m_watched = vx::Node::watchedChanges();
    ++m_builds;
}

void HitGrid::build(const std::vector<Airframe*>& enemies, vx::Size window)
{
    m_columns = std::max(1, static_cast<int>(std::ceil((window.width + 2 * kMargin) / kCellSize)));
    m_rows = std::max(1, static_cast<int>(std::ceil((window.height + 2 * kMargin) / kCellSize)));
    const size_t cells = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    if (m_entries.capacity() < kReservedEntries) {
        m_entries.reserve(kReservedEntries);
        m_items.reserve(kReservedItems);
    }
    m_entries.clear();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    m_all = {kInf, kInf, -kInf, -kInf, nullptr};
    for (Airframe* enemy : enemies) {
        const vx::Rect b = enemy->getHitBounds();
        if (b.size.width < 0 || b.size.height < 0)
            continue; // hurt nowhere
        const Entry e{b.getMinX(), b.getMinY(), b.getMaxX(), b.getMaxY(), enemy};
        m_entries.push_back(e);
        if (std::isnan(e.minX) || std::isnan(e.minY) || std::isnan(e.maxX) || std::isnan(e.maxY)) {
            m_all = {-kInf, -kInf, kInf, kInf, nullptr}; // bounds that are not numbers rule nothing out
            continue;
        }
        m_all = {std::min(m_all.minX, e.minX), std::min(m_all.minY, e.minY), std::max(m_all.maxX, e.maxX),
                 std::max(m_all.maxY, e.maxY), nullptr};
    }
    // Counting pass, then each cell's start, then the entries in order.
    m_cellStart.assign(cells + 1, 0);
    auto forEachCell = [this](const Entry& e, auto&& f) {
        const int c1 = column(e.maxX, m_columns - 1);
        const int r1 = row(e.maxY, m_rows - 1);
        for (int r = row(e.minY); r <= r1; ++r)
            for (int c = column(e.minX); c <= c1; ++c)
                f(static_cast<size_t>(r) * static_cast<size_t>(m_columns) + static_cast<size_t>(c));
    };
    for (const Entry& e : m_entries)
        forEachCell(e, [this](size_t cell) { ++m_cellStart[cell + 1]; });
    for (size_t c = 0; c < cells; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_items.resize(m_cellStart[cells]);
    // m_cellStart[c] walks forward while filling and ends at cell c + 1's start.
    for (uint32_t i = 0; i < m_entries.size(); ++i)
        forEachCell(m_entries[i], [this, i](size_t cell) { m_items[m_cellStart[cell]++] = i; });
    for (size_t c = cells; c > 0; --c)
        m_cellStart[c] = m_cellStart[c - 1];
    m_cellStart[0] = 0;
}

Airframe* HitGrid::enemyHurtAt(const std::vector<Airframe*>& enemies, uint64_t version, Bullet* bullet,
                               const vx::Point& world)
{
    refresh(enemies, version);
    // Most shots fly where no enemy is: one test of the bounds of them all.
    if (world.x < m_all.minX || world.x > m_all.maxX || world.y < m_all.minY || world.y > m_all.maxY)
        return nullptr;
    const size_t cell = cellOf(world);
    for (uint32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
        const Entry& e = m_entries[m_items[k]];
        // Written so that bounds that are not numbers never rule a point out.
        if (world.x < e.minX || world.x > e.maxX || world.y < e.minY || world.y > e.maxY)
            continue;
        if (e.enemy->isHurt(bullet, world))
            return e.enemy;
    }
    return nullptr;
}

size_t HitGrid::candidatesAt(const vx::Point& world) const
{
    if (!m_built)
        return 0;
    const size_t cell = cellOf(world);
    return m_cellStart[cell + 1] - m_cellStart[cell];
}
