#pragma once
// The rules the hand-made catalogues keep, checked by `talvor build
// --catalogues DIR` before anything is written: in stage.plist every stage
// has a whole-number "max-score" and medal scores "score-1" < "score-2" <
// "score-3" <= "max-score" (the first above 0); in HeroDatas.plist every
// weapon level has a whole-number "price" and "medal" of 0 or more, and no
// level's price is below the level before it. A broken rule is one line
// naming the file, the entry and the field.
#include <string>
#include <vector>

#include "engine/plist/PropertyList.hpp"

namespace talvor {

inline constexpr const char* kStageCatalogue = "stage.plist";
inline constexpr const char* kPriceCatalogue = "HeroDatas.plist";

// `file` names the file in the lines.
std::vector<std::string> stageCatalogueProblems(const vx::PlistValue& root, const std::string& file);
std::vector<std::string> priceCatalogueProblems(const vx::PlistValue& root, const std::string& file);
// Both catalogues of the folder `dir` (an unreadable one is a problem too).
std::vector<std::string> catalogueProblems(const std::string& dir);

} // namespace talvor
