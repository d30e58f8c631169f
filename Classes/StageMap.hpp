#pragma once
// A picture of a whole level, as designers and players see it: the
// background tiled as the stage tiles it, the activation rows, every
// placement with its motion path, and the groups with their links and holds;
// over it, marks (a practice run's hits). Drawn with a few raster primitives
// of its own into RGBA, for `talvor map` (a PNG) and the practice hit map.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Types.hpp"

class TalvorLevel;

class StageMap {
public:
    static constexpr float kScreenWidth = 480;
    static constexpr float kScreenHeight = 800;
    static constexpr int kMaxSide = 32768;          // pixels; bounds the picture a bad level could ask for
    static constexpr size_t kMaxPixels = 64u << 20; // 256 MB of RGBA at most
    static constexpr const char* kEnemySheet = "plane/enemy_plane.plist";

    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba; // opaque, top row first
        bool write(const std::string& path, std::string* error) const;
    };

    // The level at `scale` pixels a point with a mark at each map point
    // (x across, y up from the map's bottom). Null, with the reason in
    // `why`, when the level has no size or the picture would be too large.
    // The enemy pictures come from kEnemySheet when its frames are loaded.
    static std::optional<Picture> draw(const TalvorLevel& level, float scale, const std::vector<vx::Point>& marks,
                                       std::string& why);
};
