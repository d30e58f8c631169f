#pragma once
// The loaded editor data as JSON: the registries (after TalvorLoader read a
// project file) and one level. Keys are the data classes' field names.
#include <nlohmann/json.hpp>

class TalvorLevel;

namespace talvor {

// {"models", "danmakus", "traceGroups"} from the three registries.
nlohmann::json registriesToJson();
nlohmann::json levelToJson(const TalvorLevel& level);

// A float as the shortest decimal that reads back as the same float, so
// 0.1f prints as 0.1 rather than 0.10000000149011612.
nlohmann::json number(float value);

} // namespace talvor
