/*
 * Reads and writes fixed little-endian values on a stdio stream, and copies a packaged file to the
 * writable directory. Ints and floats go through readLE32() and readBytes(), which turn data that
 * ends early into 0 and add to a per-thread counter instead of returning an error to the caller.
 * String lengths and counts are checked against bytesLeft() before they are used. Nothing here
 * resets the counters, so a caller has to compare two readings.
 */
#include "extension/io/IOHelper.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Utf8.hpp"
#include "engine/platform/FileReplacement.hpp"
#include "engine/platform/FileUtils.hpp"

namespace {

constexpr size_t kIntBytes = 4;
constexpr const char* kCopyTempSuffix = ".part";

thread_local unsigned long t_shortReads = 0;
thread_local unsigned long t_badTexts = 0;

// Reads exactly `size` bytes; false (and the bytes left zeroed) when short.
bool readBytes(FILE* pfile, uint8_t* out, size_t size)
{
    std::memset(out, 0, size);
    if (std::fread(out, 1, size, pfile) == size)
        return true;
    ++t_shortReads;
    return false;
}

// Writes the whole file at `path` through a temporary file of this write's
// own renamed over it (two processes copying into one data directory never
// share one); empty on success, else the failing step and the system's reason.
std::string writeWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    vx::FileReplacement out(path, kCopyTempSuffix);
    if (!out.file())
        return out.error();
    out.write(bytes.data(), bytes.size()); // a short write is what commit reports
    // A copy is made again at every start: no sync to the disk for it.
    return out.commit(false) ? std::string() : out.error();
}

uint32_t readLE32(FILE* pfile)
{
    uint8_t b[kIntBytes];
    // A value cut off partway is 0 as a whole: with two of its four bytes left, the two that were
    // read are dropped.
    if (!readBytes(pfile, b, kIntBytes))
        return 0;
    // Each byte is widened to unsigned before the shift, since a byte of 128 or more shifted by 24
    // would not fit a signed int. Bytes 2C 01 00 00 give 300.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool writeLE32(FILE* pfile, uint32_t v)
{
    const uint8_t b[kIntBytes] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return std::fwrite(b, 1, kIntBytes, pfile) == kIntBytes;
}

} // namespace

std::string IOHelper::readUTF8String(FILE* pfile)
{
    VX_ASSERT(pfile, "ProjReader::readString(FILE *pfile)-pfile is null!");
    if (!pfile)
        return {};
    const int length = readInt(pfile);
    if (length <= 0)
        return {};
    if (length > bytesLeft(pfile)) {
        // The text would run past the data: it is empty and the rest is spent.
        ++t_shortReads;
        // Going to the end makes later reads come up short too, instead of taking the middle of a
        // text for numbers.
        std::fseek(pfile, 0, SEEK_END);
        return {};
    }
    std::string text(size_t(length), '\0');
    const size_t got = std::fread(text.data(), 1, text.size(), pfile);
    text.resize(got);
    // The cut comes after all the bytes are read, so the stream stands at the next field: length 5
    // with a NUL as third byte gives two characters and moves five bytes. The UTF-8 test follows
    // the cut, so bytes behind the NUL never count as bad.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    if (!vx::isValidUtf8(text)) {
        ++t_badTexts;
        text = vx::replaceInvalidUtf8(text);
    }
    return text;
}

int IOHelper::readInt(FILE* pfile)
{
    VX_ASSERT(pfile, "ProjReader::readInt(FILE *pfile)-pfile is null!");
    if (!pfile)
        return 0;
    return int(readLE32(pfile));
}

float IOHelper::readFloat(FILE* pfile)
{
    VX_ASSERT(pfile, "ProjReader::readFloat(FILE *pfile)-pfile is null!");
    if (!pfile)
        return 0.0f;
    const uint32_t bits = readLE32(pfile);
    float value;
    // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0, where a
    // cast would give 1065353216.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool IOHelper::readBool(FILE* pfile)
{
    VX_ASSERT(pfile, "ProjReader::readBool(FILE *pfile)-pfile is null!");
    if (!pfile)
        return false;
    uint8_t b = 0;
    // The result needs no test: a failed read leaves b at 0, which is false, and is already
    // counted.
    readBytes(pfile, &b, 1);
    return b != 0;
}

void IOHelper::writeInt(FILE* pfile, const int& value)
{
    VX_ASSERT(pfile, "pfile is null!");
    if (!pfile)
        return;
    if (!writeLE32(pfile, uint32_t(value)))
        VX_ASSERT(false, "write error!");
}

void IOHelper::writeBool(FILE* pfile, const bool& value)
{
    VX_ASSERT(pfile, "pfile is null!");
    if (!pfile)
        return;
    const uint8_t b = value ? 1 : 0;
    if (std::fwrite(&b, 1, 1, pfile) != 1)
        VX_ASSERT(false, "write error!");
}

std::string IOHelper::copyData2WriteablePath(const char* name)
{
    const std::string source = name ? name : "";
    vx::FileUtils& files = vx::FileUtils::shared();
    std::string fullPath = files.fullPathForFilename(source);
    std::string flat = source;
    // Flattened so that the copy needs no subdirectory: "data/a.bin" becomes "data_a.bin".
    for (char& c : flat)
        if (c == '/')
            c = '_';
    const std::string writable = files.getWritablePath();
    std::string destination = writable + flat;
    VX_LOG_INFO("copy data from [%s] to [%s].", fullPath.c_str(), destination.c_str());
    // The content must be read whole before anything is replaced.
    const std::optional<std::vector<uint8_t>> bytes = files.getFileData(source);
    if (!bytes) {
        VX_LOG_ERROR("IOHelper: cannot copy %s: the packaged file cannot be read; its copy is left as it was",
                     source.c_str());
        return {};
    }
    if (writable.empty()) {
        VX_LOG_ERROR("IOHelper: cannot copy %s: there is no writable directory; reading %s", source.c_str(),
                     fullPath.c_str());
        return fullPath;
    }
    if (const std::string why = writeWhole(destination, *bytes); !why.empty()) {
        VX_LOG_ERROR("IOHelper: cannot copy %s to %s (%s); reading %s", source.c_str(), destination.c_str(),
                     why.c_str(), fullPath.c_str());
        return fullPath;
    }
    return destination;
}

unsigned long IOHelper::shortReads() { return t_shortReads; }

unsigned long IOHelper::badTexts() { return t_badTexts; }

long IOHelper::bytesLeft(FILE* pfile)
{
    if (!pfile)
        return 0;
    const long here = std::ftell(pfile);
    if (here < 0 || std::fseek(pfile, 0, SEEK_END) != 0)
        return 0;
    // The size is found by seeking to the end and back, so the caller's position is kept. A failed
    // ftell gives -1, which is not above here and so yields 0.
    const long end = std::ftell(pfile);
    std::fseek(pfile, here, SEEK_SET);
    return end > here ? end - here : 0;
}

bool IOHelper::atEnd(FILE* pfile)
{
    if (!pfile)
        return true;
    // Peeks at one byte and puts it back; stdio guarantees room for one. No seeking is needed, so
    // this also works on a pipe, where bytesLeft() is 0.
    const int c = std::getc(pfile);
    if (c == EOF)
        return true;
    std::ungetc(c, pfile);
    return false;
}

bool IOHelper::hasMore(FILE* pfile, int index, int count)
{
    // A finished list is settled before the stream is looked at, so one that ends exactly with the
    // file is no short read. With count 5 and data for 3, the call with index 3 adds one.
    if (index >= count)
        return false;
    if (!atEnd(pfile))
        return true;
    ++t_shortReads;
    return false;
}

int IOHelper::readCount(FILE* pfile)
{
    const int count = readInt(pfile);
    // A count of 0 is valid and adds nothing. With 8 bytes left, 8 passes, while 12 is counted and
    // comes back as 0. Unlike an oversized string length, a bad count leaves the stream right
    // behind it.
    if (count > bytesLeft(pfile) || count < 0)
        ++t_shortReads;
    if (count <= 0 || count > bytesLeft(pfile))
        return 0;
    return count;
}

FILE* IOHelper::openMemory(const void* data, size_t size)
{
    // fmemopen refuses an empty buffer; an empty stream reads as a file at its end.
    static const char kEmpty[1] = {0};
    if (size == 0) {
        // kEmpty is static because the stream goes on using its buffer after this function
        // returns.
        FILE* f = fmemopen(const_cast<char*>(kEmpty), 1, "rb");
        if (f)
            std::fseek(f, 0, SEEK_END);
        return f;
    }
    // The cast is there for the signature of fmemopen; a stream opened with "rb" does not write to
    // the buffer.
    return fmemopen(const_cast<void*>(data), size, "rb");
}
