/*
 * Runs one practice session at a time without letting it change the player's saved progress.
 * begin() copies the record through PlayerDatas::writeRecord(), finish() puts that copy back, and
 * end() also discards the session. Between begin() and finish(), noteHit() collects hits, which
 * tally() and hitPositions() summarise for as long as the session exists. Start turns a starting
 * point into text and back, and startHeight() turns it into a height in the stage.
 */
#include "Practice.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "PlayerDatas.hpp"
#include "engine/base/Log.hpp"

std::unique_ptr<Practice> Practice::s_current;

namespace {

constexpr std::string_view kStartWord = "start";
constexpr std::string_view kBossWord = "boss";
constexpr std::string_view kLineWord = "line";

// The record as its save file would hold it; empty when no scratch file can be had.
std::vector<unsigned char> copyRecord()
{
    // Goes through the save format, so the copy covers exactly the saved fields; menu selections
    // and the first-play flag are not in it.
    std::vector<unsigned char> bytes;
    FILE* file = std::tmpfile();
    if (!file) {
        VX_LOG_ERROR("Practice: no scratch file to copy the record into; the run may change it");
        return bytes;
    }
    PlayerDatas::shared()->writeRecord(file);
    const long size = std::ftell(file);
    // C requires a reposition between writing and reading the same stream.
    std::rewind(file);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    // A short read gives an empty copy, which restoreRecord() skips, so a partial record is never
    // put back. A failed ftell() also ends up empty.
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        bytes.clear();
    std::fclose(file);
    return bytes;
}

void restoreRecord(const std::vector<unsigned char>& bytes)
{
    if (bytes.empty())
        return;
    FILE* file = std::tmpfile();
    if (!file) {
        VX_LOG_ERROR("Practice: no scratch file to put the record back from");
        return;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::rewind(file);
    // After an incomplete write the player's record is left as it is; reading the fragment would
    // turn the missing values into 0 and false.
    if (written)
        PlayerDatas::shared()->readRecord(file, "the record before practice");
    std::fclose(file);
}

} // namespace

std::string Practice::Start::describe() const
{
    switch (kind) {
    case StartKind::kBattleLine: return std::string(kLineWord) + " " + std::to_string(line + 1);
    case StartKind::kBoss: return std::string(kBossWord);
    case StartKind::kBeginning: break;
    }
    return std::string(kStartWord);
}

std::optional<Practice::Start> Practice::Start::parse(std::string_view text)
{
    if (text == kStartWord)
        return Start{StartKind::kBeginning, 0};
    if (text == kBossWord)
        return Start{StartKind::kBoss, 0};
    if (!text.starts_with(kLineWord))
        return std::nullopt;
    text.remove_prefix(kLineWord.size());
    int n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The empty test comes first because front() on an empty view is undefined. Trailing
    // characters leave ptr short of the end, a number too large for int sets ec, and 0 or a
    // negative number fails n < 1.
    if (text.empty() || text.front() == '+' || ec != std::errc{} || ptr != text.data() + text.size() || n < 1)
        return std::nullopt;
    return Start{StartKind::kBattleLine, n - 1};
}

Practice::Practice(const StageChoice& stage, const Start& start, bool trainer)
    : m_stage(stage), m_start(start), m_trainer(trainer)
{}

void Practice::begin(const StageChoice& stage, const Start& start, bool trainer)
{
    // Must come before the copy: it puts back the record of a session still open, so the new copy
    // holds the player's own progress. It also destroys that session, so stage and start must not
    // refer into it.
    end();
    s_current = std::make_unique<Practice>(stage, start, trainer);
    s_current->m_record = copyRecord();
    s_current->m_hits.reserve(kMaxKeptHits);
}

void Practice::finish()
{
    // Restores once only. A second restore would undo progress made since the first. The session
    // itself stays, so its hits can still be read until end().
    if (!s_current || s_current->m_finished)
        return;
    restoreRecord(s_current->m_record);
    s_current->m_finished = true;
}

void Practice::end()
{
    finish();
    s_current.reset();
}

bool Practice::retry()
{
    if (!s_current)
        return false;
    // A copy, because begin() destroys the current session. Hits and their count start afresh;
    // only the hit map path is carried over.
    const Practice last = *s_current;
    begin(last.m_stage, last.m_start, last.m_trainer);
    s_current->m_hitMapPath = last.m_hitMapPath;
    return true;
}

// The trainer flag is not part of the key, so runs with and without it share one.
std::string Practice::sectionKey() const { return m_stage.toString() + " " + m_start.describe(); }

void Practice::noteHit(const vx::Point& mapPosition, std::string_view source)
{
    if (m_finished)
        return;
    // Counted before the cap is tested, so the count goes on rising after the list is full, while
    // tally() and hitPositions() cover only the kept hits.
    ++m_hitCount;
    if (m_hits.size() >= kMaxKeptHits)
        return;
    m_hits.push_back({mapPosition, source.empty() ? std::string(kUnnamedSource) : std::string(source)});
}

std::vector<vx::Point> Practice::hitPositions() const
{
    std::vector<vx::Point> positions;
    positions.reserve(m_hits.size());
    for (const Hit& hit : m_hits)
        positions.push_back(hit.mapPosition);
    return positions;
}

std::vector<Practice::Tally> Practice::tally() const { return tally(m_hits); }

std::vector<Practice::Tally> Practice::tally(const std::vector<Hit>& hits)
{
    // The map yields names in alphabetical order and the stable sort keeps it among equal counts:
    // hits b, a, c, c give c 2, a 1, b 1.
    std::map<std::string, int> counts;
    for (const Hit& hit : hits)
        ++counts[hit.source];
    std::vector<Tally> table;
    table.reserve(counts.size());
    for (const auto& [source, count] : counts)
        table.push_back({source, count});
    std::stable_sort(table.begin(), table.end(), [](const Tally& a, const Tally& b) { return a.count > b.count; });
    return table;
}

float Practice::startHeight(const Start& start, const std::vector<float>& lineHeights, float bossHeight)
{
    switch (start.kind) {
    case StartKind::kBattleLine:
        if (start.line >= 0 && static_cast<size_t>(start.line) < lineHeights.size())
            return lineHeights[static_cast<size_t>(start.line)];
        VX_LOG_WARN("Practice: the stage has %zu battle lines, no line %d; starting at its beginning",
                    lineHeights.size(), start.line + 1);
        return 0;
    case StartKind::kBoss:
        // A negative height stands for a stage without a boss; 0 is a valid boss height.
        if (bossHeight >= 0)
            return bossHeight;
        VX_LOG_WARN("Practice: the stage has no boss; starting at its beginning");
        return 0;
    case StartKind::kBeginning: break;
    }
    return 0;
}
