// vexaris-sfxgen: synthesizes the game's placeholder sounds as 16-bit mono
// WAV (the build encodes them to MP3 or Ogg Vorbis afterwards).
//   vexaris-sfxgen NAME OUT.wav      vexaris-sfxgen --list
// Effects are blips, sweeps and noise bursts (the music has its own tool,
// vexaris-music). Deterministic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

using Buffer = std::vector<double>;

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

class Noise {
public:
    double next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t m_state = 12345;
};

double square(double phase, double duty = 0.5) { return std::fmod(phase, 1.0) < duty ? 1.0 : -1.0; }
double triangle(double phase)
{
    const double p = std::fmod(phase, 1.0);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// Adds a tone whose frequency glides from f0 to f1, with a linear attack and
// an exponential-ish decay.
void tone(Buffer& b, double start, double length, double f0, double f1, double gain,
          const std::function<double(double)>& wave, double decay = 3.0)
{
    const int s0 = static_cast<int>(start * kRate), n = static_cast<int>(length * kRate);
    if (b.size() < static_cast<size_t>(s0 + n))
        b.resize(static_cast<size_t>(s0 + n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += (f0 + (f1 - f0) * t) / kRate;
        const double env = std::min(1.0, i / (0.005 * kRate)) * std::exp(-decay * t);
        b[static_cast<size_t>(s0 + i)] += gain * env * wave(phase);
    }
}

void noise(Buffer& b, double start, double length, double gain, double decay, double lowpass = 1.0)
{
    static Noise rng;
    const int s0 = static_cast<int>(start * kRate), n = static_cast<int>(length * kRate);
    if (b.size() < static_cast<size_t>(s0 + n))
        b.resize(static_cast<size_t>(s0 + n));
    double y = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        y += lowpass * (rng.next() - y);
        b[static_cast<size_t>(s0 + i)] += gain * std::exp(-decay * t) * y;
    }
}

auto sq(double duty) { return [duty](double p) { return square(p, duty); }; }

using Maker = Buffer (*)();

Buffer title() // the bomb: a rising whoosh into a deep boom
{
    Buffer b;
    tone(b, 0, 0.5, 200, 1200, 0.3, sq(0.5), 0.5);
    noise(b, 0.4, 1.2, 0.9, 3.0, 0.15);
    tone(b, 0.4, 1.0, 90, 30, 0.6, [](double p) { return std::sin(kTwoPi * p); }, 3.0);
    return b;
}
Buffer warning()
{
    Buffer b;
    for (int i = 0; i < 2; ++i)
        tone(b, i * 0.22, 0.2, 880, 660, 0.35, sq(0.5), 0.5);
    return b;
}
Buffer laser1()
{
    Buffer b;
    tone(b, 0, 0.25, 1800, 300, 0.35, sq(0.5), 2.0);
    return b;
}
Buffer laser2()
{
    Buffer b;
    tone(b, 0, 0.35, 2400, 600, 0.3, sq(0.25), 1.5);
    tone(b, 0, 0.35, 1200, 300, 0.2, triangle, 1.5);
    return b;
}
Buffer arpeggio(const std::vector<int>& notes, double step, double duty)
{
    Buffer b;
    for (size_t i = 0; i < notes.size(); ++i)
        tone(b, static_cast<double>(i) * step, step * 1.5, noteHz(notes[i]), noteHz(notes[i]), 0.3, sq(duty), 2.0);
    return b;
}
Buffer powerFull() { return arpeggio({12, 16, 19, 24, 28, 31, 36}, 0.06, 0.5); }
Buffer powerUp() { return arpeggio({0, 4, 7, 12, 7, 12, 16, 19, 24}, 0.05, 0.25); }
Buffer bullet()
{
    Buffer b;
    tone(b, 0, 0.08, 1400, 700, 0.3, sq(0.5), 4.0);
    return b;
}
Buffer explosion1()
{
    Buffer b;
    noise(b, 0, 0.6, 0.9, 5.0, 0.3);
    tone(b, 0, 0.4, 120, 40, 0.4, [](double p) { return std::sin(kTwoPi * p); }, 4.0);
    return b;
}
Buffer explosion2()
{
    Buffer b;
    noise(b, 0, 1.0, 0.9, 3.5, 0.12);
    tone(b, 0, 0.8, 80, 25, 0.5, [](double p) { return std::sin(kTwoPi * p); }, 3.0);
    return b;
}
Buffer buttonClick() { return arpeggio({12, 19}, 0.04, 0.5); }
Buffer buttonBack() { return arpeggio({19, 12}, 0.04, 0.5); }
Buffer coin() { return arpeggio({23, 28}, 0.05, 0.5); }
Buffer win() { return arpeggio({0, 4, 7, 12, 99, 7, 12, 16, 19, 24, 24, 24}, 0.12, 0.5); }

const std::map<std::string, Maker> kSounds = {
    {"title", title},             {"warning", warning},     {"laser1", laser1},
    {"laser2", laser2},           {"power_full", powerFull}, {"power_up", powerUp},
    {"bullet", bullet},           {"explosion_1", explosion1}, {"explosion_2", explosion2},
    {"button", buttonClick},      {"button_back", buttonBack}, {"coin", coin},
    {"win", win},
};

bool writeWav(const std::string& path, const Buffer& b)
{
    double peak = 0;
    for (double s : b)
        peak = std::max(peak, std::abs(s));
    const double scale = peak > 0 ? 0.89 / peak : 0; // normalise to about -1 dB
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double s : b)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s * scale, -1.0, 1.0) * 32767))));
    return static_cast<bool>(out);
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
    if (!writeWav(argv[2], it->second())) {
        std::fprintf(stderr, "vexaris-sfxgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
