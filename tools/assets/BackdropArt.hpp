#pragma once
// The level backgrounds: 480 x 1024 pictures that tile vertically. Each
// chapter has its own (bg/level_1.png .. bg/level_3.png; 4 and 5 are spare
// looks), and each of its five stages a variant of it, bg/level_C_S.png:
// its own palette, one extra layer and a landmark. Nothing in them is drawn
// like a bullet: no small bright round or pointed lights.
#include <cstdint>
#include <string>
#include <vector>

#include "Paint.hpp"

namespace art {

inline constexpr int kBackdropWidth = 480, kBackdropHeight = 1024;
inline constexpr int kBackdropChapters = 3, kStagesPerChapter = 5;

// bg/level_1.png .. bg/level_5.png.
std::vector<Picture> chapterBackgrounds();
// The five stage variants of a chapter (1..3); none for another number.
std::vector<Picture> stageBackgrounds(int chapter);

// A planet lit from the upper left, with cloud bands and a glowing rim.
struct PlanetLook {
    Rgb body, band, air;
};
inline constexpr PlanetLook kBluePlanet{{0.1, 0.3, 0.6}, {0.7, 0.85, 1}, {0.35, 0.6, 1}};
void drawPlanet(cairo_t* cr, double cx, double cy, double r, uint32_t seed, PlanetLook look = kBluePlanet);

} // namespace art
