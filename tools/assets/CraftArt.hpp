#pragma once
// The aircraft: the player's fighters and guarders, the enemy roster, the
// mid-bosses and bosses, all in one style (armour lit from the upper left,
// a dark outline, panel lines, glass canopies, glowing engines).
#include <string>
#include <vector>

#include "Paint.hpp"

namespace art {

// Every frame of the sprite sheet "plane/enemy_plane.plist", nose down.
std::vector<Picture> enemyPictures();

// The three fighters (0..2) and six guarders (0..5), nose up.
Painter heroPainter(int index);
Painter guarderPainter(int index);

} // namespace art
