/*
 * Turns a text score into notes and writes those notes as a MIDI file; it also lists the presets a
 * SoundFont offers. parseScore runs a Parser, which joins lines into statements, carries them out
 * in file order and unrolls patterns into timed notes for each channel. Channels, patterns and the
 * meter must therefore stand before the tracks that rely on them. writeMidiFile takes the finished
 * Score, converts steps to ticks and builds the whole file in memory before saving it. Failures
 * are reported through the error string, which must not be null, and parsing stops at the first
 * one.
 */
#include "Score.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <strings.h>

namespace music {

namespace {

// The index of a name is its MIDI program number, so the order must not change. The table must
// also stay full: a missing entry would leave a null pointer for strcasecmp to read.
const char* const kGeneralMidi[128] = {
    "Acoustic Grand Piano",
    "Bright Acoustic Piano",
    "Electric Grand Piano",
    "Honky-tonk Piano",
    "Electric Piano 1",
    "Electric Piano 2",
    "Harpsichord",
    "Clavinet",
    "Celesta",
    "Glockenspiel",
    "Music Box",
    "Vibraphone",
    "Marimba",
    "Xylophone",
    "Tubular Bells",
    "Dulcimer",
    "Drawbar Organ",
    "Percussive Organ",
    "Rock Organ",
    "Church Organ",
    "Reed Organ",
    "Accordion",
    "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (nylon)",
    "Acoustic Guitar (steel)",
    "Electric Guitar (jazz)",
    "Electric Guitar (clean)",
    "Electric Guitar (muted)",
    "Overdriven Guitar",
    "Distortion Guitar",
    "Guitar Harmonics",
    "Acoustic Bass",
    "Electric Bass (finger)",
    "Electric Bass (pick)",
    "Fretless Bass",
    "Slap Bass 1",
    "Slap Bass 2",
    "Synth Bass 1",
    "Synth Bass 2",
    "Violin",
    "Viola",
    "Cello",
    "Contrabass",
    "Tremolo Strings",
    "Pizzicato Strings",
    "Orchestral Harp",
    "Timpani",
    "String Ensemble 1",
    "String Ensemble 2",
    "Synth Strings 1",
    "Synth Strings 2",
    "Choir Aahs",
    "Voice Oohs",
    "Synth Voice",
    "Orchestra Hit",
    "Trumpet",
    "Trombone",
    "Tuba",
    "Muted Trumpet",
    "French Horn",
    "Brass Section",
    "Synth Brass 1",
    "Synth Brass 2",
    "Soprano Sax",
    "Alto Sax",
    "Tenor Sax",
    "Baritone Sax",
    "Oboe",
    "English Horn",
    "Bassoon",
    "Clarinet",
    "Piccolo",
    "Flute",
    "Recorder",
    "Pan Flute",
    "Blown Bottle",
    "Shakuhachi",
    "Whistle",
    "Ocarina",
    "Lead 1 (square)",
    "Lead 2 (sawtooth)",
    "Lead 3 (calliope)",
    "Lead 4 (chiff)",
    "Lead 5 (charang)",
    "Lead 6 (voice)",
    "Lead 7 (fifths)",
    "Lead 8 (bass + lead)",
    "Pad 1 (new age)",
    "Pad 2 (warm)",
    "Pad 3 (polysynth)",
    "Pad 4 (choir)",
    "Pad 5 (bowed)",
    "Pad 6 (metallic)",
    "Pad 7 (halo)",
    "Pad 8 (sweep)",
    "FX 1 (rain)",
    "FX 2 (soundtrack)",
    "FX 3 (crystal)",
    "FX 4 (atmosphere)",
    "FX 5 (brightness)",
    "FX 6 (goblins)",
    "FX 7 (echoes)",
    "FX 8 (sci-fi)",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Bagpipe",
    "Fiddle",
    "Shanai",
    "Tinkle Bell",
    "Agogo",
    "Steel Drums",
    "Woodblock",
    "Taiko Drum",
    "Melodic Tom",
    "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise",
    "Breath Noise",
    "Seashore",
    "Bird Tweet",
    "Telephone Ring",
    "Helicopter",
    "Applause",
    "Gunshot",
};

// Kit name to the program number sent on the drum channel. These names are matched with their
// exact case, unlike the instrument names above.
const std::map<std::string, int> kDrumKits = {{"Standard", 0}, {"Room", 8},  {"Power", 16}, {"Electronic", 24},
                                              {"TR-808", 25},  {"Jazz", 32}, {"Brush", 40}, {"Orchestra", 48}};

// Drum names of the percussion key map, for drum channels.
const std::map<std::string, int> kDrums = {
    {"kick", 36},  {"rim", 37},    {"snare", 38},   {"clap", 39},   {"snare2", 40}, {"tomlo", 43}, {"hat", 42},
    {"pedal", 44}, {"tommid", 47}, {"openhat", 46}, {"tomhi", 50},  {"crash", 49},  {"ride", 51},  {"china", 52},
    {"tamb", 54},  {"splash", 55}, {"cowbell", 56}, {"crash2", 57}, {"shaker", 70},
};

// Used for a note that gives no velocity of its own after '@'.
constexpr int kDefaultVelocity = 96;
constexpr int kMaxNesting = 16; // patterns using patterns; deeper is a loop

// One statement after its continuation lines have been joined. It always holds at least one word,
// so words[0] can be read unchecked; line is where it began, and errors point there.
struct Statement {
    int line;
    std::vector<std::string> words;
};

// Holds the state of one parse. Nothing is reset between runs, so each score needs a Parser of its
// own.
class Parser {
public:
    explicit Parser(std::string path) : m_path(std::move(path)) {}

    std::optional<Score> run(std::string* error);

private:
    bool fail(int line, const std::string& what)
    {
        m_error = m_path + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    bool read(std::vector<Statement>& out);
    bool number(const Statement& s, size_t i, int lo, int hi, int& value);
    bool channel(const Statement& s);
    bool expand(const std::vector<std::string>& tokens, int line, int transpose, int depth, Channel& c, int& step);
    bool event(const std::string& token, int line, int transpose, Channel& c, int& step);
    bool key(const std::string& text, int line, int transpose, const Channel& c, int& value);

    std::string m_path, m_error;
    Score m_score;
    // Pattern name to its tokens, not yet unrolled. They are looked up only when a track uses
    // them, so a pattern may name one defined further down, as long as both come before the track.
    // A second def of a name replaces the first for later tracks.
    std::map<std::string, std::vector<std::string>> m_defs;
    std::map<std::string, int> m_position; // channel name -> steps written
};

// Splits at white space, except inside double quotes, which are dropped. So channel lead "Synth
// Bass 1" volume 90 gives five words, the third being Synth Bass 1. A quote left open takes the
// rest of the text as one word.
std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char ch : text) {
        if (ch == '"') {
            // Pushed even when empty, so that "" still counts as a word.
            if (quoted)
                words.push_back(word), word.clear();
            quoted = !quoted;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(ch))) {
            if (!word.empty())
                words.push_back(word), word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool Parser::read(std::vector<Statement>& out)
{
    std::ifstream in(m_path);
    if (!in)
        return fail(0, "cannot read the score");
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // A comment starts with a '#' that begins a word ("F#4" is a note).
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                // The cut comes before quotes are looked at, so a '#' after a space starts a
                // comment inside quotes too.
                text.resize(i);
                break;
            }
        // An indented line carries on the statement above it. This must be tested before
        // splitting, which loses the leading space.
        const bool continued = !text.empty() && std::isspace(static_cast<unsigned char>(text[0]));
        std::vector<std::string> words = splitWords(text);
        // Blank lines and lines with only a comment vanish here, so they may stand between a
        // statement and its continuation.
        if (words.empty())
            continue;
        if (continued && !out.empty())
            out.back().words.insert(out.back().words.end(), words.begin(), words.end());
        else
            out.push_back({line, std::move(words)});
    }
    return true;
}

// Reads word i of the statement as a whole decimal number in lo..hi. On failure value keeps what
// it had.
bool Parser::number(const Statement& s, size_t i, int lo, int hi, int& value)
{
    if (i >= s.words.size())
        return fail(s.line, "\"" + s.words[0] + "\" needs a number");
    char* end = nullptr;
    const long v = std::strtol(s.words[i].c_str(), &end, 10);
    // Leftover characters, as in 12x, fail through *end. A number too big for long is clamped by
    // strtol and so still falls outside the range.
    if (*end || v < lo || v > hi)
        return fail(s.line,
                    "\"" + s.words[i] + "\" is not a number in " + std::to_string(lo) + ".." + std::to_string(hi));
    value = static_cast<int>(v);
    return true;
}

// Settings may come in any order after the instrument; those left out keep the defaults of
// Channel.
bool Parser::channel(const Statement& s)
{
    if (s.words.size() < 3)
        return fail(s.line, "channel NAME \"INSTRUMENT\" [drums] [volume N] [pan N] [reverb N] [chorus N]");
    Channel c;
    c.name = s.words[1];
    c.instrument = s.words[2];
    for (size_t i = 3; i < s.words.size(); ++i) {
        const std::string& w = s.words[i];
        // Points at the field a setting writes to, or is null. "drums" gives null as well, which
        // is why it is tested before the unknown setting is reported.
        int* field = w == "volume"   ? &c.volume
                     : w == "pan"    ? &c.pan
                     : w == "reverb" ? &c.reverb
                     : w == "chorus" ? &c.chorus
                                     : nullptr;
        if (w == "drums")
            c.drums = true;
        else if (!field)
            return fail(s.line, "unknown channel setting \"" + w + "\"");
        else if (!number(s, ++i, 0, 127, *field))
            return false;
    }
    // Looked up only after the loop, because "drums" may come last and decides which table the
    // name belongs to.
    c.program = generalMidiProgram(c.instrument, c.drums);
    if (c.program < 0)
        return fail(s.line, "instrument \"" + c.instrument + "\" is not a General MIDI " +
                                (c.drums ? "drum kit" : "instrument"));
    // Names must be unique: tracks find their channel by name, and m_position counts steps by
    // name.
    for (const Channel& other : m_score.channels)
        if (other.name == c.name)
            return fail(s.line, "channel \"" + c.name + "\" twice");
    m_score.channels.push_back(std::move(c));
    return true;
}

// Turns one key into a MIDI number. For C#4, C gives 0, the sharp makes it 1 and octave 4 adds 60,
// so the result is 61. Cb4 gives 59, the same key as B3.
bool Parser::key(const std::string& text, int line, int transpose, const Channel& c, int& value)
{
    if (c.drums) {
        const auto it = kDrums.find(text);
        if (it == kDrums.end())
            return fail(line, "unknown drum \"" + text + "\"");
        // Drum names ignore transpose, since a shifted number would be a different drum rather
        // than a higher one.
        value = it->second;
        return true;
    }
    // Semitones above C, indexed from A. Octaves change at C, so A and B lie at the top of their
    // octave with 9 and 11.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return fail(line, "\"" + text + "\" is not a note (like C#4)");
    int k = kSemitone[text[0] - 'A'];
    size_t i = 1;
    if (text[i] == '#')
        ++k, ++i;
    else if (text[i] == 'b')
        --k, ++i;
    char* end = nullptr;
    const long octave = std::strtol(text.c_str() + i, &end, 10);
    // The test on i catches a note without an octave, such as C#, for which strtol would return 0
    // without complaint.
    if (*end || i == text.size() || octave < 0 || octave > 8)
        return fail(line, "\"" + text + "\" is not a note (like C#4)");
    value = k + 12 * (static_cast<int>(octave) + 1) + transpose;
    // Written notes reach only from 11 (Cb0) to 120 (B#8), so a failure here comes from the
    // transposition.
    if (value < 0 || value > 127)
        return fail(line, "\"" + text + "\" transposed leaves the MIDI range");
    return true;
}

// NOTES:LENGTH[@VELOCITY], NOTES = r | KEY(+KEY)*
bool Parser::event(const std::string& token, int line, int transpose, Channel& c, int& step)
{
    // expand passes only tokens that contain a colon, so it is always found.
    const size_t colon = token.find(':');
    std::string lengthText = token.substr(colon + 1);
    int velocity = kDefaultVelocity;
    if (const size_t at = lengthText.find('@'); at != std::string::npos) {
        // Text that is not a number becomes 0 here and is refused by the range check below.
        velocity = std::atoi(lengthText.c_str() + at + 1);
        lengthText.resize(at);
        if (velocity < 1 || velocity > 127)
            return fail(line, "velocity of \"" + token + "\" is not in 1..127");
    }
    char* end = nullptr;
    const long length = std::strtol(lengthText.c_str(), &end, 10);
    if (*end || lengthText.empty() || length < 1 || length > 1024)
        return fail(line, "length of \"" + token + "\" is not a count of sixteenths");
    const std::string keys = token.substr(0, colon);
    // A rest adds no notes but still moves the position on, like any other event.
    if (keys != "r") {
        std::stringstream list(keys);
        std::string one;
        while (std::getline(list, one, '+')) {
            int k = 0;
            if (!key(one, line, transpose, c, k))
                return false;
            // All keys of a chord get the same step. At step 16, C4+E4+G4:8@100 adds three notes
            // of length 8 and velocity 100, and the position then moves once, to 24.
            c.notes.push_back({step, static_cast<int>(length), k, velocity});
        }
    }
    step += static_cast<int>(length);
    return true;
}

// Tokens: events, "|" (must fall on a bar line), or NAME[^SEMITONES][*COUNT].
bool Parser::expand(const std::vector<std::string>& tokens, int line, int transpose, int depth, Channel& c, int& step)
{
    // A track starts at depth 0, so sixteen patterns may nest inside each other. A pattern that
    // uses itself would otherwise recurse until the stack ran out.
    if (depth > kMaxNesting)
        return fail(line, "patterns nest too deep (a pattern that uses itself?)");
    // Uses the meter as it stands now, so a meter statement must come before the tracks whose bar
    // lines it governs.
    const int bar = m_score.meter * kStepsPerBeat;
    for (const std::string& token : tokens) {
        if (token == "|") {
            // Checks the position in the channel, not in the pattern. A pattern containing a bar
            // line therefore fails if it is started in the wrong place.
            if (step % bar)
                return fail(line, "bar line at beat " + std::to_string(step / 4.0 + 1) + " of channel " + c.name +
                                      " is not on a bar");
            continue;
        }
        if (token.find(':') != std::string::npos) {
            if (!event(token, line, transpose, c, step))
                return false;
            continue;
        }
        std::string name = token;
        int count = 1, shift = 0;
        // The count is cut off first, because cutting at '^' would throw it away. From riff^-5*2
        // this takes count 2 and leaves riff^-5, then the next step takes shift -5 and leaves
        // riff. The shift must be written before the count.
        if (const size_t star = name.find('*'); star != std::string::npos)
            count = std::atoi(name.c_str() + star + 1), name.resize(star);
        if (const size_t hat = name.find('^'); hat != std::string::npos)
            shift = std::atoi(name.c_str() + hat + 1), name.resize(hat);
        const auto def = m_defs.find(name);
        if (def == m_defs.end())
            return fail(line, "unknown pattern \"" + name + "\"");
        // This also refuses a count that is not a number, which atoi turned into 0.
        if (count < 1 || count > 256)
            return fail(line, "repeat count of \"" + token + "\" is not in 1..256");
        // Shifts add up on the way down: a pattern used with ^12 that uses another with ^-5 plays
        // the inner one 7 semitones up. The line passed on stays that of the track, so errors
        // inside a pattern name the track that played it.
        for (int i = 0; i < count; ++i)
            if (!expand(def->second, line, transpose + shift, depth + 1, c, step))
                return false;
    }
    return true;
}

std::optional<Score> Parser::run(std::string* error)
{
    std::vector<Statement> statements;
    m_score.path = m_path;
    bool ok = read(statements);
    // Having ok in the condition ends the loop at the first bad statement, so the first message is
    // the one that is kept.
    for (size_t i = 0; ok && i < statements.size(); ++i) {
        const Statement& s = statements[i];
        const std::string& w = s.words[0];
        // Without the "=" a def or track matches no branch below and is reported as unknown.
        // Nothing after the "=" is allowed and gives an empty body.
        const bool body = (w == "def" || w == "track") && s.words.size() >= 3 && s.words[2] == "=";
        if (w == "tempo")
            ok = number(s, 1, 30, 300, m_score.tempo);
        else if (w == "meter")
            ok = number(s, 1, 2, 12, m_score.meter);
        else if (w == "bars")
            ok = number(s, 1, 1, 1000, m_score.bars);
        else if (w == "loop" && s.words.size() == 2 && (s.words[1] == "yes" || s.words[1] == "no"))
            m_score.loop = s.words[1] == "yes";
        else if (w == "channel")
            ok = channel(s);
        else if (w == "def" && body)
            m_defs[s.words[1]] = std::vector<std::string>(s.words.begin() + 3, s.words.end());
        else if (w == "track" && body) {
            // Searched anew for each track, because a later channel statement can move the
            // vector's elements.
            const auto c = std::find_if(m_score.channels.begin(), m_score.channels.end(),
                                        [&](const Channel& ch) { return ch.name == s.words[1]; });
            if (c == m_score.channels.end())
                ok = fail(s.line, "track of unknown channel \"" + s.words[1] + "\"");
            else
                ok = expand({s.words.begin() + 3, s.words.end()}, s.line, 0, 0, *c, m_position[c->name]);
        } else
            ok = fail(s.line, "unknown statement \"" + w + "\"");
    }
    // The bars statement accepts only 1 and up, so 0 here means that none was given.
    if (ok && (m_score.bars == 0 || m_score.channels.empty()))
        ok = fail(0, "a score needs bars and at least one channel");
    for (const Channel& c : m_score.channels) {
        if (!ok)
            break;
        // Each channel must fill the piece exactly, with rests where it is silent. A channel
        // without a track stands at 0 and fails too.
        if (m_position[c.name] != m_score.steps())
            ok = fail(0, "channel " + c.name + " lasts " + std::to_string(m_position[c.name]) +
                             " sixteenths, the piece " + std::to_string(m_score.steps()));
    }
    if (!ok) {
        *error = m_error;
        return std::nullopt;
    }
    return m_score;
}

// Reads four bytes, lowest first. The cast on the top byte keeps values from 128 up from being
// shifted into the sign bit of an int.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Writes a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on all but the last. For example, 480 is 3 * 128 + 96 and becomes 0x83 0x60. Five bytes are
// enough for 32 bits.
void putVarLen(std::vector<unsigned char>& out, uint32_t v)
{
    unsigned char bytes[5];
    int n = 0;
    // Runs at least once, so that 0 still yields one byte.
    do {
        bytes[n++] = static_cast<unsigned char>(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n--)
        out.push_back(static_cast<unsigned char>(bytes[n] | (n ? 0x80 : 0)));
}

// Writes the low bytes of v, highest first: 480 in two bytes is 0x01 0xE0. Higher bits that do not
// fit are dropped.
void putBE(std::vector<unsigned char>& out, uint32_t v, int bytes)
{
    while (bytes--)
        out.push_back(static_cast<unsigned char>(v >> (8 * bytes)));
}

// A MIDI event at an absolute tick. The bytes leave out the delta time, which putTrack can work
// out only after sorting.
struct Event {
    uint32_t tick;
    int order; // at one tick: set-up, then note-offs, then note-ons
    std::vector<unsigned char> bytes;
};

// Appends one complete track chunk to file. Takes its own copy of the events to sort. No event may
// lie after endTick, because the unsigned difference at the end would wrap to a huge delay.
void putTrack(std::vector<unsigned char>& file, std::vector<Event> events, uint32_t endTick)
{
    // The sort must be stable: set-up events share tick and order, and the bank has to stay ahead
    // of the program change.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<unsigned char> body;
    uint32_t now = 0;
    for (const Event& e : events) {
        putVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end mark waits until endTick, so the track lasts past its final event.
    putVarLen(body, endTick - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The chunk length goes before the data but is known only now, which is why the body is built
    // apart.
    putBE(file, static_cast<uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
}

} // namespace

// Returns the program number, or -1 for an unknown name. Instruments match in any mix of case,
// drum kits only as written in the table.
int generalMidiProgram(const std::string& name, bool drums)
{
    if (drums) {
        const auto it = kDrumKits.find(name);
        return it == kDrumKits.end() ? -1 : it->second;
    }
    for (int i = 0; i < 128; ++i)
        if (strcasecmp(kGeneralMidi[i], name.c_str()) == 0)
            return i;
    return -1;
}

std::optional<Score> parseScore(const std::string& path, std::string* error) { return Parser(path).run(error); }

// Returns the (bank, preset) pairs of a SoundFont, reading only its headers and leaving the
// samples on disk.
std::optional<std::set<std::pair<int, int>>> soundfontPresets(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    auto bad = [&](const char* why) {
        *error = "soundfont " + path + ": " + why;
        return std::nullopt;
    };
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12))
        return bad("cannot read (is the soundfont package installed?)");
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0)
        return bad("not a SoundFont 2 file");
    // Walk the top-level LISTs, skipping the sample data, to the preset headers.
    unsigned char chunk[12];
    // Reads a chunk's id, size and list type in one go; the type already belongs to the chunk's
    // content.
    while (in.read(reinterpret_cast<char*>(chunk), 12)) {
        const uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "LIST", 4) != 0 || std::memcmp(chunk + 8, "pdta", 4) != 0) {
            // Four bytes of the content have been read, and an odd size is followed by a padding
            // byte. For a size of 1001 that means 997 + 1, so 998 more. The subtraction is done in
            // a signed type so that a size below 4 does not wrap.
            in.seekg(static_cast<std::streamoff>(size) - 4 + (size & 1), std::ios::cur);
            continue;
        }
        unsigned char sub[8];
        // Starts at 4 because the list's size includes its type field. The loop ends when no
        // further sub-chunk header fits.
        for (uint32_t used = 4; used + 8 <= size && in.read(reinterpret_cast<char*>(sub), 8);) {
            const uint32_t subSize = le32(sub + 4);
            used += 8 + subSize;
            if (std::memcmp(sub, "phdr", 4) != 0) {
                in.seekg(subSize, std::ios::cur);
                continue;
            }
            constexpr uint32_t kRecord = 38; // name[20], preset, bank, bag, library, genre, morphology
            std::vector<unsigned char> records(subSize);
            if (subSize < kRecord || !in.read(reinterpret_cast<char*>(records.data()), subSize))
                return bad("preset headers are cut short");
            std::set<std::pair<int, int>> presets;
            // Needing room for two records at each step leaves out the last one. With 114 bytes,
            // three records, it takes those at 0 and 38 and stops. The bank goes first in the pair
            // although the preset comes first in the record.
            for (uint32_t at = 0; at + 2 * kRecord <= subSize; at += kRecord) // the last is the terminal record
                presets.insert({records[at + 22] | records[at + 23] << 8, records[at + 20] | records[at + 21] << 8});
            return presets;
        }
        break;
    }
    return bad("no preset headers");
}

// Writes a conductor track with tempo and meter, then one track per channel. The output is opened
// only once all bytes are ready, so a score with too many channels leaves an existing file
// untouched. The tempo must not be 0, as it is divided by below; the parser ensures 30..300.
bool writeMidiFile(const Score& score, const std::string& path, std::string* error)
{
    constexpr uint32_t kTicksPerBeat = 480, kTicksPerStep = kTicksPerBeat / kStepsPerBeat;
    const uint32_t end = static_cast<uint32_t>(score.steps()) * kTicksPerStep;
    // Converts the tail from seconds to ticks, since tracks are timed in beats: one second at
    // tempo 120 is 2 beats, or 960 ticks.
    const uint32_t tail = end + static_cast<uint32_t>(kTailSeconds * score.tempo / 60.0 * kTicksPerBeat);
    std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    putBE(file, static_cast<uint32_t>(score.channels.size() + 1), 2);
    putBE(file, kTicksPerBeat, 2);
    // MIDI gives the tempo as microseconds per beat in three bytes. Tempo 120 gives 500000, and
    // the slowest the parser accepts, 30, gives 2000000, which still fits.
    const uint32_t microsPerBeat = 60000000u / static_cast<uint32_t>(score.tempo);
    std::vector<Event> conductor = {
        {0,
         0,
         {0xFF, 0x51, 0x03, static_cast<unsigned char>(microsPerBeat >> 16),
          static_cast<unsigned char>(microsPerBeat >> 8), static_cast<unsigned char>(microsPerBeat)}},
        {0, 0, {0xFF, 0x58, 0x04, static_cast<unsigned char>(score.meter), 2, 24, 8}},
    };
    putTrack(file, conductor, tail);
    int next = 0;
    for (const Channel& c : score.channels) {
        // Channel 9, counting from 0, is the percussion channel, so pitched channels step over it:
        // the ninth gets 8, the tenth 10 and the fifteenth 15. Drum channels share 9 and use up no
        // number.
        const int ch = c.drums ? 9 : next + (next >= 9 ? 1 : 0);
        if (!c.drums)
            ++next;
        if (ch > 15) {
            *error = score.path + ": more than 15 pitched channels";
            return false;
        }
        const auto status = [&](int kind) { return static_cast<unsigned char>(kind | ch); };
        const auto u7 = [](int v) { return static_cast<unsigned char>(v & 0x7F); };
        // The bank is sent before the program because a synthesizer applies it at the next program
        // change.
        std::vector<Event> events = {
            {0, 0, {status(0xB0), 0, u7(c.drums ? 0 : 0)}}, {0, 0, {status(0xC0), u7(c.program)}},
            {0, 0, {status(0xB0), 7, u7(c.volume)}},        {0, 0, {status(0xB0), 10, u7(c.pan)}},
            {0, 0, {status(0xB0), 91, u7(c.reverb)}},       {0, 0, {status(0xB0), 93, u7(c.chorus)}},
        };
        for (const Note& n : c.notes) {
            const uint32_t on = static_cast<uint32_t>(n.step) * kTicksPerStep;
            // Drum hits are short; pitched notes end a hair early so that a
            // repeated key is struck again rather than merged.
            const uint32_t length = c.drums ? kTicksPerStep : static_cast<uint32_t>(n.length) * kTicksPerStep - 4;
            // Order 2 puts the strike after any release at the same tick. A drum hit lasts one
            // step, so its release meets a hit on the next step; the other way round, that new hit
            // would be cut off at once.
            events.push_back({on, 2, {status(0x90), u7(n.key), u7(n.velocity)}});
            events.push_back({on + length, 1, {status(0x80), u7(n.key), 0}});
        }
        putTrack(file, std::move(events), tail);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // One test covers both opening and writing, since a stream that failed to open stays failed
    // through the write.
    if (!out) {
        *error = path + ": cannot write";
        return false;
    }
    return true;
}

} // namespace music
