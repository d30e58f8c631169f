/*
 * Checks the audio engine against its silent backend, then against a real mixer on a dummy device,
 * and tests the MP3 length check on bytes built in memory. The fixtures write small sound files to
 * a temporary folder and make it the only search path, so names such as "sfx/button.wav" resolve
 * there. AudioEngine and FileUtils are shared by the whole process, which is why set-up and
 * tear-down replace the backend and put the search paths back. Calls are judged by the silent
 * backend's record, by the engine's state and by captured log lines.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/SilentAudioBackend.hpp"
#include "engine/audio/SoundFileCheck.hpp"
#include "engine/platform/FileUtils.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;
using vx::AudioCall;
using vx::AudioEngine;

// A short 16-bit mono WAV: enough for the mixer to decode.
void writeWav(const fs::path& path, int samples)
{
    const uint32_t rate = 22050;
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    std::ofstream out(path, std::ios::binary);
    // The integers go out in the host's byte order, which matches the WAV format on little-endian
    // machines.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // A square wave that changes sign every 20 samples, so one period is 40 samples, about 551 Hz
    // at this rate.
    for (int i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i / 20) % 2 ? 3000 : -3000));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_dir = fs::temp_directory_path() / ("vexaris-audio-" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "sfx");
        // At 22050 samples a second this effect lasts 0.1 s and the music 1 s.
        writeWav(m_dir / "sfx/button.wav", 2205);
        writeWav(m_dir / "sfx/music.wav", 22050);
        // Exists but cannot be decoded, which is a different failure from a missing file.
        std::ofstream(m_dir / "sfx/broken.ogg") << "not a sound";
        m_savedPaths = vx::FileUtils::shared().getSearchPaths();
        vx::FileUtils::shared().setSearchPaths({m_dir.string() + "/"});
        // A null backend selects the silent one. The tests count on starting with an empty record
        // and both volumes at 100.
        AudioEngine::shared().setBackend(nullptr);
    }
    void TearDown() override
    {
        // Any mixer that a test installed is replaced before the files it was given are deleted.
        AudioEngine::shared().setBackend(nullptr);
        vx::FileUtils::shared().setSearchPaths(m_savedPaths);
        fs::remove_all(m_dir);
    }

    fs::path m_dir;
    std::vector<std::string> m_savedPaths;
};

TEST_F(AudioTest, SilentBackendRecordsCallsWithTheCallersNames)
{
    AudioEngine& audio = AudioEngine::shared();
    audio.preloadEffect("sfx/button.wav");
    audio.playBackgroundMusic("sfx/music.wav");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    const unsigned first = audio.playEffect("sfx/button.wav");
    const unsigned second = audio.playEffect("sfx/button.wav", true);
    // 0 is the id of a play that failed, so a real one must differ from it. Playing the same file
    // twice must still give two ids.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    audio.resumeBackgroundMusic(); // nothing left to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.unloadEffect("sfx/button.wav");

    // Queries such as isBackgroundMusicPlaying leave no entry, and the loop flag of the second
    // effect is not part of its entry. The last resume is recorded although it had nothing to
    // resume.
    const std::vector<AudioCall> expected = {
        {"preloadEffect", "sfx/button.wav"},
        {"playBackgroundMusic", "sfx/music.wav"},
        {"playEffect", "sfx/button.wav"},
        {"playEffect", "sfx/button.wav"},
        {"pauseBackgroundMusic", ""},
        {"resumeBackgroundMusic", ""},
        {"pauseAllEffects", ""},
        {"resumeAllEffects", ""},
        {"stopAllEffects", ""},
        {"stopBackgroundMusic", ""},
        {"resumeBackgroundMusic", ""},
        {"unloadEffect", "sfx/button.wav"},
    };
    EXPECT_EQ(audio.recordedCalls(), expected);
    audio.clearRecordedCalls();
    EXPECT_TRUE(audio.recordedCalls().empty());
}

// A long headless run makes millions of calls: the silent backend keeps only
// the latest, so its record stays bounded.
TEST_F(AudioTest, TheSilentRecordKeepsOnlyTheLatestCalls)
{
    AudioEngine& audio = AudioEngine::shared();
    // Passes the limit several times over and ends off a multiple of it. Only the very last call
    // uses music.wav, so calls.back() shows whether the newest entry survived.
    constexpr size_t kCalls = 3 * vx::SilentAudioBackend::kMaxRecordedCalls + 7;
    for (size_t i = 0; i < kCalls; ++i)
        audio.playEffect(i + 1 == kCalls ? "sfx/music.wav" : "sfx/button.wav");
    const std::vector<AudioCall>& calls = audio.recordedCalls();
    EXPECT_LE(calls.size(), vx::SilentAudioBackend::kMaxRecordedCalls);
    // The lower bound of half leaves the backend free to drop old entries in blocks, but not to
    // empty the record.
    EXPECT_GE(calls.size(), vx::SilentAudioBackend::kMaxRecordedCalls / 2);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (AudioCall{"playEffect", "sfx/music.wav"})) << "the latest call is kept";
}

TEST_F(AudioTest, MissingFileIsOneLogLineAndNothingPlays)
{
    // Has to exist before the first call, since it sees only what is logged during its lifetime.
    vxtest::LogCapture log;
    AudioEngine& audio = AudioEngine::shared();
    audio.playBackgroundMusic("sfx/none.mp3");
    for (int frame = 0; frame < 3; ++frame) // played every frame, reported once
        EXPECT_EQ(audio.playEffect("sfx/none.ogg"), 0u);
    audio.preloadEffect("");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // A file that is not found never gets as far as the record.
    EXPECT_TRUE(audio.recordedCalls().empty());
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "AudioEngine: cannot play music \"sfx/none.mp3\": file not found",
                               "AudioEngine: cannot play effect \"sfx/none.ogg\": file not found",
                               "AudioEngine: cannot preload effect \"\": file not found",
                           }));
}

TEST_F(AudioTest, VolumesAreClampedToTheHundredScale)
{
    AudioEngine& audio = AudioEngine::shared();
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 100.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 100.0f);
    // Covers both ends, a value between them and one beyond each end. Both setters get the same
    // input, and each volume must clamp it.
    const struct {
        float in, out;
    } cases[] = {{80, 80}, {100, 100}, {0, 0}, {-5, 0}, {250, 100}};
    for (const auto& c : cases) {
        audio.setBackgroundMusicVolume(c.in);
        audio.setEffectsVolume(c.in);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.out) << c.in;
        EXPECT_EQ(audio.getEffectsVolume(), c.out) << c.in;
    }
}

// The mixer on SDL's dummy driver: real decoding, no device. Skipped where
// even that cannot open.
class MixerTest : public AudioTest {
protected:
    void SetUp() override
    {
        // Runs first so that the files exist and the silent backend is in place, which is also
        // what a skipped test leaves behind.
        AudioTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL reads the driver name when it opens audio, so the variable has to be set before the
        // mixer is created.
        auto backend = vx::createMixerBackend();
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, so
        // the folder is removed in that case too.
        if (!backend)
            GTEST_SKIP() << "no SDL audio, even with the dummy driver";
        AudioEngine::shared().setBackend(std::move(backend));
    }
};

TEST_F(MixerTest, PlaysMusicAndEffectsFromResolvedFiles)
{
    AudioEngine& audio = AudioEngine::shared();
    audio.setBackgroundMusicVolume(80);
    // The volume must come back as exactly 80, whatever scale the mixer uses inside.
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 80.0f);
    audio.playBackgroundMusic("sfx/music.wav");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.preloadEffect("sfx/button.wav");
    const unsigned looping = audio.playEffect("sfx/button.wav", true);
    const unsigned once = audio.playEffect("sfx/button.wav");
    EXPECT_NE(looping, 0u);
    EXPECT_NE(once, 0u);
    EXPECT_NE(looping, once);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.unloadEffect("sfx/button.wav"); // halts its channels before freeing
    audio.stopAllEffects();
    // The record belongs to the silent backend, so it stays empty while the mixer plays.
    EXPECT_TRUE(audio.recordedCalls().empty());
}

TEST_F(MixerTest, UndecodableFileIsOneLogLine)
{
    vxtest::LogCapture log;
    AudioEngine& audio = AudioEngine::shared();
    for (int frame = 0; frame < 3; ++frame) { // reported once, not decoded again
        EXPECT_EQ(audio.playEffect("sfx/broken.ogg"), 0u);
        audio.playBackgroundMusic("sfx/broken.ogg");
    }
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Six failed calls give two lines, one for the effect and one for the music: a failure
    // reported for one kind does not silence the other.
    ASSERT_EQ(log.lines.size(), 2u);
    // A load failure names the resolved path, while the file-not-found line gives the caller's
    // name.
    EXPECT_TRUE(
        log.lines[0].text.starts_with("AudioEngine: cannot load effect \"" + (m_dir / "sfx/broken.ogg").string()));
    EXPECT_TRUE(log.lines[1].text.starts_with("AudioEngine: cannot load music \""));
}

// A damaged track is never silence without a word: one cut short plays as
// far as it goes, said once; a FIFO in its place is refused at once (the
// mixer would wait on it for ever), and so is a folder.
TEST_F(MixerTest, ADamagedMusicFileIsSaidOnceAndNeverHangs)
{
    std::ifstream in(std::string(VEXARIS_BINARY_DIR) + "/resources/sfx/stage.mp3", std::ios::binary);
    const std::string track{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The copy below keeps 20000 bytes, so it is only cut short if the whole track is longer.
    ASSERT_GT(track.size(), 20000u);
    std::ofstream(m_dir / "sfx/cut.mp3", std::ios::binary) << track.substr(0, 20000);
    ASSERT_EQ(::mkfifo((m_dir / "sfx/fifo.mp3").c_str(), 0600), 0);
    fs::create_directories(m_dir / "sfx/folder.mp3");
    const struct {
        const char* file;
        std::string logged;
    } cases[] = {
        {"sfx/cut.mp3", "is cut short (20000 of its " + std::to_string(track.size()) + " bytes)"},
        {"sfx/fifo.mp3", "AudioEngine: cannot play music \"sfx/fifo.mp3\": "},
        {"sfx/folder.mp3", "AudioEngine: cannot play music \"sfx/folder.mp3\": "},
    };
    AudioEngine& audio = AudioEngine::shared();
    for (const auto& c : cases) {
        vxtest::LogCapture log;
        for (int start = 0; start < 3; ++start)
            audio.playBackgroundMusic(c.file);
        // Stops the cut track, which did start, before the next case. This happens while the log
        // is still captured, so a line logged here would count as well.
        audio.stopBackgroundMusic();
        ASSERT_EQ(log.lines.size(), 1u) << c.file;
        EXPECT_NE(log.lines[0].text.find(c.logged), std::string::npos) << log.lines[0].text;
    }
}

TEST(SoundFileCheck, AnMp3IsCutShortWhenItHoldsFewerBytesThanItsFirstFrameSays)
{
    // A frame header, then the tag, its flags, the frame count, the byte count.
    auto head = [](const char* tag, uint32_t flags, uint32_t bytes) {
        std::vector<uint8_t> h = {0xff, 0xfb, 0x90, 0x44};
        // Zeros up to byte 36 put the tag at offset 36, the flags at 40, the frame count at 44 and
        // the byte count at 48, 52 bytes in all. Cutting a head after 48 bytes therefore removes
        // just the byte count.
        h.resize(36, 0);
        h.insert(h.end(), tag, tag + 4);
        // Written with the highest byte first: 5000 is 0x1388 and goes in as 00 00 13 88.
        for (uint32_t v : {flags, 2364u, bytes})
            for (int shift = 24; shift >= 0; shift -= 8)
                h.push_back(static_cast<uint8_t>(v >> shift));
        return h;
    };
    auto cutAfter = [](std::vector<uint8_t> bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // Flag 0x2 says that a byte count is given. It is set in 0xf and 0x3 but not in 0x1, so there
    // the 5000 must be ignored although its bytes are present.
    const struct {
        std::vector<uint8_t> head;
        uint64_t fileSize;
        bool cut;
    } cases[] = {
        {head("Info", 0xf, 988472), 988472, false},
        {head("Info", 0xf, 988472), 988471, true},
        {head("Xing", 0x3, 5000), 2000, true},
        {head("Xing", 0x3, 5000), 9000, false},               // a tag after the stream
        {head("Info", 0x1, 5000), 2000, false},               // no byte count given
        {head("Tags", 0xf, 5000), 2000, false},               // no such header
        {cutAfter(head("Info", 0xf, 5000), 48), 2000, false}, // the head ends before the byte count
    };
    for (const auto& c : cases) {
        // The file size is passed separately from the head, so no file is needed. An empty string
        // means that nothing is wrong.
        const std::string problem = vx::mp3CutProblem(c.head.data(), c.head.size(), c.fileSize);
        EXPECT_EQ(!problem.empty(), c.cut) << c.fileSize << ": " << problem;
    }
}

} // namespace
