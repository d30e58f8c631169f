// Prints "width=W height=H colours=N" for a PNG (N capped at 1000); exit 1
// when the file cannot be read. The window CI step uses it on screenshots.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/textures/PngIO.hpp"

namespace {
constexpr size_t kColourCap = 1000;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexaris-png-colours FILE.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    vx::Image image;
    std::string error;
    if (!vx::decodePng(bytes.data(), bytes.size(), image, &error, false)) {
        std::fprintf(stderr, "vexaris-png-colours: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size() && colours.size() < kColourCap; i += 4)
        colours.insert(uint32_t(image.rgba[i]) << 24 | uint32_t(image.rgba[i + 1]) << 16 |
                       uint32_t(image.rgba[i + 2]) << 8 | image.rgba[i + 3]);
    std::printf("width=%d height=%d colours=%zu\n", image.width, image.height, colours.size());
    return 0;
}
