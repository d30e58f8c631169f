#pragma once
// A practice run: a stage started at its beginning, at one of its battle
// lines or at its boss, with the trainer switch that counts hits instead of
// taking hit points. Every hit is kept (where on the map, which pattern) for
// the hit map. A practice run leaves the player record as it found it: the
// record is copied when the run begins and put back when it ends, so no
// money, medal, unlock, score or spent item survives it. Its bests live in
// PracticeBests, a file of their own.
//
// Ownership: the one practice under way is held by a unique_ptr from begin()
// to end(); the record's copy is a value inside it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StageChoice.hpp"
#include "engine/math/Types.hpp"

class Practice {
public:
    enum class StartKind { kBeginning, kBattleLine, kBoss };
    struct Start {
        StartKind kind = StartKind::kBeginning;
        int line = 0; // the battle line, counted from 0, for kBattleLine
        // "start", "line N" (counted from 1) or "boss".
        std::string describe() const;
        // "start", "lineN" (N from 1) or "boss"; nothing else.
        static std::optional<Start> parse(std::string_view text);
        bool operator==(const Start&) const = default;
    };
    struct Hit {
        vx::Point mapPosition; // x across, y up the stage's map
        std::string source;    // the pattern that hit
    };
    struct Tally {
        std::string source;
        int count = 0;
        bool operator==(const Tally&) const = default;
    };
    // The name a hit by a pattern without a name is counted under.
    static constexpr const char* kUnnamedSource = "unnamed pattern";
    // A run that somehow takes more hits keeps counting, but marks no more.
    static constexpr size_t kMaxKeptHits = 4096;

    // Null outside a practice run.
    static Practice* current() { return s_current.get(); }
    // The next stage built is played as practice from `start`; copies the record.
    static void begin(const StageChoice& stage, const Start& start, bool trainer);
    // The run is over: the record is put back as it was at begin(); the
    // practice stays current (for its hit map and a retry), taking no more hits.
    static void finish();
    // Finishes the practice, if any, and drops it.
    static void end();
    // Finishes the practice under way and begins it again from its start.
    // False when no practice is current.
    static bool retry();
    bool isFinished() const { return m_finished; }

    const StageChoice& getStage() const { return m_stage; }
    const Start& getStart() const { return m_start; }
    bool isTrainer() const { return m_trainer; }
    // "C:L:D start", the key of this run's section among the bests.
    std::string sectionKey() const;

    void noteHit(const vx::Point& mapPosition, std::string_view source);
    int getHitCount() const { return m_hitCount; }
    const std::vector<Hit>& getHits() const { return m_hits; }
    // Each source once with its count, the most hits first (ties by name).
    std::vector<Tally> tally() const;
    static std::vector<Tally> tally(const std::vector<Hit>& hits);

    // Where the hit map is written as a PNG when the run ends (empty: nowhere).
    void setHitMapPath(std::string path) { m_hitMapPath = std::move(path); }
    const std::string& getHitMapPath() const { return m_hitMapPath; }
    // The positions of the kept hits, for the hit map's marks.
    std::vector<vx::Point> hitPositions() const;

    // The map height at which a stage started from `start` begins, given
    // the heights of its battle lines and of its boss, both bottom-up (no
    // boss: negative). A battle line beyond the last, or a missing boss,
    // starts at the beginning.
    static float startHeight(const Start& start, const std::vector<float>& lineHeights, float bossHeight);

    Practice(const StageChoice& stage, const Start& start, bool trainer);

private:
    static std::unique_ptr<Practice> s_current;
    StageChoice m_stage;
    Start m_start;
    bool m_trainer = false;
    bool m_finished = false;
    int m_hitCount = 0;
    std::vector<Hit> m_hits;
    std::string m_hitMapPath;
    std::vector<unsigned char> m_record; // the record as it was at begin()
};
