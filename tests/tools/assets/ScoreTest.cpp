// Text scores: what they play, and the faults a composer makes caught with
// the file, line and name.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Score.hpp"

namespace {

namespace fs = std::filesystem;

// Writing the same name again replaces the earlier file. The string is written by its length, so
// the binary bodies below keep their zero bytes.
fs::path writeFile(const std::string& name, const std::string& text)
{
    const fs::path p = fs::temp_directory_path() / ("vexaris-score-" + name);
    std::ofstream(p) << text;
    return p;
}

const std::string kHeader = "tempo 120\nmeter 4\nbars 2\nchannel lead \"Flute\"\nchannel kit \"Standard\" drums\n";

TEST(Score, PatternsRepeatTransposeAndFillThePiece)
{
    // "up" lasts 4 + 4 = 8 sixteenths and holds three notes. Played twice it reaches step 16,
    // where the bar line falls; the rest takes the track to 24 and F#4 to 32. That makes 3 + 3 + 1
    // = 7 notes, and the indented line continues the lead track.
    const fs::path p = writeFile("good", kHeader + "def up = C4:4 E4+G4:4@80   # a comment; F#4 is a note, not one\n"
                                                   "track lead = up up^2 | r:8\n"
                                                   "  F#4:8\n"
                                                   "track kit = kick+hat:16 snare:16\n");
    std::string error;
    const auto score = music::parseScore(p.string(), &error);
    ASSERT_TRUE(score) << error;
    // Eight beats at 120 a minute, half a second each.
    EXPECT_DOUBLE_EQ(score->seconds(), 4.0);
    const auto& lead = score->channels[0].notes;
    ASSERT_EQ(lead.size(), 7u);
    EXPECT_EQ(lead[0].key, 60);
    EXPECT_EQ(lead[1].velocity, 80);
    EXPECT_EQ(lead[3].key, 62);  // the second "up", two semitones higher
    EXPECT_EQ(lead[4].key, 66);  // E4 + 2
    EXPECT_EQ(lead[6].step, 24); // after the rest
    EXPECT_EQ(lead[6].key, 66);  // F#4 on the continued line
    EXPECT_EQ(score->channels[1].program, 0);
    // The kick of the opening "kick+hat" chord comes first, as key 36.
    EXPECT_EQ(score->channels[1].notes[0].key, 36);
}

TEST(Score, FaultsNameTheLineAndTheCulprit)
{
    struct Case {
        const char* body;
        const char* message;
    };
    // Some rows rest on arithmetic. C4:16 fills one bar of the two, hence 16 against 32. C4:4 is a
    // single beat, so the bar line after it falls at beat 2 instead of at the end of the bar. C8
    // is key 108, and 24 semitones more make 132, above the MIDI limit of 127. "def a = a" refers
    // to itself, so expanding it has to stop at a depth limit.
    const Case cases[] = {
        {"channel x \"Kazoo\"\n", ":6: instrument \"Kazoo\" is not a General MIDI instrument"},
        {"track lead = C4:16\ntrack kit = kick:32\n", "channel lead lasts 16 sixteenths, the piece 32"},
        {"track lead = C4:4 | C4:28\ntrack kit = kick:32\n", ":6: bar line at beat 2"},
        {"track lead = riff\n", ":6: unknown pattern \"riff\""},
        {"def a = a\ntrack lead = a\n", "nest too deep"},
        {"track lead = H4:32\n", "\"H4\" is not a note"},
        {"track kit = bongo:32\n", "unknown drum \"bongo\""},
        {"track lead = C4:0\n", "is not a count of sixteenths"},
        {"track lead = C4:32@200\n", "velocity"},
        {"def hi = C8:16\ntrack lead = hi^24 C4:16\n", "\"C8\" transposed leaves the MIDI range"},
    };
    for (const Case& c : cases) {
        // The cases share one file name, so the trace of the body is what tells a failing row from
        // the others.
        SCOPED_TRACE(c.body);
        const fs::path p = writeFile("bad", kHeader + c.body);
        std::string error;
        EXPECT_FALSE(music::parseScore(p.string(), &error));
        // Only a part of the message is compared, so the wording around it may change; the next
        // check wants the file's path in it as well.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    }
}

TEST(Score, InstrumentNamesAreGeneralMidi)
{
    // Programs count from 0, so the first instrument is 0 and the last 127. Case does not matter.
    // "Power" is found among the drum kits but not among the melodic instruments, where -1 means
    // no match.
    EXPECT_EQ(music::generalMidiProgram("Acoustic Grand Piano", false), 0);
    EXPECT_EQ(music::generalMidiProgram("electric bass (finger)", false), 33);
    EXPECT_EQ(music::generalMidiProgram("Gunshot", false), 127);
    EXPECT_EQ(music::generalMidiProgram("Power", true), 16);
    EXPECT_EQ(music::generalMidiProgram("Power", false), -1);
}

// Appends the value lowest byte first, as RIFF sizes are stored, whatever the host's byte order:
// 1000 becomes E8 03 00 00.
void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
}

// A SoundFont skeleton: an info list, sample data to skip, and preset headers.
std::string soundfont(const std::vector<std::pair<int, int>>& presets)
{
    std::string phdr;
    // The loop runs one step past the list: three presets give four records, and the last stays
    // zeroed as the terminator.
    for (size_t i = 0; i <= presets.size(); ++i) { // and the terminal record
        // A preset header is 38 bytes: a 20-byte name, then the preset number at offset 20 and the
        // bank at 22, both 16-bit with the low byte first. Each pair is (bank, preset), and since
        // only low bytes are set, values must stay below 256.
        std::string r(38, '\0');
        if (i < presets.size()) {
            r[20] = static_cast<char>(presets[i].second);
            r[22] = static_cast<char>(presets[i].first);
        }
        phdr += r;
    }
    // The size counts the body without the 8 bytes of id and length. The bodies built here have
    // even lengths, so no RIFF padding byte is needed.
    auto chunk = [](const std::string& id, const std::string& body) {
        std::string s = id;
        put32(s, static_cast<uint32_t>(body.size()));
        return s + body;
    };
    // A LIST body starts with its four-letter type. The samples sit before the preset headers, so
    // a reader has to step over their 1000 bytes by the chunk size.
    const std::string body = "sfbk" + chunk("LIST", "INFO" + chunk("ifil", std::string(4, '\0'))) +
                             chunk("LIST", "sdta" + chunk("smpl", std::string(1000, '\0'))) +
                             chunk("LIST", "pdta" + chunk("phdr", phdr));
    return chunk("RIFF", body);
}

TEST(Score, SoundfontPresetsAreReadPastTheSamples)
{
    const fs::path p = writeFile("font.sf2", soundfont({{0, 0}, {0, 73}, {128, 16}}));
    std::string error;
    const auto presets = music::soundfontPresets(p.string(), &error);
    ASSERT_TRUE(presets) << error;
    // Three, not four: the terminator must not be counted as a preset.
    EXPECT_EQ(presets->size(), 3u);
    EXPECT_TRUE(presets->count({0, 73}));
    EXPECT_TRUE(presets->count({128, 16}));
    EXPECT_FALSE(presets->count({0, 74}));

    EXPECT_FALSE(music::soundfontPresets((fs::temp_directory_path() / "no-such.sf2").string(), &error));
    EXPECT_NE(error.find("no-such.sf2"), std::string::npos);
    // The explicit length of 12 matters: without it the string would end at the first zero byte.
    // The result is a well-formed RIFF header whose form type is WAVE instead of sfbk.
    const fs::path junk = writeFile("junk.sf2", std::string("RIFF\x04\0\0\0WAVE", 12));
    EXPECT_FALSE(music::soundfontPresets(junk.string(), &error));
    EXPECT_NE(error.find("not a SoundFont"), std::string::npos);
}

TEST(Score, MidiFileHoldsTheTempoTheProgramsAndATailToRingOut)
{
    // Each track is one note over the full 32 sixteenths, or 8 beats; the 3840 ticks counted below
    // for two bars therefore mean 480 ticks a beat.
    const fs::path p = writeFile("midi", kHeader + "track lead = C4:32\ntrack kit = kick:32\n");
    std::string error;
    const auto score = music::parseScore(p.string(), &error);
    ASSERT_TRUE(score) << error;
    const fs::path out = fs::temp_directory_path() / "vexaris-score.mid";
    ASSERT_TRUE(music::writeMidiFile(*score, out.string(), &error)) << error;
    std::ifstream in(out, std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(d.substr(0, 4), "MThd");
    // The track count is a 16-bit value, high byte first, at offsets 10 and 11 of the header, so a
    // small count shows in byte 11.
    EXPECT_EQ(d[11], 3);                                                              // conductor + two channels
    // FF 51 03 is the tempo event with three data bytes; 07 A1 20 is 500000, from 60000000 / 120.
    EXPECT_NE(d.find(std::string("\xFF\x51\x03\x07\xA1\x20", 6)), std::string::npos); // 500000 us a beat
    // C0 changes the program on the first channel, and 0x49 is 73, the flute counted from 0.
    EXPECT_NE(d.find(std::string("\xC0\x49", 2)), std::string::npos);                 // flute on channel 1
    // 99 is a note-on for channel 10, the General MIDI drum channel, and 0x24 is key 36.
    EXPECT_NE(d.find(std::string("\x99\x24", 2)), std::string::npos);                 // kick on the drum channel
    // The conductor's end of track waits the tail after the last bar:
    // 2 bars (3840 ticks) + 4 s at 120 bpm (3840 ticks) = 7680 = varlen 0xBC 0x00.
    EXPECT_NE(d.find(std::string("\xBC\x00\xFF\x2F\x00", 5)), std::string::npos);
}

} // namespace
