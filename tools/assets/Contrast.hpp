#pragma once
// The bullets' readability check: every enemy bullet picture against every
// level background, and the hue families of enemy and player shots.
#include <filesystem>
#include <vector>

namespace art {

// The ratio (as for text on a page: (L1 + 0.05) / (L2 + 0.05)) that the
// most contrasting tenth of an enemy bullet's body must reach against the
// background behind it, at its worst place on every background.
inline constexpr double kMinBulletContrast = 3.0;

// Prints the table of worst-place contrasts and the hues to stdout and to
// `report`, and draws every shot over every background beside it (the
// report's name with .png); 0 when every bullet passes, 1 naming each that does not, 2 when
// a folder holds no pictures to measure.
int contrastCheck(const std::filesystem::path& bulletDir, const std::filesystem::path& backgroundDir,
                  const std::filesystem::path& report);

} // namespace art
