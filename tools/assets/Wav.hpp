#pragma once
// 16-bit PCM WAV files as float samples in [-1, 1], interleaved: what the
// synthesizers write and the checks read.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace music {

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

std::optional<Pcm> readWav(const std::string& path, std::string* error);
bool writeWav(const Pcm& pcm, const std::string& path, std::string* error);

} // namespace music
