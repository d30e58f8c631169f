// talvor save: shows a save file as JSON or writes a new player's record,
// both through PlayerDatas, so the tool reads and writes exactly what the
// game does.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentLifetime.hpp"
#include "PlayerDatas.hpp"
#include "RecordStore.hpp"
#include "StageDatas.hpp"
#include "engine/platform/FileUtils.hpp"
#include "tools/talvor/Commands.hpp"

namespace talvor {

namespace {

// Shows or creates a save record, choosing by the first argument. Showing loads the file into a
// record object and copies its fields into JSON. Creating checks the stage catalogue, fills a
// record with defaults, applies the requested assignments in memory and saves once at the end, so
// a refused assignment leaves an existing file as it was. Both paths report problems through one
// helper that prints to stderr and yields exit status 2.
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

// Looks at every position, so "show -h" prints the help instead of taking -h as a file name.
bool wantsHelp(const Args& args)
{
    for (const std::string& a : args)
        if (a == "--help" || a == "-h")
            return true;
    return false;
}

// Calls get for 0 up to count - 1 and collects the results in order, so an element's place in the
// JSON array is the index that --set takes for the indexed fields. A count of zero gives an empty
// array.
template <class Get>
nlohmann::ordered_json series(int count, Get get)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(get(i));
    return out;
}

// The ordered JSON type keeps keys as they are inserted, so the output follows the order of these
// lines, which is also the order listed in the help text.
nlohmann::ordered_json toJson(const PlayerDatas& p)
{
    nlohmann::ordered_json j;
    j["moneyCount"] = p.getMoneyCount();
    j["medalCount"] = p.getMedalCount();
    j["remainHp"] = p.getRemainHp();
    j["levelRecord"] = series(PlayerDatas::kStageSlots, [&](int i) { return p.getLevelRecord(i); });
    // The record answers whether a slot is unlocked while the key says locked, hence the negation:
    // an open chapter prints false. The same holds for levelLocked.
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

// Called once the path check has failed, to find a reason for the message. If fopen fails, errno
// is read at once, before another call can change it. If it succeeds, as it does for a directory
// on Linux, the path exists but is no plain file.
std::string whyUnreadable(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::strerror(errno);
    std::fclose(f);
    return "not a regular file";
}

int show(const Args& args)
{
    // The action word is still args[0], so one FILE makes two arguments.
    if (args.size() != 2)
        return fail("show takes one FILE (see talvor save --help)");
    const std::string& path = args[1];
    if (!RecordStore::isExisPath(path))
        return fail("cannot read " + path + ": " + whyUnreadable(path));
    // No init(): the defaults need the stage catalogue, and every saved field is read anyway.
    PlayerDatas record;
    if (!record.loadRecordFromFile(path))
        return fail("cannot read " + path);
    std::printf("%s\n", toJson(record).dump(2).c_str());
    return kOk;
}

// One "FIELD=VALUE" of --set on the record; false for a field it does not know.
bool setField(PlayerDatas& record, const std::string& assignment)
{
    // One byte more than the 31 letters the scan may store, leaving room for the terminator.
    char field[32] = {};
    int index = -1, value = 0;
    char tail = 0;
    // The trailing %c only matches when something follows the number, so an exact count of 3 means
    // the whole text was used. "weaponLevel.3=0" gives index 3 and value 0; "weaponLevel.3=0x"
    // gives 4 and is refused. "moneyCount=500" stops at the missing dot with 1, and the second
    // scan then reads it with 2.
    const bool indexed = std::sscanf(assignment.c_str(), "%31[a-zA-Z].%d=%d%c", field, &index, &value, &tail) == 3;
    if (!indexed && std::sscanf(assignment.c_str(), "%31[a-zA-Z]=%d%c", field, &value, &tail) != 2)
        return false;
    const std::string name = field;
    // The two forms do not mix: "weaponLevel=0" finds no match among the plain fields, and
    // "moneyCount.0=5" finds none in the table below.
    if (!indexed) {
        if (name == "moneyCount")
            record.setMoneyCount(value, true);
        else if (name == "medalCount")
            record.setMedalCount(value, true);
        else if (name == "remainHp")
            record.setRemainHp(value);
        else
            return false;
        return true;
    }
    // Ties a field name to its length and its setter. The setters share one signature, so another
    // indexed field of that shape needs only a new row.
    struct Series {
        const char* name;
        int count;
        void (PlayerDatas::*set)(int, int, bool);
    };
    const Series series[] = {{"airframeLevel", PlayerDatas::kFighterCount, &PlayerDatas::setAirframeLevel},
                             {"weaponLevel", PlayerDatas::kGuarderCount, &PlayerDatas::setWeaponLevel},
                             {"itemCount", PlayerDatas::kItemCount, &PlayerDatas::setItemCount}};
    for (const Series& s : series) {
        if (name != s.name)
            continue;
        // The scan accepts negative numbers, and the count itself is one past the last slot; both
        // are refused before the setter is called.
        if (index < 0 || index >= s.count)
            return false;
        (record.*s.set)(index, value, true);
        return true;
    }
    return false;
}

int makeNew(const Args& args)
{
    std::string path, resources;
    std::vector<std::string> sets;
    // Starts after the action word. An option at the end with no value matches neither option
    // branch and, as it begins with "--", is not taken for the path either, so it is reported as
    // unexpected. A repeated --resources keeps the last value, while each --set is kept and
    // applied in order.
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
    // A named object, so it lives until the function returns and covers every exit below,
    // including the failures. It stands ahead of the first use of StageDatas.
    const ContentLifetime::Scope catalogues(ContentLifetime::kCatalogues);
    // Both files are looked for by name first, so that a missing one is reported as such and not
    // as an empty catalogue.
    for (const char* file : {StageDatas::kStageFile, StageDatas::kChapterFile})
        if (!vx::FileUtils::shared().isFileExist(file))
            return fail(std::string("cannot read ") + file + " in " + resources);
    // Catches a stage file that exists but yields no stages, before defaults are drawn from it.
    if (StageDatas::shared()->getStageCount() == 0)
        return fail(std::string("no stages in ") + resources + "/" + StageDatas::kStageFile);
    PlayerDatas record;
    // Must follow the catalogue checks, since the defaults depend on the stages, and come before
    // the assignments, which change single fields of the finished defaults.
    record.init();
    for (const std::string& assignment : sets)
        if (!setField(record, assignment))
            return fail("cannot set '" + assignment + "' (see talvor save --help)");
    if (!record.saveRecordToFile(path))
        return fail("cannot write " + path);
    return kOk;
}

} // namespace

int runSave(const Args& args)
{
    if (wantsHelp(args)) {
        std::fputs(kHelp, stdout);
        return kOk;
    }
    // Comes before args[0] is read, which needs at least one argument.
    if (args.empty())
        return fail("show or new? (see talvor save --help)");
    if (args[0] == "show")
        return show(args);
    if (args[0] == "new")
        return makeNew(args);
    return fail("unknown action '" + args[0] + "' (see talvor save --help)");
}

} // namespace talvor
