// vexaris-sfxgen: synthesizes the game's thirteen effects as 16-bit mono WAV
// at 44.1 kHz (the build encodes them to MP3 or Ogg Vorbis afterwards).
//   vexaris-sfxgen NAME OUT.wav      vexaris-sfxgen --list
// Each effect is built from a few voices: tones with pitch sweeps, vibrato
// and a few harmonics, and filtered noise. Every effect is then levelled to
// one loudness (its loudest 50 ms), under a soft peak ceiling. Deterministic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Wav.hpp"

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;
// One loudness for every effect: the RMS of its loudest 50 ms window...
constexpr double kTargetLoudness = 0.3;
constexpr double kLoudnessWindow = 0.05;
// ...unless that would push a peak past -1 dBFS.
constexpr double kPeakCeiling = 0.89;

using Buffer = std::vector<double>;

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    double next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t m_state;
};

void grow(Buffer& b, size_t n)
{
    if (b.size() < n)
        b.resize(n);
}

struct Tone {
    double f0, f1; // pitch sweep, Hz (exponential)
    double gain = 0.5;
    double attack = 0.004;                  // s
    double decay = 3.0;                     // exponential decay over the length
    double vibratoHz = 0, vibratoDepth = 0; // depth as a fraction of the pitch
    std::vector<double> harmonics = {1.0};  // amplitudes of partials 1, 2, 3...
};

void tone(Buffer& b, double start, double length, const Tone& t)
{
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
    grow(b, s0 + n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        double f = t.f0 * std::pow(t.f1 / t.f0, x);
        if (t.vibratoHz > 0)
            f *= 1 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * static_cast<double>(i) / kRate);
        phase += f / kRate;
        double v = 0;
        for (size_t h = 0; h < t.harmonics.size(); ++h)
            v += t.harmonics[h] * std::sin(kTwoPi * phase * static_cast<double>(h + 1));
        const double env = std::min(1.0, static_cast<double>(i) / (t.attack * kRate)) * std::exp(-t.decay * x) *
                           std::min(1.0, static_cast<double>(n - i) / (0.003 * kRate)); // no click at the end
        b[s0 + i] += t.gain * env * v;
    }
}

// Noise through a one-pole low-pass whose cutoff sweeps from c0 to c1 (0..1).
void noise(Buffer& b, double start, double length, double gain, double decay, double c0, double c1, uint32_t seed = 7,
           double attack = 0.002)
{
    Noise rng(seed);
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(length * kRate);
    grow(b, s0 + n);
    double y = 0, y2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        const double c = c0 + (c1 - c0) * x;
        y += c * (rng.next() - y);
        y2 += c * (y - y2); // two poles: a softer, rounder rumble
        const double env = std::min(1.0, static_cast<double>(i) / (attack * kRate)) * std::exp(-decay * x) *
                           std::min(1.0, static_cast<double>(n - i) / (0.003 * kRate));
        b[s0 + i] += gain * env * y2 * 2;
    }
}

const std::vector<double> kBright = {1.0, 0.5, 0.33, 0.25, 0.2}; // saw-like
const std::vector<double> kHollow = {1.0, 0.0, 0.33, 0.0, 0.2};  // square-like
const std::vector<double> kBell = {1.0, 0.0, 0.4, 0.0, 0.0, 0.25};

Buffer bomb() // effect 0: a rising whoosh into a deep boom and a long rumble
{
    Buffer b;
    noise(b, 0, 0.55, 0.5, -1.5, 0.02, 0.35, 11, 0.3);
    tone(b, 0.5, 1.4, {90, 28, 0.9, 0.002, 3.0});
    noise(b, 0.5, 1.6, 1.0, 3.2, 0.25, 0.03, 12);
    return b;
}

Buffer warning() // effect 1: a two-tone alarm siren
{
    Buffer b;
    for (int i = 0; i < 2; ++i) {
        tone(b, i * 0.24, 0.12, {740, 990, 0.4, 0.01, 0.3, 0, 0, kHollow});
        tone(b, i * 0.24 + 0.12, 0.12, {990, 740, 0.4, 0.005, 0.6, 0, 0, kHollow});
    }
    return b;
}

Buffer laser1() // effect 2: a thin zap falling in pitch
{
    Buffer b;
    tone(b, 0, 0.22, {2400, 380, 0.5, 0.002, 2.5, 60, 0.04, kBright});
    noise(b, 0, 0.04, 0.3, 6, 0.6, 0.3, 21);
    return b;
}

Buffer laser2() // effect 3: a heavier beam with a wobble
{
    Buffer b;
    tone(b, 0, 0.45, {1300, 220, 0.5, 0.004, 1.8, 28, 0.06, kBright});
    tone(b, 0, 0.45, {650, 110, 0.35, 0.004, 1.8, 28, 0.06});
    return b;
}

Buffer arpeggio(const std::vector<int>& notes, double step, double length, const std::vector<double>& timbre)
{
    Buffer b;
    for (size_t i = 0; i < notes.size(); ++i)
        tone(b, static_cast<double>(i) * step, length,
             {noteHz(notes[i]), noteHz(notes[i]), 0.35, 0.003, 3.5, 0, 0, timbre});
    return b;
}

Buffer powerFull() // effect 4: the shield fades: a glittering fall
{
    Buffer b = arpeggio({31, 28, 24, 19, 16, 12}, 0.055, 0.25, kBell);
    tone(b, 0, 0.45, {1800, 600, 0.12, 0.01, 2, 9, 0.02});
    return b;
}

Buffer powerUp() // effect 5: the shield rises: sweep and bright arpeggio
{
    Buffer b = arpeggio({0, 4, 7, 12, 16, 19, 24}, 0.05, 0.22, kHollow);
    tone(b, 0, 0.4, {300, 1500, 0.18, 0.02, 0.5, 8, 0.03});
    return b;
}

Buffer bullet() // effect 6: a short shot
{
    Buffer b;
    noise(b, 0, 0.05, 0.5, 5, 0.8, 0.2, 31);
    tone(b, 0, 0.09, {1600, 500, 0.4, 0.001, 4, 0, 0, kHollow});
    return b;
}

Buffer explosionSmall() // effect 7: every enemy's death
{
    Buffer b;
    tone(b, 0, 0.3, {140, 45, 0.7, 0.001, 5});
    noise(b, 0, 0.7, 1.0, 4.5, 0.45, 0.05, 41);
    noise(b, 0.02, 0.25, 0.35, 6, 0.9, 0.4, 42); // crackle
    return b;
}

Buffer explosionLarge() // effect 8: a big blast with a long rumble
{
    Buffer b;
    tone(b, 0, 0.7, {100, 30, 0.8, 0.001, 3.5});
    noise(b, 0, 1.5, 1.0, 3.0, 0.35, 0.02, 51);
    noise(b, 0.05, 0.5, 0.4, 5, 0.9, 0.3, 52);
    noise(b, 0.25, 0.4, 0.3, 5, 0.6, 0.2, 53); // a second burst
    return b;
}

Buffer button() // effect 9: a confirming click, up
{
    Buffer b;
    noise(b, 0, 0.012, 0.4, 8, 0.9, 0.9, 61);
    tone(b, 0.005, 0.09, {880, 1320, 0.45, 0.002, 5, 0, 0, {1, 0.3}});
    return b;
}

Buffer buttonBack() // effect 10: a cancelling click, down
{
    Buffer b;
    noise(b, 0, 0.012, 0.4, 8, 0.9, 0.9, 71);
    tone(b, 0.005, 0.1, {990, 560, 0.45, 0.002, 5, 0, 0, {1, 0.3}});
    return b;
}

Buffer coin() // effect 11: a bright two-note chime
{
    Buffer b;
    tone(b, 0, 0.08, {noteHz(14), noteHz(14), 0.4, 0.002, 3, 0, 0, kBell});
    tone(b, 0.07, 0.35, {noteHz(19), noteHz(19), 0.45, 0.002, 5, 0, 0, kBell});
    return b;
}

Buffer win() // effect 12: the boss falls: a rising fanfare to a held chord
{
    Buffer b = arpeggio({3, 7, 10, 15}, 0.09, 0.3, kBright);
    for (int n : {15, 19, 22, 27})
        tone(b, 0.38, 1.1, {noteHz(n), noteHz(n), 0.22, 0.01, 2.2, 5, 0.008, kBright});
    return b;
}

using Maker = Buffer (*)();

const std::map<std::string, Maker> kSounds = {
    {"title", bomb},
    {"warning", warning},
    {"laser1", laser1},
    {"laser2", laser2},
    {"power_full", powerFull},
    {"power_up", powerUp},
    {"bullet", bullet},
    {"explosion_1", explosionSmall},
    {"explosion_2", explosionLarge},
    {"button", button},
    {"button_back", buttonBack},
    {"coin", coin},
    {"win", win},
};

double loudness(const Buffer& b)
{
    const size_t window = static_cast<size_t>(kLoudnessWindow * kRate);
    double sum = 0, best = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        sum += b[i] * b[i];
        if (i >= window)
            sum -= b[i - window] * b[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(best / static_cast<double>(std::min(window, std::max<size_t>(b.size(), 1))));
}

// Brings the loudest 50 ms to the common loudness; a transient that would
// then pass the ceiling is rounded off by a soft limiter (tanh) instead of
// holding the whole effect down, so short hits sound as loud as the rest.
music::Pcm level(const Buffer& b)
{
    const double loud = loudness(b);
    const double gain = loud > 0 ? kTargetLoudness / loud : 0;
    music::Pcm pcm{kRate, 1, {}};
    for (const double s : b)
        pcm.samples.push_back(static_cast<float>(kPeakCeiling * std::tanh(s * gain / kPeakCeiling)));
    return pcm;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const auto& [name, make] : kSounds)
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: vexaris-sfxgen NAME OUT.wav | --list\n");
        return 2;
    }
    const auto it = kSounds.find(argv[1]);
    if (it == kSounds.end()) {
        std::fprintf(stderr, "vexaris-sfxgen: unknown sound %s\n", argv[1]);
        return 2;
    }
    std::string error;
    if (!music::writeWav(level(it->second()), argv[2], &error)) {
        std::fprintf(stderr, "vexaris-sfxgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
