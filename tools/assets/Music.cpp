// vexaris-music: the game's music from text scores (content/music/*.score).
//   vexaris-music midi SCORE SOUNDFONT OUT.mid   checks the score's instruments
//                                                 against the soundfont, writes MIDI
//   vexaris-music finish SCORE IN.wav OUT.wav    folds the release tail of a loop
//                                                 onto its start, levels it
// The build renders the MIDI with fluidsynth between the two steps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Score.hpp"
#include "Wav.hpp"

namespace {

using namespace music;

int fail(const std::string& message)
{
    std::fprintf(stderr, "vexaris-music: %s\n", message.c_str());
    return 1;
}

// Music sits below the effects: a common level for every piece, and a peak
// ceiling under full scale so that no encoder overshoot clips.
constexpr double kTargetRms = 0.16;
constexpr float kClipped = 32767.0f / 32768.0f;
constexpr double kPeakCeiling = 0.89; // -1 dBFS
// A jingle ends with a short fade so that its reverb does not stop dead.
constexpr double kJingleFadeSeconds = 1.5;

int writeMidi(const std::string& scorePath, const std::string& soundfont, const std::string& out)
{
    std::string error;
    const auto score = parseScore(scorePath, &error);
    if (!score)
        return fail(error);
    const auto presets = soundfontPresets(soundfont, &error);
    if (!presets)
        return fail(error);
    for (const Channel& c : score->channels) {
        const int bank = c.drums ? 128 : 0;
        if (!presets->count({bank, c.program}))
            return fail(scorePath + ": instrument \"" + c.instrument + "\" is not in the soundfont " + soundfont);
    }
    if (!writeMidiFile(*score, out, &error))
        return fail(error);
    return 0;
}

void level(Pcm& s)
{
    double sum = 0, peak = 0;
    for (const float v : s.samples) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
    }
    if (s.samples.empty() || peak <= 0)
        return;
    const double rms = std::sqrt(sum / static_cast<double>(s.samples.size()));
    const double gain = std::min(kTargetRms / rms, kPeakCeiling / peak);
    for (float& v : s.samples)
        v = static_cast<float>(v * gain);
}

int finish(const std::string& scorePath, const std::string& in, const std::string& out)
{
    std::string error;
    const auto score = parseScore(scorePath, &error);
    if (!score)
        return fail(error);
    auto wav = readWav(in, &error);
    if (!wav)
        return fail(error);
    if (wav->channels != 2)
        return fail(in + ": the synthesizer should render stereo");
    for (const float v : wav->samples)
        if (std::fabs(v) >= kClipped)
            return fail(in + ": the synthesizer clipped; render it quieter");
    const size_t frames = static_cast<size_t>(std::llround(score->seconds() * wav->rate));
    if (wav->frames() < frames)
        return fail(in + ": rendered " + std::to_string(wav->frames()) + " frames, the score needs " +
                    std::to_string(frames));
    if (score->loop) {
        // The loop plays again right after its end: what rings past the end
        // (releases, reverb) belongs over its start, which makes the seam
        // continuous.
        const size_t tail = wav->frames() - frames;
        for (size_t i = 0; i < tail * 2 && i < frames * 2; ++i)
            wav->samples[i] += wav->samples[frames * 2 + i];
        wav->samples.resize(frames * 2);
    } else {
        const size_t fade = static_cast<size_t>(kJingleFadeSeconds * wav->rate);
        const size_t end = std::min(wav->frames(), frames + fade);
        wav->samples.resize(end * 2);
        for (size_t i = frames; i < end; ++i) {
            const float g = static_cast<float>(end - i) / static_cast<float>(fade);
            wav->samples[i * 2] *= g;
            wav->samples[i * 2 + 1] *= g;
        }
    }
    level(*wav);
    if (!writeWav(*wav, out, &error))
        return fail(error);
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: vexaris-music midi SCORE SOUNDFONT OUT.mid | finish SCORE IN.wav OUT.wav\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return usage();
    if (std::strcmp(argv[1], "midi") == 0)
        return writeMidi(argv[2], argv[3], argv[4]);
    if (std::strcmp(argv[1], "finish") == 0)
        return finish(argv[2], argv[3], argv[4]);
    return usage();
}
