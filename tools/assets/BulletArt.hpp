#pragma once
// The shots: enemy bullets (bullet_01..14) and the player's streaks
// (mw*/sw*). The two never share a hue family: the player's are cool
// (cyan to blue and white), the enemies' warm (red, orange, amber, rose,
// magenta, violet). Every enemy bullet wraps its bright body in a dark rim,
// so it stands out on white cloud as well as on black space, and none is
// star-shaped (stars are the pickups).
#include <vector>

#include "Paint.hpp"

namespace art {

// Enemy bullet hues lie outside this band of hue angles (degrees); the
// player's shots inside it. The contrast check holds the pictures to it.
inline constexpr double kPlayerHueLow = 165, kPlayerHueHigh = 250;

std::vector<Picture> enemyBulletPictures();
std::vector<Picture> playerShotPictures();

} // namespace art
