/*
 * Screens sound files before playback: one check asks only whether the path can be read, the other
 * whether an MP3 is shorter than its first frame declares. The music check opens the file under
 * the size limit, reads its head, measures its length and passes both to the byte-level check,
 * which touches no file itself.
 */
#include "engine/audio/SoundFileCheck.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/platform/FileUtils.hpp"

namespace vx {

namespace {

// The first frame with its header lies well within this.
constexpr size_t kHeadBytes = 4096;
constexpr size_t kTagBytes = 4;
constexpr uint32_t kHasFrames = 0x1;
constexpr uint32_t kHasBytes = 0x2;

uint32_t bigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Returns size when the tag is absent, so the caller's min() prefers a tag that was found and its
// bounds test turns away a head with none.
size_t findTag(const uint8_t* head, size_t size, const char* tag)
{
    const uint8_t* end = head + size;
    const uint8_t* at = std::search(head, end, tag, tag + kTagBytes);
    return at == end ? size : static_cast<size_t>(at - head);
}

} // namespace

std::string soundFileProblem(const std::string& path) { return FileUtils::readableFileProblem(path, kMaxSoundFile); }

std::string mp3CutProblem(const uint8_t* head, size_t headSize, uint64_t fileSize)
{
    size_t at = std::min(findTag(head, headSize, "Xing"), findTag(head, headSize, "Info"));
    // The tag, its flags, then the frame count and the byte count when flagged.
    if (at + 2 * kTagBytes > headSize)
        return {};
    const uint32_t flags = bigEndian32(head + at + kTagBytes);
    at += 2 * kTagBytes;
    // The frame count, when present, sits before the byte count: with the tag at 36 and both flags
    // set, the flags are at 40 and the byte count at 48; without a frame count it is at 44.
    if (flags & kHasFrames)
        at += kTagBytes;
    if (!(flags & kHasBytes) || at + kTagBytes > headSize)
        return {};
    const uint32_t declared = bigEndian32(head + at);
    if (fileSize >= declared)
        return {};
    return "cut short (" + std::to_string(fileSize) + " of its " + std::to_string(declared) +
           " bytes): it plays only as far as it goes";
}

std::string musicCutProblem(const std::string& path)
{
    std::string why;
    const FileUtils::ReadHandle file = FileUtils::openForReading(path, kMaxSoundFile, &why);
    if (!file)
        return why;
    std::vector<uint8_t> head(kHeadBytes);
    // Shrunk to what was really read, so that a short file is not searched past its end.
    head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return {};
    const long size = std::ftell(file.get());
    // A failed ftell gives -1, which the cast would turn into an enormous size.
    return size < 0 ? std::string() : mp3CutProblem(head.data(), head.size(), static_cast<uint64_t>(size));
}

} // namespace vx
