#include "HitGrid.hpp"

#include <algorithm>
#include <limits>

#include "Airframe.hpp"
#include "engine/director/Director.hpp"

namespace {

// Room made on the first build, so that a stage's usual crowd never grows it.
constexpr size_t kReservedEntries = 128;
constexpr size_t kReservedRects = 256;
constexpr size_t kReservedCellEntries = 512;

} // namespace

void HitGrid::refresh(const std::vector<Airframe*>& enemies, uint64_t version)
{
    if (isFresh(version))
        return;
    build(enemies, vx::Director::shared().getWinSize());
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
        m_rects.reserve(kReservedRects);
        m_cellEntries.reserve(kReservedCellEntries);
    }
    m_entries.clear();
    m_rects.clear();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    m_all = {kInf, kInf, -kInf, -kInf};
    for (Airframe* enemy : enemies) {
        const auto first = static_cast<uint32_t>(m_rects.size());
        const vx::Rect r = enemy->collectHitRects(m_rects);
        if (r.size.width < 0 || r.size.height < 0)
            continue; // hurt nowhere
        const Bounds b{r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
        m_entries.push_back({b, first, static_cast<uint32_t>(m_rects.size()), enemy});
        if (std::isnan(b.minX) || std::isnan(b.minY) || std::isnan(b.maxX) || std::isnan(b.maxY))
            m_all = {-kInf, -kInf, kInf, kInf}; // bounds that are not numbers rule nothing out
        else
            m_all = {std::min(m_all.minX, b.minX), std::min(m_all.minY, b.minY), std::max(m_all.maxX, b.maxX),
                     std::max(m_all.maxY, b.maxY)};
    }
    // Counting pass, then each cell's start, then the entries in order.
    m_cellStart.assign(cells + 1, 0);
    auto forEachCell = [this](const Entry& e, auto&& f) {
        const int c1 = column(e.bounds.maxX, m_columns - 1);
        const int r1 = row(e.bounds.maxY, m_rows - 1);
        for (int r = row(e.bounds.minY); r <= r1; ++r)
            for (int c = column(e.bounds.minX); c <= c1; ++c)
                f(static_cast<size_t>(r) * static_cast<size_t>(m_columns) + static_cast<size_t>(c));
    };
    for (const Entry& e : m_entries)
        forEachCell(e, [this](size_t cell) { ++m_cellStart[cell + 1]; });
    for (size_t c = 0; c < cells; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_cellEntries.resize(m_cellStart[cells]);
    // m_cellStart[c] walks forward while filling and ends at cell c + 1's start.
    for (const Entry& e : m_entries)
        forEachCell(e, [this, &e](size_t cell) { m_cellEntries[m_cellStart[cell]++] = e; });
    for (size_t c = cells; c > 0; --c)
        m_cellStart[c] = m_cellStart[c - 1];
    m_cellStart[0] = 0;
}

Airframe* HitGrid::cellEnemyHurtAt(const vx::Point& world) const
{
    const size_t cell = cellOf(world);
    for (uint32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
        const Entry& e = m_cellEntries[k];
        if (e.bounds.outside(world))
            continue;
        for (uint32_t r = e.firstRect; r < e.endRect; ++r)
            if (m_rects[r].contains(world))
                return e.enemy;
    }
    return nullptr;
}

size_t HitGrid::candidatesAt(const vx::Point& world) const
{
    if (m_version == kNeverBuilt)
        return 0;
    const size_t cell = cellOf(world);
    return m_cellStart[cell + 1] - m_cellStart[cell];
}
