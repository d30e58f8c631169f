// The built music and effects: encoded at the rate and length the game needs,
// loops without a click at their seam, nothing clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Score.hpp"
#include "Wav.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(VEXARIS_BINARY_DIR) / "resources";
const fs::path kMusicWork = fs::path(VEXARIS_BINARY_DIR) / "asset-work" / "music";

struct Piece {
    const char* name;
    bool loop;
};
const Piece kMusic[] = {{"mainmenu", true}, {"stage", true},    {"stage_2", true}, {"stage_3", true},
                        {"boss", true},     {"victory", false}, {"defeat", false}};

constexpr double kMinLoopSeconds = 60;
constexpr float kFullScale = 1.0f;

struct Mp3Info {
    int rate = 0;
    int frames = 0;
    bool stereo = true;
    double seconds() const { return rate ? (frames - 1) * 1152.0 / rate : 0; } // less the Info frame
};

// Walks the MPEG-1 layer III frames of a file (no ID3 tags: the build writes none).
Mp3Info mp3Info(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    Mp3Info info;
    for (size_t at = 0; at + 4 <= d.size();) {
        const bool sync = d[at] == 0xFF && (d[at + 1] & 0xFE) == 0xFA; // MPEG-1, layer III
        const int bitrate = kBitrates[d[at + 2] >> 4] * 1000, rate = kRates[(d[at + 2] >> 2) & 3];
        if (!sync || !bitrate || !rate)
            return {};
        info.rate = rate;
        info.stereo = info.stereo && (d[at + 3] >> 6) != 3;
        ++info.frames;
        at += static_cast<size_t>(144 * bitrate / rate + ((d[at + 2] >> 1) & 1));
    }
    return info;
}

TEST(SoundAssets, MusicIsStereoAt44100AndLoopsLastAMinute)
{
    for (const Piece& p : kMusic) {
        SCOPED_TRACE(p.name);
        const Mp3Info info = mp3Info(kResources / "sfx" / (std::string(p.name) + ".mp3"));
        EXPECT_EQ(info.rate, 44100);
        EXPECT_TRUE(info.stereo);
        if (p.loop) {
            EXPECT_GE(info.seconds(), kMinLoopSeconds);
        } else {
            EXPECT_GT(info.seconds(), 3);
            EXPECT_LT(info.seconds(), 20); // a jingle, not a loop
        }
    }
}

// The step from a loop's last frame to its first must be no larger than the
// steps of the music around it; a loop cut without its release tail folded
// back steps two to nine times further.
constexpr size_t kSeamWindow = 32;

float seamRatio(const music::Pcm& wav, size_t channel)
{
    const size_t n = wav.frames();
    auto at = [&](size_t i) { return wav.samples[(i % n) * 2 + channel]; };
    float largest = 0;
    for (size_t i = n - kSeamWindow + 1; i < n + kSeamWindow; ++i)
        if (i != n)
            largest = std::max(largest, std::fabs(at(i) - at(i - 1)));
    return std::fabs(at(0) - at(n - 1)) / std::max(largest, 1e-6f);
}

TEST(SoundAssets, LoopsJoinWithoutAClickAndNothingClips)
{
    for (const Piece& p : kMusic) {
        SCOPED_TRACE(p.name);
        std::string error;
        const auto wav = music::readWav((kMusicWork / (std::string(p.name) + ".wav")).string(), &error);
        ASSERT_TRUE(wav) << error;
        ASSERT_EQ(wav->channels, 2);
        float peak = 0;
        for (const float v : wav->samples)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, kFullScale * 0.95f);
        EXPECT_GT(peak, 0.1f) << "nearly silent";
        if (!p.loop)
            continue;
        const size_t n = wav->frames();
        for (size_t c = 0; c < 2; ++c)
            EXPECT_LE(seamRatio(*wav, c), 1.0f) << "channel " << c;
        // A loop that fades out or starts from silence joins smoothly but
        // audibly dips: both ends carry music.
        auto rms = [&](size_t from) {
            double sum = 0;
            const size_t len = static_cast<size_t>(wav->rate) / 4;
            for (size_t i = from; i < from + len; ++i)
                sum += wav->samples[i * 2] * wav->samples[i * 2];
            return std::sqrt(sum / static_cast<double>(len));
        };
        EXPECT_GT(rms(n - static_cast<size_t>(wav->rate) / 4), 0.01);
    }
}

double windowRms(const music::Pcm& wav, size_t from, size_t frames)
{
    double sum = 0;
    for (size_t i = from * 2; i < (from + frames) * 2; ++i)
        sum += wav.samples[i] * wav.samples[i];
    return std::sqrt(sum / static_cast<double>(frames * 2));
}

// A loop that opens quietly dips every time it comes round: each second of
// it stays within 6 dB of the whole piece's level (a break may thin out,
// not fall silent).
TEST(SoundAssets, EverySecondOfALoopKeepsNearItsLevel)
{
    constexpr double kMaxDip = 0.5; // -6 dB
    for (const Piece& p : kMusic) {
        if (!p.loop)
            continue;
        SCOPED_TRACE(p.name);
        const auto wav = music::readWav((kMusicWork / (std::string(p.name) + ".wav")).string(), nullptr);
        ASSERT_TRUE(wav);
        const size_t second = static_cast<size_t>(wav->rate), n = wav->frames();
        const double whole = windowRms(*wav, 0, n);
        for (size_t at = 0; at + second <= n; at += second)
            EXPECT_GT(windowRms(*wav, at, second), whole * kMaxDip) << "second " << at / second;
    }
}

// A stage theme is sections, not one block looped: no four bars of it
// sound nearly the same as any other four (the normalised correlation of
// their waveforms; a repeated block with the same tune on it scores 0.95).
TEST(SoundAssets, NoFourBarsOfAStageThemeRepeatAnother)
{
    constexpr double kNearTwin = 0.9;
    for (const char* name : {"stage", "stage_2", "stage_3"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto score =
            music::parseScore(std::string(VEXARIS_SOURCE_DIR) + "/content/music/" + name + ".score", &error);
        ASSERT_TRUE(score) << error;
        const auto wav = music::readWav((kMusicWork / (std::string(name) + ".wav")).string(), &error);
        ASSERT_TRUE(wav) << error;
        const size_t len = static_cast<size_t>(4 * score->meter * 60.0 / score->tempo * wav->rate);
        const size_t blocks = wav->frames() / len;
        std::vector<std::vector<float>> mono(blocks);
        for (size_t b = 0; b < blocks; ++b)
            for (size_t i = b * len; i < (b + 1) * len; ++i)
                mono[b].push_back(wav->samples[i * 2] + wav->samples[i * 2 + 1]);
        for (size_t a = 0; a < blocks; ++a)
            for (size_t b = a + 1; b < blocks; ++b) {
                double ab = 0, aa = 0, bb = 0;
                for (size_t i = 0; i < len; ++i) {
                    ab += mono[a][i] * mono[b][i];
                    aa += mono[a][i] * mono[a][i];
                    bb += mono[b][i] * mono[b][i];
                }
                EXPECT_LT(ab / std::sqrt(aa * bb), kNearTwin) << "bars " << a * 4 + 1 << " and " << b * 4 + 1;
            }
    }
}

// The loudest 50 ms of a sound: what a player hears as its loudness.
double loudness(const music::Pcm& pcm)
{
    const size_t window = static_cast<size_t>(pcm.rate / 20);
    double sum = 0, best = 0;
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        sum += pcm.samples[i] * pcm.samples[i];
        if (i >= window)
            sum -= pcm.samples[i - window] * pcm.samples[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(best / static_cast<double>(window));
}

TEST(SoundAssets, EffectsShareOneLoudnessAndNoneClips)
{
    const char* const effects[] = {"title",       "warning", "laser1",      "laser2",      "power_full",
                                   "power_up",    "bullet",  "explosion_1", "explosion_2", "button",
                                   "button_back", "coin",    "win"};
    double quietest = 1, loudest = 0;
    for (const char* name : effects) {
        SCOPED_TRACE(name);
        std::string error;
        const auto wav = music::readWav(
            (fs::path(VEXARIS_BINARY_DIR) / "asset-work" / "sfx" / (std::string(name) + ".wav")).string(), &error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(wav->rate, 44100);
        float peak = 0;
        for (const float v : wav->samples)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, kFullScale * 0.95f);
        const double l = loudness(*wav);
        quietest = std::min(quietest, l);
        loudest = std::max(loudest, l);
    }
    EXPECT_LT(loudest / quietest, 1.41) << "more than 3 dB apart"; // a button as loud as a blast
}

} // namespace
