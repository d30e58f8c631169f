#include "HitGrid.hpp"

#include <algorithm>
#include <limits>

#include "Airframe.hpp"
#include "engine/director/Director.hpp"

namespace {

// Room made on the first build, so that a stage's usual crowd never grows it.
constexpr size_t kReservedEntries = 128;
constexpr size_t kReservedRects = 256;
constexpr size_t kReservedCellEntries = 1024;
// Every cell of the screen and its margins, and every square's bit.
constexpr size_t kReservedCells = 640;
constexpr size_t kReservedSquareWords = 1024;

} // namespace

void HitGrid::refresh(const std::vector<Airframe*>& enemies, uint64_t version, const vx::AffineTransform& parentToWorld)
{
    if (isFresh(version))
        return;
    // Nodes stay watched: the enemies' rectangles (and so the enemies and
    // their parent's chain as it was) need it again only when the list has
    // changed; the caller watches the parent's chain itself.
    build(enemies, vx::Director::shared().getWinSize(), parentToWorld, version != m_watchedList);
    m_watchedList = version;
    m_version = version;
    m_watched = vx::Node::watchedChanges();
    ++m_builds;
}

HitGrid::Axis HitGrid::Axis::over(float low, float high)
{
    Axis a;
    a.origin = low;
    a.count = std::max(1, static_cast<int>(std::ceil((high - low) * (kPerFine / kFinePerCell))));
    a.fineCount = a.count * kFinePerCell;
    a.lastFine = static_cast<float>(a.fineCount - 1);
    return a;
}

void HitGrid::build(const std::vector<Airframe*>& enemies, vx::Size window, const vx::AffineTransform& parentToWorld,
                    bool watch)
{
    if (m_entries.capacity() < kReservedEntries) {
        m_entries.reserve(kReservedEntries);
        m_entryBounds.reserve(kReservedEntries);
        m_entryCells.reserve(kReservedEntries);
        m_rects.reserve(kReservedRects);
        m_cellEntries.reserve(kReservedCellEntries);
        m_cellStart.reserve(kReservedCells);
        m_squares.reserve(kReservedSquareWords);
    }
    m_entries.clear();
    m_entryBounds.clear();
    m_rects.clear();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    m_all = {kInf, kInf, -kInf, -kInf};
    for (Airframe* enemy : enemies) {
        const vx::Rect r = enemy->hitBounds(parentToWorld, watch);
        if (r.size.width < 0 || r.size.height < 0)
            continue; // hurt nowhere
        const Bounds b{r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
        m_entries.push_back({enemy, 0, 0, false});
        m_entryBounds.push_back(b);
        if (!b.isNumber())
            m_all = {-kInf, -kInf, kInf, kInf}; // bounds that are not numbers rule nothing out
        else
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

// Counting pass (marking the squares too), then each cell's end, then the
// entries filled in from the ends backwards (the last first), which leaves
// each cell's start behind and its entries in list order.
void HitGrid::sortIntoCells()
{
    const size_t columns = static_cast<size_t>(m_x.count);
    const size_t cells = columns * static_cast<size_t>(m_y.count);
    m_cellStart.assign(cells + 1, 0);
    m_squareWords = (static_cast<size_t>(m_x.fineCount) + kWordBits - 1) / kWordBits;
    m_squares.assign(m_squareWords * static_cast<size_t>(m_y.fineCount), 0);
    m_entryCells.clear();
    for (const Bounds& b : m_entryBounds) {
        const CellRange fine{m_x.firstFineOf(b.minX), m_x.lastFineOf(b.maxX), m_y.firstFineOf(b.minY),
                             m_y.lastFineOf(b.maxY)};
        markSquares(fine);
        const CellRange range{fine.firstColumn >> kFineShift, fine.lastColumn >> kFineShift,
                              fine.firstRow >> kFineShift, fine.lastRow >> kFineShift};
        m_entryCells.push_back(range);
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            for (int c = range.firstColumn; c <= range.lastColumn; ++c)
                ++m_cellStart[static_cast<size_t>(row) * columns + static_cast<size_t>(c)];
    }
    for (size_t c = 0; c < cells; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_cellEntries.resize(m_cellStart[cells]);
    for (size_t i = m_entries.size(); i-- > 0;) {
        const CellEntry entry{m_entryBounds[i], static_cast<uint32_t>(i)};
        const CellRange& range = m_entryCells[i];
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            for (int c = range.firstColumn; c <= range.lastColumn; ++c)
                m_cellEntries[--m_cellStart[static_cast<size_t>(row) * columns + static_cast<size_t>(c)]] = entry;
    }
}

// A word at a time: the enemies' squares are marked on every rebuild, every
// frame while they move.
void HitGrid::markSquares(const CellRange& fine)
{
    constexpr uint64_t kAll = ~uint64_t{0};
    const auto first = static_cast<unsigned>(fine.firstColumn);
    const auto last = static_cast<unsigned>(fine.lastColumn);
    const unsigned firstWord = first / kWordBits, lastWord = last / kWordBits;
    const uint64_t firstMask = kAll << (first % kWordBits);
    const uint64_t lastMask = kAll >> (kWordBits - 1 - last % kWordBits);
    uint64_t* words = m_squares.data() + static_cast<size_t>(fine.firstRow) * m_squareWords;
    const uint64_t* end = words + static_cast<size_t>(fine.lastRow - fine.firstRow + 1) * m_squareWords;
    if (firstWord == lastWord) { // an enemy's width: one word a row, most often
        for (; words < end; words += m_squareWords)
            words[firstWord] |= firstMask & lastMask;
        return;
    }
    for (; words < end; words += m_squareWords) {
        words[firstWord] |= firstMask;
        for (unsigned w = firstWord + 1; w < lastWord; ++w)
            words[w] = kAll;
        words[lastWord] |= lastMask;
    }
}

void HitGrid::copyRects(uint32_t entry) const
{
    Entry& e = m_entries[entry];
    e.firstRect = static_cast<uint32_t>(m_rects.size());
    e.enemy->collectHitRects(m_rects);
    e.endRect = static_cast<uint32_t>(m_rects.size());
    e.copied = true;
}

size_t HitGrid::candidatesAt(const vx::Point& world) const
{
    if (m_version == kNeverBuilt)
        return 0;
    const size_t cell = cellAt(m_x.fineOf(world.x), m_y.fineOf(world.y));
    return m_cellStart[cell + 1] - m_cellStart[cell];
}
