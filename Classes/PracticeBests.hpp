#pragma once
// The bests of practice, per section ("C:L:D start", see Practice::sectionKey):
// the highest score and the fewest hits. They live in a file of their own
// beside the save (RecordStore's "practice" record), never in the record.
//
// The file is text: a header line, then one line per section,
// "SCORE HITS SECTION". A file that is there but cannot be read, is too
// large, has another header or a bad line is ignored as a whole with a
// warning that names it and the reason, and it is never saved over: its
// bests may still be wanted, so a save is refused until it is moved away.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class PracticeBests {
public:
    static constexpr const char* kRecordName = "practice";
    static constexpr const char* kHeader = "vexaris practice bests 1";
    // As large as RecordStore writes over.
    static constexpr uint64_t kMaxFileSize = 64 * 1024;

    struct Best {
        int score = 0;
        int hits = 0;
        bool operator==(const Best&) const = default;
    };

    // Reads the bests at `path`; a missing file is no bests. False (warned)
    // when the file is there but ignored; it is then kept from saves.
    bool load(const std::string& path);
    // Writes every best durably; refused (logged) after a load that ignored the file.
    bool save(const std::string& path) const;
    // Parses the file's text; the reason in `why` when it is refused.
    static std::optional<std::map<std::string, Best>> parse(std::string_view text, std::string& why);
    std::string serialise() const;

    // Keeps the run's score and hits where they beat the section's bests;
    // true when either did.
    bool offer(const std::string& section, int score, int hits);
    std::optional<Best> best(const std::string& section) const;
    bool isKeptFromSaves() const { return m_keptFromSaves; }
    size_t size() const { return m_bests.size(); }

private:
    std::map<std::string, Best> m_bests;
    bool m_keptFromSaves = false;
};
