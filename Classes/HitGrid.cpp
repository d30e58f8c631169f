#include "HitGrid.hpp"

#include <algorithm>
#include <limits>

#include "Airframe.hpp"
#include "engine/director/Director.hpp"

namespace {

// Room made on the first build, so that a stage's usual crowd never grows it.
constexpr size_t kReservedRects = 256;
constexpr size_t kReservedCellRects = 1024;
// Every cell of the screen and its margins.
constexpr size_t kReservedCells = 640;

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

HitGrid::Axis HitGrid::Axis::over(float low, float high)
{
    Axis a;
    a.origin = low;
    a.count = std::max(1, static_cast<int>(std::ceil((high - low) * kPerCell)));
    a.lastCell = static_cast<float>(a.count - 1);
    return a;
}

void HitGrid::build(const std::vector<Airframe*>& enemies, vx::Size window)
{
    if (m_rects.capacity() < kReservedRects) {
        m_rects.reserve(kReservedRects);
        m_rectBounds.reserve(kReservedRects);
        m_rectOwners.reserve(kReservedRects);
        m_cellRects.reserve(kReservedCellRects);
        m_cellStart.reserve(kReservedCells);
    }
    m_rects.clear();
    m_rectBounds.clear();
    m_rectOwners.clear();
    for (Airframe* enemy : enemies) {
        enemy->collectHitRects(m_rects, m_rectBounds);
        m_rectOwners.resize(m_rects.size(), enemy);
    }
    constexpr float kInf = std::numeric_limits<float>::infinity();
    m_all = {kInf, kInf, -kInf, -kInf};
    for (const vx::Rect& r : m_rectBounds) {
        const Bounds b{r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
        if (!b.isNumber()) {
            m_all = {-kInf, -kInf, kInf, kInf}; // bounds that are not numbers rule nothing out
            break;
        }
        m_all = {std::min(m_all.minX, b.minX), std::min(m_all.minY, b.minY), std::max(m_all.maxX, b.maxX),
                 std::max(m_all.maxY, b.maxY)};
    }
    // Cells only where the enemies are, within the screen and its margin:
    // a few enemies make a small grid, quick to rebuild when they move.
    auto span = [](float low, float high, float extent) {
        const float from = std::clamp(low, -kMargin, extent + kMargin);
        const float to = std::clamp(high, -kMargin, extent + kMargin);
        return from < to ? Axis::over(from, to) : Axis::over(from, from + kCellSize);
    };
    m_x = span(m_all.minX, m_all.maxX, window.width);
    m_y = span(m_all.minY, m_all.maxY, window.height);
    sortIntoCells();
}

// Counting pass, then each cell's start, then the rectangles in order.
void HitGrid::sortIntoCells()
{
    const size_t columns = static_cast<size_t>(m_x.count);
    const size_t cells = columns * static_cast<size_t>(m_y.count);
    m_cellStart.assign(cells + 1, 0);
    auto forEachCell = [this, columns](const vx::Rect& r, auto&& f) {
        const Bounds b{r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
        const int c0 = m_x.firstCellOf(b.minX);
        const int c1 = m_x.lastCellOf(b.maxX);
        const int r1 = m_y.lastCellOf(b.maxY);
        for (int row = m_y.firstCellOf(b.minY); row <= r1; ++row)
            for (int c = c0; c <= c1; ++c)
                f(static_cast<size_t>(row) * columns + static_cast<size_t>(c));
    };
    for (const vx::Rect& r : m_rectBounds)
        forEachCell(r, [this](size_t cell) { ++m_cellStart[cell + 1]; });
    for (size_t c = 0; c < cells; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_cellRects.resize(m_cellStart[cells]);
    // m_cellStart[c] walks forward while filling and ends at cell c + 1's start.
    for (size_t i = 0; i < m_rects.size(); ++i) {
        const CellRect entry{m_rects[i], m_rectOwners[i]};
        forEachCell(m_rectBounds[i], [this, &entry](size_t cell) { m_cellRects[m_cellStart[cell]++] = entry; });
    }
    for (size_t c = cells; c > 0; --c)
        m_cellStart[c] = m_cellStart[c - 1];
    m_cellStart[0] = 0;
}

size_t HitGrid::candidatesAt(const vx::Point& world) const
{
    if (m_version == kNeverBuilt)
        return 0;
    const size_t cell = cellOf(world);
    return m_cellStart[cell + 1] - m_cellStart[cell];
}
