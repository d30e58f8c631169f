#include "engine/textures/PngIO.hpp"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <string>

namespace vx {

namespace {
// Larger pictures are refused before any allocation: no texture of the game
// comes near it, and a forged header must not ask for gigabytes.
constexpr uint32_t kMaxDimension = 8192;

// Reads the header into `image` (which the caller frees on success); false
// with the reason for anything that is not a PNG of a size we take.
bool openPng(const uint8_t* data, size_t size, png_image& image, std::string* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    // The length test comes before png_sig_cmp, which reads eight bytes from the buffer.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return fail("not a PNG file");
    // libpng expects a zeroed struct with its version set before a read begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return fail(image.message[0] ? image.message : "unreadable PNG header");
    // 8192 is still accepted and 8193 is not. At the limit an RGBA picture takes 8192 * 8192 * 4 =
    // 268435456 bytes, so the size computed in decodePng still fits 32 bits. The image is already
    // open here, so a refusal has to free it: callers free only after success.
    if (image.width == 0 || image.height == 0 || image.width > kMaxDimension || image.height > kMaxDimension) {
        png_image_free(&image);
        return fail("PNG dimensions out of range");
    }
    return true;
}

constexpr size_t kSignatureBytes = 8;
constexpr size_t kChunkFrameBytes = 12; // length, type, CRC
constexpr uint32_t kMaxChunkLength = 0x7fffffff;

uint32_t bigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Walks the chunks to IEND without inflating anything (a few dozen steps
// for a sheet): a file cut short shows here, before it is taken as a
// texture, where a decode would meet it only when the picture is first
// drawn, and libpng would take a file cut after its pixels without a word.
bool chunksWhole(const uint8_t* data, size_t size, std::string* error)
{
    size_t at = kSignatureBytes;
    while (at + kChunkFrameBytes <= size) {
        const uint32_t length = bigEndian32(data + at);
        if (length > kMaxChunkLength || length > size - at - kChunkFrameBytes)
            break;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += kChunkFrameBytes + length;
    }
    if (error)
        *error = "cut short (" + std::to_string(size) + " bytes, its chunks end at byte " + std::to_string(at) +
                 " without IEND)";
    return false;
}

} // namespace

bool decodePng(const uint8_t* data, size_t size, Image& out, std::string* error, bool premultiply)
{
    png_image image;
    if (!openPng(data, size, image, error))
        return false;
    if (!chunksWhole(data, size, error)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        if (error)
            *error = why.empty() ? "corrupt PNG data" : why;
        return false;
    }
    if (premultiply) {
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const unsigned a = pixels[i + 3];
            pixels[i] = static_cast<uint8_t>(pixels[i] * a / 255);
            pixels[i + 1] = static_cast<uint8_t>(pixels[i + 1] * a / 255);
            pixels[i + 2] = static_cast<uint8_t>(pixels[i + 2] * a / 255);
        }
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

bool readPngSize(const uint8_t* data, size_t size, int& width, int& height, std::string* error)
{
    png_image image;
    if (!openPng(data, size, image, error))
        return false;
    if (!chunksWhole(data, size, error)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error)
{
    // The signs are checked before the casts to size_t, where a negative number would become huge.
    // A 2 by 2 picture needs 16 bytes; a longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error)
            *error = "bad image size";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        if (error)
            *error = image.message[0] ? image.message : "cannot write PNG";
        return false;
    }
    return true;
}

} // namespace vx
