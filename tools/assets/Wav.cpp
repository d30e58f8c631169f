/*
 * Reads and writes WAV files as raw bytes, in memory, with the little-endian order the format
 * requires. Reading takes in the whole file, walks its chunks to gather the format fields, and
 * returns at the data chunk, so the format chunk has to come first. Writing builds a fixed 44-byte
 * header followed by the samples and sends it to disk in one call. Both report failure through the
 * error string, which callers must supply.
 */
#include "Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace music {

namespace {

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Lowest byte goes first whatever the host's byte order: 0x00012345 is stored as 45 23 01 00.
void put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& out, uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

} // namespace

std::optional<Pcm> readWav(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bad = [&](const char* why) {
        *error = path + ": " + why;
        return std::nullopt;
    };
    if (!in && !in.eof())
        return bad("cannot read");
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return bad("not a WAV file");
    Pcm pcm;
    int bits = 0;
    for (size_t at = 12; at + 8 <= data.size();) {
        const uint32_t size = le32(data.data() + at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the data, so this subtraction cannot wrap, while
        // adding an untrusted size to body could on a 32-bit size_t.
        if (size > data.size() - body)
            return bad("chunk runs past the end of the file");
        if (std::memcmp(data.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (le16(data.data() + body) != 1)
                return bad("not integer PCM");
            pcm.channels = le16(data.data() + body + 2);
            pcm.rate = static_cast<int>(le32(data.data() + body + 4));
            bits = le16(data.data() + body + 14);
        } else if (std::memcmp(data.data() + at, "data", 4) == 0) {
            // The bit depth stays 0 until a format chunk is read, so this also catches data that
            // comes too early.
            if (bits != 16 || pcm.channels < 1)
                return bad("not 16-bit PCM (or data before fmt)");
            pcm.samples.resize(size / 2);
            for (size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = static_cast<int16_t>(le16(data.data() + body + i * 2)) / 32768.0f;
            return pcm;
        }
        // Chunks are padded to even length and the pad byte is not counted: a 5-byte chunk moves
        // on by 8 + 6.
        at = body + size + (size & 1);
    }
    return bad("no data chunk");
}

bool writeWav(const Pcm& pcm, const std::string& path, std::string* error)
{
    const uint32_t bytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + bytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36. Three mono samples give 42 in a 50-byte file.
    put32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(pcm.channels));
    put32(out, static_cast<uint32_t>(pcm.rate));
    put32(out, static_cast<uint32_t>(pcm.rate * pcm.channels * 2));
    put16(out, static_cast<uint16_t>(pcm.channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, bytes);
    for (const float v : pcm.samples) {
        // Clamping first keeps the result within -32767..32767, so the narrowing to 16 bits cannot
        // wrap a loud sample to the opposite sign.
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) {
        *error = path + ": cannot write";
        return false;
    }
    return true;
}

} // namespace music
