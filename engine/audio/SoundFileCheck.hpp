#pragma once
// What is looked at before a sound file is handed to the mixer, which opens
// the path itself: a FIFO would hang the open for ever and a device never
// ends, and a background track cut short plays a few seconds and then
// silence (or loops them) without a word from the decoder.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vx {

// No sound of the game comes near it (a track is a few megabytes).
constexpr uint64_t kMaxSoundFile = 64ull << 20;

// Why `path` cannot be opened as a sound (not a regular file, too large, the
// system's reason); empty when it can.
std::string soundFileProblem(const std::string& path);
// For an MP3 whose first frame says how many bytes the stream holds (its
// "Xing" or "Info" header): a line saying it is cut short when the file
// holds fewer; empty otherwise (or when there is no such header).
std::string mp3CutProblem(const uint8_t* head, size_t headSize, uint64_t fileSize);
// mp3CutProblem on the file at `path`, reading its head alone.
std::string musicCutProblem(const std::string& path);

} // namespace vx
