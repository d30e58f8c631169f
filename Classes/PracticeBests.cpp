/*
 * Keeps the best score and fewest hits of each section in a map, and moves that map to and from a
 * small text file. load() reads the file and has parse() take it apart, and the map is filled only
 * when the whole text is accepted. offer() merges a run into the map in memory, so nothing reaches
 * the disk until save() writes the text of serialise() through RecordStore. A load that ignored
 * the file sets a flag that makes save() refuse until a later load succeeds.
 */
#include "PracticeBests.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <sys/stat.h>

#include "RecordStore.hpp"
#include "engine/base/Log.hpp"

namespace {

// Takes a number and the one space after it off the front of `text`. On failure `text` is left as
// it was.
std::optional<int> number(std::string_view& text)
{
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a minus sign and reports a value too large for int through `ec`, so both
    // are refused here. A number that ends the text is refused too, as a space must follow.
    if (text.empty() || ec != std::errc{} || value < 0 || ptr == text.data() + text.size() || *ptr != ' ')
        return std::nullopt;
    text.remove_prefix(static_cast<size_t>(ptr - text.data()) + 1);
    return value;
}

// The file's bytes, or the reason it is not read.
std::optional<std::string> readFile(const std::string& path, std::string& why)
{
    // The kind of file is checked before fopen(), which would wait for a writer on a FIFO.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return std::nullopt;
    }
    if (static_cast<uint64_t>(st.st_size) > PracticeBests::kMaxFileSize) {
        why = "larger than " + std::to_string(PracticeBests::kMaxFileSize) + " bytes";
        return std::nullopt;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        why = "cannot be opened";
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(st.st_size), '\0');
    const size_t read = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    // Fewer bytes arrive when the file shrank after stat() or a read failed.
    if (read != text.size()) {
        why = "could not be read whole";
        return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<std::map<std::string, PracticeBests::Best>> PracticeBests::parse(std::string_view text, std::string& why)
{
    std::map<std::string, Best> bests;
    const std::string_view header = kHeader;
    if (!text.starts_with(header) || text.size() == header.size() || text[header.size()] != '\n') {
        why = "it is not a practice bests file of this version";
        return std::nullopt;
    }
    text.remove_prefix(header.size() + 1);
    for (int lineNo = 2; !text.empty(); ++lineNo) {
        // Every line, the last included, must end in a newline, so a file cut off in mid-line is
        // refused.
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            why = "line " + std::to_string(lineNo) + " is cut short";
            return std::nullopt;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // "120 3 1:2:0 start" gives score 120, then hits 3, and leaves "1:2:0 start" as the
        // section, spaces included.
        const std::optional<int> score = number(line);
        const std::optional<int> hits = score ? number(line) : std::nullopt;
        if (!hits || line.empty()) {
            why = "line " + std::to_string(lineNo) + " is not \"SCORE HITS SECTION\"";
            return std::nullopt;
        }
        // When a section appears twice, the later line wins.
        bests[std::string(line)] = {*score, *hits};
    }
    return bests;
}

std::string PracticeBests::serialise() const
{
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [section, best] : m_bests)
        text += std::to_string(best.score) + " " + std::to_string(best.hits) + " " + section + "\n";
    return text;
}

bool PracticeBests::load(const std::string& path)
{
    m_bests.clear();
    m_keptFromSaves = false;
    struct stat st {};
    // lstat() looks at the link itself, so a link whose target is missing does not count as a
    // first practice: it fails in readFile() and is kept from saves.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        return true; // a first practice: nothing kept yet
    std::string why;
    std::optional<std::map<std::string, Best>> bests;
    if (const std::optional<std::string> text = readFile(path, why))
        bests = parse(*text, why);
    if (!bests) {
        VX_LOG_WARN("PracticeBests: %s is ignored (%s); it is kept as it is, and no bests are saved over it",
                    path.c_str(), why.c_str());
        m_keptFromSaves = true;
        return false;
    }
    m_bests = std::move(*bests);
    return true;
}

bool PracticeBests::save(const std::string& path) const
{
    if (m_keptFromSaves) {
        VX_LOG_WARN("PracticeBests: not saving over %s, which could not be read", path.c_str());
        return false;
    }
    FILE* file = RecordStore::openPath(path, RMS_WRITE);
    if (!file)
        return false;
    const std::string text = serialise();
    // A short write is abandoned, so the file already at `path` stays as it was.
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        RecordStore::abandonPath(path, file);
        VX_LOG_ERROR("PracticeBests: could not write %s", path.c_str());
        return false;
    }
    return RecordStore::commitPath(path, file);
}

bool PracticeBests::offer(const std::string& section, int score, int hits)
{
    const auto found = m_bests.find(section);
    if (found == m_bests.end()) {
        m_bests[section] = {score, hits};
        return true;
    }
    Best& best = found->second;
    // Score and hits are judged apart, so a best can join two runs: 500 with 3 hits, offered 400
    // with 1, becomes 500 with 1 and returns true. Equalling a best returns false.
    const bool better = score > best.score || hits < best.hits;
    best.score = std::max(best.score, score);
    best.hits = std::min(best.hits, hits);
    return better;
}

std::optional<PracticeBests::Best> PracticeBests::best(const std::string& section) const
{
    const auto found = m_bests.find(section);
    if (found == m_bests.end())
        return std::nullopt;
    return found->second;
}
