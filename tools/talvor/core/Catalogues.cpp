/*
 * Checks the stage and price catalogues for values that are missing, malformed or out of order,
 * and returns the problems as lines of text, where an empty list means none was found. Reading and
 * checking are separate: catalogueProblems() loads both files from a directory, while the two
 * functions it calls work on a parsed plist and use the file name only in messages. The helpers
 * add to one shared list and carry on after a problem, so a single run reports as much as it can.
 * A value that cannot be read is left out of later comparisons, so it does not cause further
 * messages.
 */
#include "tools/talvor/core/Catalogues.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

namespace talvor {

namespace {

// checkStage() relies on this order, from the lowest medal to the highest.
constexpr std::array<const char*, 3> kMedalKeys = {"score-1", "score-2", "score-3"};
constexpr const char* kMaxScoreKey = "max-score";
constexpr std::array<const char*, 2> kWeaponGroups = {"main-weapons", "secondary-weapons"};
constexpr const char* kPriceKey = "price";
constexpr const char* kMedalKey = "medal";

// The whole number under `key` ("12000", optionally signed), or nothing with
// the problem added: the key missing, or a text that is no whole number.
std::optional<long long> wholeNumber(const vx::PlistValue& entry, const char* key, const std::string& where,
                                     std::vector<std::string>& problems)
{
    const vx::PlistValue* value = entry.find(key);
    if (!value) {
        problems.push_back(where + ": no \"" + key + "\"");
        return std::nullopt;
    }
    const std::string& text = value->asString();
    // The position of the first digit: 1 for "-5", 0 for "12000". A lone sign gets 0 too and then
    // fails the digit test.
    size_t digits = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // The limit of 12 digits keeps stoll() below from throwing on a number too large for long
    // long. "--5" fails because its second character is no digit.
    const bool whole = !text.empty() && digits < text.size() && text.size() - digits <= 12 &&
                       text.find_first_not_of("0123456789", digits) == std::string::npos;
    if (!whole) {
        problems.push_back(where + ": \"" + key + "\" is '" + text + "', not a whole number");
        return std::nullopt;
    }
    return std::stoll(text);
}

// Each medal score must be above the one before and not above the maximum. With 1000, 900, 950 and
// a maximum of 940, score-2 is reported against score-1, and score-3 only against the maximum,
// since it is compared with 900.
void checkStage(const vx::PlistValue& stage, const std::string& where, std::vector<std::string>& problems)
{
    const std::optional<long long> max = wholeNumber(stage, kMaxScoreKey, where, problems);
    // The score below (0 for the first medal, which must be above it); unknown after a broken one.
    long long below = 0;
    bool belowKnown = true;
    const char* belowKey = nullptr;
    for (const char* key : kMedalKeys) {
        const std::optional<long long> score = wholeNumber(stage, key, where, problems);
        if (!score) {
            // The next score has nothing to be compared with; the comparison resumes with the one
            // after it.
            belowKnown = false;
            belowKey = key;
            continue;
        }
        const std::string named = where + ": \"" + key + "\" " + std::to_string(*score);
        if (belowKnown && *score <= below)
            problems.push_back(named + " is not above " +
                               (belowKey ? "\"" + std::string(belowKey) + "\" " + std::to_string(below) : "0"));
        if (max && *score > *max)
            problems.push_back(named + " is above \"" + kMaxScoreKey + "\" " + std::to_string(*max));
        below = *score;
        belowKnown = true;
        belowKey = key;
    }
}

// Prices may stay equal or rise from level to level, while medals only have to be 0 or more.
// Prices of 0, 500 and 300 report level 2 against level 1.
void checkWeapon(const vx::PlistValue& levels, const std::string& where, std::vector<std::string>& problems)
{
    if (!levels.isArray()) {
        problems.push_back(where + ": not an array of levels");
        return;
    }
    long long previous = 0; // the price of the level before, when `previousKnown`
    bool previousKnown = false;
    for (size_t k = 0; k < levels.count(); ++k) {
        const vx::PlistValue& level = *levels.at(k);
        const std::string at = where + " level " + std::to_string(k);
        if (!level.isDict()) {
            problems.push_back(at + ": not a dictionary");
            previousKnown = false;
            continue;
        }
        const std::optional<long long> price = wholeNumber(level, kPriceKey, at, problems);
        const std::optional<long long> medal = wholeNumber(level, kMedalKey, at, problems);
        if (price && *price < 0)
            problems.push_back(at + ": \"" + kPriceKey + "\" " + std::to_string(*price) + " is below 0");
        if (medal && *medal < 0)
            problems.push_back(at + ": \"" + kMedalKey + "\" " + std::to_string(*medal) + " is below 0");
        // previousKnown is true only when the entry directly before gave a price, so k - 1 names
        // the right level and k is at least 1 here.
        if (price && previousKnown && *price < previous)
            problems.push_back(at + ": \"" + kPriceKey + "\" " + std::to_string(*price) + " is below level " +
                               std::to_string(k - 1) + "'s " + std::to_string(previous));
        previousKnown = price.has_value();
        previous = price.value_or(0);
    }
}

// Gives the parsed tree, or nothing with one problem added, whether the file could not be opened
// or not parsed.
std::optional<vx::PlistValue> readPlist(const std::string& path, std::vector<std::string>& problems)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": cannot be read");
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    vx::PlistResult parsed = vx::parsePlist(bytes.data(), bytes.size(), path);
    if (!parsed.value)
        problems.push_back(parsed.error);
    return std::move(parsed.value);
}

} // namespace

std::vector<std::string> stageCatalogueProblems(const vx::PlistValue& root, const std::string& file)
{
    std::vector<std::string> problems;
    if (!root.isArray()) {
        problems.push_back(file + ": not an array of stages");
        return problems;
    }
    for (size_t i = 0; i < root.count(); ++i) {
        const vx::PlistValue& stage = *root.at(i);
        std::string where = file + ": stage " + std::to_string(i);
        if (!stage.isDict()) {
            problems.push_back(where + ": not a dictionary");
            continue;
        }
        // The name is added to the index, not put in its place, so stages with equal names can
        // still be told apart.
        if (!stage.stringForKey("name").empty())
            where += " '" + stage.stringForKey("name") + "'";
        checkStage(stage, where, problems);
    }
    return problems;
}

std::vector<std::string> priceCatalogueProblems(const vx::PlistValue& root, const std::string& file)
{
    std::vector<std::string> problems;
    // The groups are checked separately, so a missing one does not hide problems in the other.
    for (const char* group : kWeaponGroups) {
        const vx::PlistValue* weapons = root.find(group);
        if (!weapons || !weapons->isDict()) {
            problems.push_back(file + ": no \"" + group + "\" dictionary");
            continue;
        }
        for (const auto& [name, levels] : weapons->asDict())
            checkWeapon(levels, file + ": " + group + " " + name, problems);
    }
    return problems;
}

// An unreadable stage catalogue does not stop the check of the prices; the stage problems come
// first in the list.
std::vector<std::string> catalogueProblems(const std::string& dir)
{
    std::vector<std::string> problems;
    const std::string stages = dir + "/" + kStageCatalogue;
    if (const auto root = readPlist(stages, problems))
        for (std::string& line : stageCatalogueProblems(*root, stages))
            problems.push_back(std::move(line));
    const std::string prices = dir + "/" + kPriceCatalogue;
    if (const auto root = readPlist(prices, problems))
        for (std::string& line : priceCatalogueProblems(*root, prices))
            problems.push_back(std::move(line));
    return problems;
}

} // namespace talvor
