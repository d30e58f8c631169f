#pragma once
// PNG decoding and encoding on libpng. Decoded pixels are RGBA8 rows, top
// row first, with alpha premultiplied (the blend the renderer uses by default).
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// False, with the reason in `error`, for anything that is not a readable PNG
// (a file cut short before its IEND chunk included).
bool decodePng(const uint8_t* data, size_t size, Image& out, std::string* error, bool premultiply = true);
// Reads only the header and walks the chunks: the picture's size, or false
// with the reason (also for sizes a decode would refuse, and for a file cut
// short).
bool readPngSize(const uint8_t* data, size_t size, int& width, int& height, std::string* error);
// Writes straight (not premultiplied) RGBA8 rows, top row first.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error);

} // namespace vx
