// talvor save: shows a save file as JSON or writes a new player's record,
// both through PlayerDatas, so the tool reads and writes exactly what the
// game does.
#include <charconv>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ContentLifetime.hpp"
#include "PlayerDatas.hpp"
#include "RecordStore.hpp"
#include "StageDatas.hpp"
#include "engine/platform/FileUtils.hpp"
#include "tools/talvor/Commands.hpp"

namespace talvor {

namespace {

constexpr int kOk = 0;
constexpr int kBadInput = 2;

const char* const kHelp = "usage: talvor save show FILE\n"
                          "       talvor save new FILE --resources DIR [--set FIELD=VALUE]...\n"
                          "\n"
                          "show  reads FILE as the game reads its save record and prints it as JSON:\n"
                          "      moneyCount, medalCount, remainHp, levelRecord, chapterLocked,\n"
                          "      levelLocked, levelPassed, levelPlayed, airframeLevel, weaponLevel,\n"
                          "      levelMedalCount, itemCount. A file of the wrong size is read as far\n"
                          "      as it goes, with a warning on stderr.\n"
                          "new   writes a new player's record to FILE (replacing it atomically); the\n"
                          "      stage catalogue in DIR (stage.plist, chapter.plist) gives the slots\n"
                          "      that start unlocked. --set changes a field of that record first:\n"
                          "      moneyCount, medalCount, remainHp, or one element of airframeLevel,\n"
                          "      weaponLevel or itemCount as NAME.INDEX (weaponLevel.3=0 owns guarder\n"
                          "      3), so that a designer or a test can start with a given purse.\n"
                          "\n"
                          "Exit status: 0 done, 2 a missing or unreadable file or bad arguments.\n";

int fail(const std::string& message)
{
    std::fprintf(stderr, "talvor save: %s\n", message.c_str());
    return kBadInput;
}

// Looks at every argument, so the flag also counts after an action or where an option's value is
// expected.
bool wantsHelp(const Args& args)
{
    for (const std::string& a : args)
        if (a == "--help" || a == "-h")
            return true;
    return false;
}

// Takes any callable from index to value, so the int and bool getters of the record share one loop
// and each array keeps its getter's type.
template <class Get>
nlohmann::ordered_json series(int count, Get get)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(get(i));
    return out;
}

// Uses the ordered JSON type so that the fields print in the order written here, which is the
// order the help text gives. The two locked lists turn the unlock getters round: true means still
// locked. Each list has its full number of slots, whatever the stage catalogue holds.
nlohmann::ordered_json toJson(const PlayerDatas& p)
{
    nlohmann::ordered_json j;
    j["moneyCount"] = p.getMoneyCount();
    j["medalCount"] = p.getMedalCount();
    j["remainHp"] = p.getRemainHp();
    j["levelRecord"] = series(PlayerDatas::kStageSlots, [&](int i) { return p.getLevelRecord(i); });
    j["chapterLocked"] = series(PlayerDatas::kChapterCount, [&](int i) { return !p.isChapterUnlock(i); });
    j["levelLocked"] = series(PlayerDatas::kStageSlots, [&](int i) { return !p.isLevelUnlock(i); });
    j["levelPassed"] = series(PlayerDatas::kStageSlots, [&](int i) { return p.isLevelPassed(i); });
    j["levelPlayed"] = series(PlayerDatas::kStageSlots, [&](int i) { return p.isLevelPlayed(i); });
    j["airframeLevel"] = series(PlayerDatas::kFighterCount, [&](int i) { return p.getAirframeLevel(i); });
    j["weaponLevel"] = series(PlayerDatas::kGuarderCount, [&](int i) { return p.getWeaponLevel(i); });
    j["levelMedalCount"] = series(PlayerDatas::kStageSlots, [&](int i) { return p.getLevelMedalCount(i); });
    j["itemCount"] = series(PlayerDatas::kItemCount, [&](int i) { return p.getItemCount(i); });
    return j;
}

// Needs no resource tree, unlike makeNew(). The action word is still args[0], hence the size of 2
// for one FILE.
int show(const Args& args)
{
    if (args.size() != 2)
        return fail("show takes one FILE (see talvor save --help)");
    // The path is opened twice: the first handle serves only as a test with a reason for the
    // message and closes at once, then the record loads the file itself.
    const std::string& path = args[1];
    // Looked at before it is opened: a FIFO would hang the open.
    if (std::string why; !vx::FileUtils::openForReading(path, RecordStore::kMaxRecordSize, &why))
        return fail("cannot read " + path + ": " + why);
    // No init(): the defaults need the stage catalogue, and every saved field is read anyway.
    PlayerDatas record;
    if (!record.loadRecordFromFile(path))
        return fail("cannot read " + path);
    std::printf("%s\n", toJson(record).dump(2).c_str());
    return kOk;
}

// A field's values: those the game keeps it within when it reads a record.
struct FieldRange {
    // Both ends belong to the range.
    int low;
    int high;
};
constexpr FieldRange kCountRange{0, std::numeric_limits<int>::max()};
constexpr FieldRange kHpRange{1, PlayerDatas::kFullHp};
// Not owned is a value of its own below level 0, so 0 already means an owned airframe or guarder
// at its lowest level.
constexpr FieldRange kUpgradeRange{PlayerDatas::kNotOwned, PlayerDatas::kTopLevel};

// A field with a single value. The setters differ in shape, as setRemainHp() takes no flag and the
// other two do, so each row wraps its own in a lambda without captures, which converts to a plain
// function pointer.
struct Scalar {
    const char* name;
    FieldRange range;
    void (*set)(PlayerDatas&, int);
};
const Scalar kScalars[] = {
    {"moneyCount", kCountRange, [](PlayerDatas& p, int v) { p.setMoneyCount(v, true); }},
    {"medalCount", kCountRange, [](PlayerDatas& p, int v) { p.setMedalCount(v, true); }},
    {"remainHp", kHpRange, [](PlayerDatas& p, int v) { p.setRemainHp(v); }},
};

// A field with one value per index, valid from 0 to count - 1. The setters share one signature, so
// a member pointer is enough here.
struct Series {
    const char* name;
    int count;
    FieldRange range;
    void (PlayerDatas::*set)(int, int, bool);
};
const Series kSeries[] = {
    {"airframeLevel", PlayerDatas::kFighterCount, kUpgradeRange, &PlayerDatas::setAirframeLevel},
    {"weaponLevel", PlayerDatas::kGuarderCount, kUpgradeRange, &PlayerDatas::setWeaponLevel},
    {"itemCount", PlayerDatas::kItemCount, kCountRange, &PlayerDatas::setItemCount},
};

// The whole text as an int within [low, high], or nothing.
std::optional<int> wholeNumber(std::string_view text, FieldRange range)
{
    // Read as a long so that, where long is wider than int, a text such as 3000000000 still parses
    // and is then refused by the range; a text too large for long sets ec instead.
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused, and ptr !=
    // end refuses "12x". The range ends are ints, so the cast below loses nothing.
    if (text.empty() || ec != std::errc{} || ptr != end || value < range.low || value > range.high)
        return std::nullopt;
    return static_cast<int>(value);
}

std::string outOfRange(const std::string& field, std::string_view value, FieldRange range)
{
    return "--set " + field + ": '" + std::string(value) + "' is not a whole number from " + std::to_string(range.low) +
           " to " + std::to_string(range.high);
}

// One "FIELD=VALUE" (or "FIELD.INDEX=VALUE") of --set on the record; empty on
// success, else what is wrong, naming the field.
std::string setField(PlayerDatas& record, const std::string& assignment)
{
    // Splits at the first equals sign; in a=b=c the value is b=c, which then fails as a number.
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos)
        return "--set '" + assignment + "': not FIELD=VALUE (see talvor save --help)";
    const std::string field = assignment.substr(0, eq);
    const std::string_view value = std::string_view(assignment).substr(eq + 1);
    // The whole name must match, so moneyCount.0 is not taken for moneyCount and ends as an
    // unknown field.
    for (const Scalar& s : kScalars) {
        if (field != s.name)
            continue;
        const auto number = wholeNumber(value, s.range);
        if (!number)
            return outOfRange(field, value, s.range);
        s.set(record, *number);
        return {};
    }
    // Without a dot substr() gives the whole field, and the loop then skips every row:
    // weaponLevel=0 is reported as no such field rather than applied to some default index.
    const size_t dot = field.find('.');
    const std::string name = field.substr(0, dot);
    for (const Series& s : kSeries) {
        if (dot == std::string::npos || name != s.name)
            continue;
        // The index goes through the same strict reading as the value, so an empty one, as in
        // weaponLevel.=0, is refused before the setter sees it.
        const auto index = wholeNumber(std::string_view(field).substr(dot + 1), {0, s.count - 1});
        if (!index)
            return "--set " + field + ": the index is not a whole number from 0 to " + std::to_string(s.count - 1);
        const auto number = wholeNumber(value, s.range);
        if (!number)
            return outOfRange(field, value, s.range);
        (record.*s.set)(*index, *number, true);
        return {};
    }
    return "--set '" + assignment + "': no such field (see talvor save --help)";
}

// Checks the arguments, then the catalogues, then builds the record in memory and saves it as the
// last step. A bad --set therefore returns before anything is written, and a file already at the
// path stays as it was.
int makeNew(const Args& args)
{
    std::string path, resources;
    std::vector<std::string> sets;
    // Starts after the action word. An option that ends the list without its value matches none of
    // the first three branches and is reported as unexpected. The --set texts are kept in order,
    // so the later of two for the same field wins.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--resources" && i + 1 < args.size())
            resources = args[++i];
        else if (args[i] == "--set" && i + 1 < args.size())
            sets.push_back(args[++i]);
        else if (path.empty() && args[i].rfind("--", 0) != 0)
            path = args[i];
        else
            return fail("unexpected argument '" + args[i] + "' (see talvor save --help)");
    }
    if (path.empty() || resources.empty())
        return fail("new takes FILE and --resources DIR (see talvor save --help)");
    vx::FileUtils::shared().setSearchPaths({resources});
    const ContentLifetime::Scope catalogues(ContentLifetime::kCatalogues);
    for (const char* file : {StageDatas::kStageFile, StageDatas::kChapterFile})
        if (!vx::FileUtils::shared().isFileExist(file))
            return fail(std::string("cannot read ") + file + " in " + resources);
    // Catches a stage file that exists but yields no stages, which the check for the files'
    // presence above lets through.
    if (StageDatas::shared()->getStageCount() == 0)
        return fail(std::string("no stages in ") + resources + "/" + StageDatas::kStageFile);
    PlayerDatas record;
    // Must follow the catalogue checks, since the defaults depend on the stages, and precede the
    // --set loop, whose values are changes to those defaults.
    record.init();
    for (const std::string& assignment : sets)
        if (const std::string why = setField(record, assignment); !why.empty())
            return fail(why);
    if (!record.saveRecordToFile(path))
        return fail("cannot write " + path);
    return kOk;
}

} // namespace

// Help is handled before the action is looked at, and the empty list is refused before args[0] is
// read.
int runSave(const Args& args)
{
    if (wantsHelp(args)) {
        std::fputs(kHelp, stdout);
        return kOk;
    }
    if (args.empty())
        return fail("show or new? (see talvor save --help)");
    if (args[0] == "show")
        return show(args);
    if (args[0] == "new")
        return makeNew(args);
    return fail("unknown action '" + args[0] + "' (see talvor save --help)");
}

} // namespace talvor
