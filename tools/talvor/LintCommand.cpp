// talvor lint: checks a resource tree for broken references, reading it with
// the game's own loaders: placements against the project file, group links,
// the stage and chapter catalogues, the fighter catalogue, and every frame
// name that content uses against the sprite sheets loaded at start-up.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AirframeData.hpp"
#include "AirframeEvent.hpp"
#include "AirframeEventCommand.hpp"
#include "AirframeGroupData.hpp"
#include "AirframeModel.hpp"
#include "BulletModel.hpp"
#include "ContentLifetime.hpp"
#include "Danmaku.hpp"
#include "FighterDatas.hpp"
#include "StageDatas.hpp"
#include "TalvorLevel.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "TraceNode.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/plist/PropertyList.hpp"
#include "tools/talvor/Commands.hpp"

namespace talvor {

namespace {

namespace fs = std::filesystem;

// Status 2 goes with a line on stderr and an empty stdout; statuses 0 and 1 both mean that every
// check ran.
constexpr int kClean = 0;
constexpr int kProblems = 1;
constexpr int kBadInput = 2;
// Relative to the resource tree, and found through the search path that runLint sets. checkUnused
// also takes its parent folder, stage, as the place to look for level files.
constexpr const char* kProjectFile = "stage/helo.pi";
constexpr const char* kLevelExtension = ".lvl";
// The message in checkWeapons spells this number out as text, so a change here has to be made
// there too.
constexpr int kWeaponLevels = 4;

const char* const kHelp = "usage: talvor lint RESOURCES\n"
                          "\n"
                          "Checks the resource tree RESOURCES (as the build assembles it):\n"
                          "  - stage/helo.pi and every level are whole: not cut short, no count or\n"
                          "    text running past the data, the right magic;\n"
                          "  - every name in them is UTF-8;\n"
                          "  - every level can be played to its end: its camera climbs, a stage end\n"
                          "    (\"stageover\" \"1\") lies on its map, no battle line before it holds\n"
                          "    for ever;\n"
                          "  - every placement of every level in stage.plist names a model, pattern,\n"
                          "    trace group and trace that stage/helo.pi defines; every group link\n"
                          "    points at an object of its level;\n"
                          "  - every \"file-path\" of stage.plist exists; stage names are unique; there\n"
                          "    are 45 stages with rising medal thresholds;\n"
                          "  - chapter.plist is 3 chapters x 3 difficulties x 5 levels of stage names;\n"
                          "  - HeroDatas.plist has 3 fighters, 3 main weapons, 6 guarders and 6\n"
                          "    secondary weapons, four levels each, with every key;\n"
                          "  - every sprite sheet loaded at start-up exists with its picture, and\n"
                          "    every frame name that content uses is in one of them; a pattern's\n"
                          "    bullet picture (lasers aside) is in bullet/bullet.plist, whose batch\n"
                          "    draws the bullets and drops any other picture;\n"
                          "  - nothing is there that no stage uses: every model, pattern and trace of\n"
                          "    stage/helo.pi is reached from a level of stage.plist, and every level\n"
                          "    file of stage/ is named by it.\n"
                          "\n"
                          "Prints one line per problem. Exit status: 0 clean, 1 problems found, 2 a\n"
                          "missing or unreadable file.\n";

// The sheets the game adds to the sprite-frame cache at start-up, in order,
// and the two whole pictures it registers as frames of their own name.
const char* const kStartupSheets[] = {
    "ui_res/UIData1.plist", "ui_res/UIData2.plist",  "ui_res/UIData3.plist",
    "ui_res/UIData4.plist", "ui_res/gameData.plist", "plane/enemy_plane.plist",
    "bullet/bullet.plist",  "pic/explode.plist",     "pic/dropitems.plist",
};
// Only those that exist enter m_frames. If one is absent, it gets its own problem line, and so
// does each use of it as a frame.
const char* const kStartupPictures[] = {"beijing.png", "a_17.png"};
// Flying bullets are drawn by one batch of this sheet's picture, which drops
// any sprite of another texture.
constexpr const char* kBulletSheet = "bullet/bullet.plist";

// The presence of each key is tested, not its value. Only texture-name is followed further, to the
// sprite sheets.
const char* const kWeaponKeys[] = {
    "attack-interval",   "bullet-speed",  "bullet-power", "texture-name", "strip-angle", "strip-count",
    "wave-bullet-count", "wave-interval", "power-rate",   "speed-rate",   "medal",       "price",
};

// Gathers problems instead of stopping at the first one. The checks talk to each other through the
// member sets: early ones record what exists and what is referred to, later ones compare the two.
// Nothing clears these sets, so an object serves for a single run.
class Linter {
public:
    // The root is used for messages and for the folder scan in checkUnused. Other reads go through
    // FileUtils, so the caller must have made the same folder its search path beforehand.
    explicit Linter(std::string root) : m_root(std::move(root)) {}

    // False (with one line on stderr) when a file the checks need is unreadable.
    bool run()
    {
        // The parsed values are thrown away: this pass only proves that the three catalogues load.
        // The checks below read them again through StageDatas::shared() and
        // FighterDatas::shared(), and would have nothing sound to walk if one of them did not
        // parse.
        for (const char* file : {StageDatas::kStageFile, StageDatas::kChapterFile, FighterDatas::kFile})
            if (!readable(file))
                return false;
        // The project file is read by TalvorLoader, not as a property list, so only its existence
        // is tested here. Absent, it ends the run with status 2; damaged, it becomes a problem
        // line in checkLevels and status 1.
        if (!vx::FileUtils::shared().isFileExist(kProjectFile))
            return unreadable(kProjectFile, "no such file");
        // The order matters. checkSheets fills the frame sets that checkLevels consults,
        // checkStages fills the list of levels that checkLevels loads, and checkLevels fills the
        // usage sets that checkUnused compares. checkFrames comes after every caller of useFrame,
        // because it judges the uses they recorded.
        checkSheets();
        checkStages();
        checkChapters();
        checkFighters();
        checkLevels();
        checkUnused();
        checkFrames();
        return true;
    }

    // Lines stand in the order in which they were found. They are plain strings with no tie to the
    // registries, so they can still be printed after releaseRegistries().
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    void problem(const std::string& line) { m_problems.push_back(line); }

    // Returns false in every case, so that a caller can report and give up in one return
    // statement. The line goes straight to stderr and does not count as a problem.
    bool unreadable(const std::string& file, const std::string& why)
    {
        std::fprintf(stderr, "talvor lint: cannot read %s/%s: %s\n", m_root.c_str(), file.c_str(), why.c_str());
        return false;
    }

    // The file exists and is a property list.
    bool readable(const std::string& file)
    {
        // Existence is asked first, so that an absent file and one that cannot be read get
        // different messages.
        if (!vx::FileUtils::shared().isFileExist(file))
            return unreadable(file, "no such file");
        std::optional<std::vector<uint8_t>> data = vx::FileUtils::shared().getFileData(file);
        if (!data)
            return unreadable(file, "cannot read it");
        const vx::PlistResult parsed = vx::parsePlist(data->data(), data->size(), file);
        if (!parsed.value)
            return unreadable(file, parsed.error);
        return true;
    }

    // Only notes the use; checkFrames looks the name up later. The set holds pairs, so two bullets
    // of one pattern with the same unknown picture give one line, while two patterns sharing it
    // give one line each. An empty name is reported at once and not stored.
    void useFrame(const std::string& frame, const std::string& user)
    {
        if (frame.empty()) {
            problem(user + ": empty frame name");
            return;
        }
        m_usedFrames.emplace(frame, user);
    }

    // A broken sheet is a problem, not a reason to stop. Its frames stay out of m_frames, however,
    // so content that uses them is reported as well by checkFrames.
    void checkSheets()
    {
        for (const char* sheet : kStartupSheets) {
            if (!vx::FileUtils::shared().isFileExist(sheet)) {
                problem(std::string(sheet) + ": sprite sheet missing");
                continue;
            }
            std::optional<std::vector<uint8_t>> data = vx::FileUtils::shared().getFileData(sheet);
            if (!data) {
                problem(std::string(sheet) + ": cannot read it");
                continue;
            }
            const vx::PlistResult parsed = vx::parsePlist(data->data(), data->size(), sheet);
            if (!parsed.value) {
                problem(std::string(sheet) + ": " + parsed.error);
                continue;
            }
            const vx::PlistValue* frames = parsed.value->find("frames");
            if (!frames || !frames->isDict()) {
                problem(std::string(sheet) + ": no \"frames\" dictionary");
                continue;
            }
            // Names are recorded before the picture is checked, so a sheet whose picture is absent
            // yields one line and not a further one for each frame in use. All sheets share one
            // set: a name present in two of them is simply kept once.
            for (const auto& [name, frame] : frames->asDict()) {
                m_frames.insert(name);
                // One side is made a std::string because both are char pointers, and == on those
                // would compare addresses instead of text.
                if (std::string(sheet) == kBulletSheet)
                    m_bulletFrames.insert(name);
            }
            const vx::PlistValue* metadata = parsed.value->find("metadata");
            const std::string texture = metadata ? metadata->stringForKey("texture") : std::string{};
            // The texture is named relative to the sheet's own folder: x.png in
            // bullet/bullet.plist is looked for as bullet/x.png. A sheet at the top of the tree
            // has no folder part, and the slash must then be left out.
            const std::string folder = fs::path(sheet).parent_path().string();
            const std::string picture = folder.empty() ? texture : folder + "/" + texture;
            if (texture.empty())
                problem(std::string(sheet) + ": no metadata texture");
            else if (!vx::FileUtils::shared().isFileExist(picture))
                problem(std::string(sheet) + ": picture " + picture + " missing");
        }
        for (const char* picture : kStartupPictures) {
            if (vx::FileUtils::shared().isFileExist(picture))
                m_frames.insert(picture);
            else
                problem(std::string(picture) + ": start-up picture missing");
        }
    }

    // Besides checking the catalogue, this builds m_levels. Only paths that exist go in, so
    // checkLevels does not try to load a file already reported here, and a level shared by two
    // stages is loaded once.
    void checkStages()
    {
        const StageDatas* stages = StageDatas::shared();
        const std::string file = StageDatas::kStageFile;
        // A wrong count is reported but does not end the check; the loop runs over the stages
        // actually present.
        if (stages->getStageCount() != StageDatas::kStageCount)
            problem(file + ": " + std::to_string(stages->getStageCount()) + " stages, not " +
                    std::to_string(StageDatas::kStageCount));
        std::set<std::string> names;
        for (int i = 0; i < stages->getStageCount(); ++i) {
            const vx::PlistValue* stage = stages->getStageList().at(size_t(i));
            const std::string where = file + ": stage " + std::to_string(i);
            if (!stage->isDict()) {
                problem(where + " is not a dictionary");
                continue;
            }
            // The insert doubles as the test for repeats: its second member is false when the name
            // was there already. Empty names are caught first, so two nameless stages are not
            // reported as repeating each other.
            const std::string name = stage->stringForKey("name");
            if (name.empty())
                problem(where + " has no \"name\"");
            else if (!names.insert(name).second)
                problem(where + " repeats the name '" + name + "' (the first one wins)");
            const std::string path = stage->stringForKey("file-path");
            if (path.empty())
                problem(where + " has no \"file-path\"");
            else if (!vx::FileUtils::shared().isFileExist(path))
                problem(where + " '" + name + "': file-path " + path + " missing");
            else
                m_levels.insert(path);
            const int s1 = stage->intForKey("score-1"), s2 = stage->intForKey("score-2");
            const int s3 = stage->intForKey("score-3"), max = stage->intForKey("max-score");
            // The three thresholds must be positive and strictly rising, but the last may equal
            // the maximum: 100/200/300 with a max-score of 300 passes, 100/100/300 does not.
            if (!(0 < s1 && s1 < s2 && s2 < s3 && s3 <= max))
                problem(where + " '" + name + "': thresholds " + std::to_string(s1) + "/" + std::to_string(s2) + "/" +
                        std::to_string(s3) + " do not rise up to max-score " + std::to_string(max));
        }
    }

    // Walks chapter, difficulty and level, and resolves each name through the stage catalogue,
    // where a negative index means unknown. Indices in the messages count from 0.
    void checkChapters()
    {
        const StageDatas* stages = StageDatas::shared();
        const vx::PlistValue& table = stages->getChapterTable();
        const std::string file = StageDatas::kChapterFile;
        if (table.count() != size_t(StageDatas::kChapterCount))
            problem(file + ": " + std::to_string(table.count()) + " chapters, not 3");
        for (size_t c = 0; c < table.count(); ++c) {
            const vx::PlistValue* chapter = table.at(c);
            // A chapter of the wrong shape is skipped whole: with 2 difficulties instead of 3 it
            // gives this one line and none of its stage names are looked up. A wrong number of
            // chapters, above, does not stop the walk.
            if (!chapter->isArray() || chapter->count() != size_t(StageDatas::kDifficultyCount)) {
                problem(file + ": chapter " + std::to_string(c) + " is not an array of 3 difficulties");
                continue;
            }
            for (size_t d = 0; d < chapter->count(); ++d) {
                const vx::PlistValue* levels = chapter->at(d);
                const std::string where = file + ": chapter " + std::to_string(c) + " difficulty " + std::to_string(d);
                if (!levels->isArray() || levels->count() != size_t(StageDatas::kLevelCount)) {
                    problem(where + " is not an array of 5 stage names");
                    continue;
                }
                for (size_t l = 0; l < levels->count(); ++l) {
                    const std::string& name = levels->at(l)->asString();
                    if (stages->getStageIndex(name) < 0)
                        problem(where + " level " + std::to_string(l) + ": '" + name + "' is no stage of stage.plist");
                }
            }
        }
    }

    // Weapons are asked for by built names, prefix plus 1 to count: "mw" with 3 asks for mw1, mw2
    // and mw3. The count test catches extra entries, the lookup catches absent ones. With mw1, mw2
    // and a misspelt third the count agrees, but mw3 is still reported.
    void checkWeapons(const char* section, const char* prefix, int count)
    {
        const std::string file = FighterDatas::kFile;
        const vx::PlistValue* group = FighterDatas::shared()->getRoot().find(section);
        if (!group || !group->isDict()) {
            problem(file + ": no \"" + section + "\" dictionary");
            return;
        }
        if (group->count() != size_t(count))
            problem(file + ": " + section + " holds " + std::to_string(group->count()) + " weapons, not " +
                    std::to_string(count));
        for (int i = 1; i <= count; ++i) {
            const std::string name = prefix + std::to_string(i);
            const vx::PlistValue* levels = group->find(name);
            const std::string where = file + ": " + section + " " + name;
            if (!levels || !levels->isArray()) {
                problem(where + " missing or not an array");
                continue;
            }
            // Too few or too many levels give one line, and those present are still checked key by
            // key.
            if (levels->count() != size_t(kWeaponLevels))
                problem(where + " has " + std::to_string(levels->count()) + " levels, not 4");
            for (size_t k = 0; k < levels->count(); ++k) {
                const vx::PlistValue* level = levels->at(k);
                const std::string at = where + " level " + std::to_string(k);
                if (!level->isDict()) {
                    problem(at + " is not a dictionary");
                    continue;
                }
                for (const char* key : kWeaponKeys)
                    if (level->asDict().count(key) == 0)
                        problem(at + " lacks \"" + key + "\"");
                // An absent key was reported just above, so useFrame is called only when the key
                // is there. A present but empty name is left for useFrame to report.
                if (level->asDict().count("texture-name"))
                    useFrame(level->stringForKey("texture-name"), at);
            }
        }
    }

    // Serves fighters and guarders alike. nameOf turns an index from 0 to count - 1 into the
    // entry's name. weaponSection only appears in the message; the weapon's own data is checked by
    // checkWeapons.
    void checkCraft(const char* section, int count, const char* (*nameOf)(int), const char* weaponKey,
                    const char* weaponSection, const char* weaponPrefix)
    {
        const std::string file = FighterDatas::kFile;
        const vx::PlistValue* group = FighterDatas::shared()->getRoot().find(section);
        if (!group || !group->isDict()) {
            problem(file + ": no \"" + section + "\" dictionary");
            return;
        }
        if (group->count() != size_t(count))
            problem(file + ": " + section + " holds " + std::to_string(group->count()) + " entries, not " +
                    std::to_string(count));
        for (int i = 0; i < count; ++i) {
            const std::string name = nameOf(i);
            const vx::PlistValue* entry = group->find(name);
            const std::string where = file + ": " + section + " " + name;
            if (!entry || !entry->isDict()) {
                problem(where + " missing or not a dictionary");
                continue;
            }
            useFrame(entry->stringForKey("frame-name"), where);
            const std::string weapon = entry->stringForKey(weaponKey);
            // Craft count from 0 and weapons from 1: the third guarder has i = 2 and must carry
            // sw3. The match is exact, so a craft naming another craft's weapon is a problem even
            // though that weapon exists.
            const std::string expected = weaponPrefix + std::to_string(i + 1);
            if (weapon != expected)
                problem(where + ": \"" + weaponKey + "\" is '" + weapon + "', not '" + expected + "' of " +
                        weaponSection);
        }
    }

    // Each craft has one weapon of its own number, which is why the fighter count also serves as
    // the number of main weapons and the guarder count as that of secondary ones.
    void checkFighters()
    {
        checkCraft("heros", FighterDatas::kFighterCount, FighterDatas::getFighterName, "main-weapon", "main-weapons",
                   "mw");
        checkCraft("guarders", FighterDatas::kGuarderCount, FighterDatas::getGuarderName, "secondary-weapon",
                   "secondary-weapons", "sw");
        checkWeapons("main-weapons", "mw", FighterDatas::kFighterCount);
        checkWeapons("secondary-weapons", "sw", FighterDatas::kGuarderCount);
    }

    // For references made by a placement or its events, which count as uses without condition,
    // since the placement belongs to a catalogued level.
    void checkPattern(const std::string& where, const std::string& pattern) { checkPattern(true, where, pattern); }
    // `use`: the reference counts as a use (a node of an unused trace does not).
    void checkPattern(bool use, const std::string& where, const std::string& pattern)
    {
        // Unknown and empty names are stored too. That does no harm, because checkUnused only asks
        // whether names the project defines are in the set.
        if (use)
            m_usedPatterns.insert(pattern);
        // An empty name means that no pattern is wanted and is no problem. The lookup needs the
        // project to have been loaded, as checkLevels does first.
        if (!pattern.empty() && !Danmaku::get(pattern.c_str()))
            problem(where + ": pattern '" + pattern + "' is not in " + kProjectFile);
    }

    // Follows everything a placement refers to: its model, its own pattern and trace, then those
    // named by the commands of its events. The location text grows on the way down, so a bad
    // command is reported with object, event and command number.
    void checkPlacement(const std::string& where, const AirframeData& a)
    {
        m_usedModels.insert(a.getModelName());
        if (a.getModelID() < 0)
            problem(where + ": model '" + a.getModelName() + "' is not in " + kProjectFile);
        checkPattern(where, a.getBulletName());
        checkTrace(where, a.getTraceGroupName(), a.getTraceName());
        const auto& events = a.getEvents();
        for (size_t e = 0; e < events.size(); ++e) {
            const auto& commands = events[e]->getCommands();
            for (size_t c = 0; c < commands.size(); ++c) {
                const std::string at = where + " event " + std::to_string(e) + " command " + std::to_string(c);
                // Only shoot and trace commands carry references that are followed. Another kind
                // of command that names a pattern or a trace needs a branch here, or its targets
                // will be listed by checkUnused as used by no stage.
                if (auto* shoot = dynamic_cast<const AirframeEventCommandShoot*>(commands[c].get()))
                    checkPattern(at, shoot->getBulletName());
                else if (auto* trace = dynamic_cast<const AirframeEventCommandTrace*>(commands[c].get()))
                    checkTrace(at, trace->getTraceGroupName(), trace->getTraceName());
            }
        }
    }

    // Both names empty means that no trace is wanted. With only one of them empty the pair is
    // still looked up, and reported if it is not found.
    void checkTrace(const std::string& where, const std::string& groupName, const std::string& traceName)
    {
        if (groupName.empty() && traceName.empty())
            return;
        // This joined form is the key for trace use; checkLevels and checkUnused build the same
        // text, so all three must change together.
        m_usedTraces.insert(groupName + "/" + traceName);
        const auto group = TraceGroup::getGroups().find(groupName);
        if (group == TraceGroup::getGroups().end()) {
            problem(where + ": trace group '" + groupName + "' is not in " + kProjectFile);
            return;
        }
        if (!group->second->getTraces().count(traceName))
            problem(where + ": trace '" + traceName + "' is not in trace group '" + groupName + "'");
    }

    // Needs the project's registries and m_frames to be filled already. The object numbers in its
    // messages are positions in the level's whole list, placements and groups counted together,
    // which is also how group links count.
    void checkLevel(const std::string& path, const TalvorLevel& level)
    {
        const auto& objects = level.getObjects();
        if (objects.empty())
            problem(path + ": no objects");
        if (const std::string unplayable = level.playProblem(); !unplayable.empty())
            problem(path + ": " + unplayable + "; the game refuses the stage");
        const std::string& background = level.getBackgroundTextureName();
        // A background may be a picture file of its own or a start-up frame, so it is a problem
        // only when it is neither. An empty name means that the level has none.
        if (!background.empty() && !vx::FileUtils::shared().isFileExist(background) && !m_frames.count(background))
            problem(path + ": background picture " + background + " missing");
        for (size_t i = 0; i < objects.size(); ++i) {
            vx::Ref* object = objects[i].get();
            if (auto* a = dynamic_cast<AirframeData*>(object)) {
                checkPlacement(path + ": object " + std::to_string(i) + " '" + a->getName() + "'", *a);
                continue;
            }
            auto* g = dynamic_cast<AirframeGroupData*>(object);
            if (!g)
                continue;
            // Links are positions in the object list: with 5 objects, 0 to 4 are valid, and 5 or
            // -1 is reported.
            for (int link : g->getLinks())
                if (link < 0 || size_t(link) >= objects.size())
                    problem(path + ": group " + std::to_string(i) + " '" + g->getName() + "' links to object " +
                            std::to_string(link) + ", which does not exist");
        }
    }

    // The two tests are independent, so one file can give two lines: one for data that is cut
    // short or unusable, one for its text.
    void checkReport(const TalvorLoadReport& report)
    {
        if (!report.usable() || !report.complete)
            problem(report.problem);
        if (!report.textProblem.empty())
            problem(report.textProblem);
    }

    // The project is loaded before the levels because the lookups of patterns and traces go to the
    // registries it fills. Trace nodes come after the last level, when m_usedTraces is complete.
    // Pictures of models and patterns are checked whether or not a level uses them.
    void checkLevels()
    {
        vx::RefPtr<TalvorLoader> loader = TalvorLoader::create();
        TalvorLoadReport report;
        loader->readData(kProjectFile, &report);
        checkReport(report);
        for (const std::string& path : m_levels) {
            vx::RefPtr<TalvorLevel> level = loader->loadLevel(path.c_str(), &report);
            checkReport(report);
            // An unusable level is not looked into, so it contributes no uses: a model that only
            // this level places is then also listed by checkUnused. A usable but incomplete level
            // is still checked.
            if (level && report.usable())
                checkLevel(path, *level);
        }
        // A trace node may fire a pattern of its own (a use when the trace is used).
        for (const auto& [groupName, group] : TraceGroup::getGroups())
            for (const auto& [traceName, trace] : group->getTraces()) {
                // A node's unknown pattern is reported either way, but it counts as used only if
                // some level uses the trace. A pattern fired solely from an unused trace is
                // therefore listed along with that trace.
                const bool used = m_usedTraces.count(groupName + "/" + traceName) != 0;
                const auto& nodes = trace->getChildren();
                for (size_t i = 0; i < nodes.size(); ++i)
                    if (auto* node = dynamic_cast<const TraceNode*>(nodes[i].get()))
                        checkPattern(used,
                                     std::string(kProjectFile) + ": trace '" + groupName + "/" + traceName + "' node " +
                                         std::to_string(i),
                                     node->getSpecialDanmakuName());
            }
        for (const auto& model : AirframeModel::Models)
            useFrame(model->getTextureName(), std::string(kProjectFile) + ": model '" + model->getName() + "'");
        for (const auto& danmaku : Danmaku::m_pDanmakus)
            for (const auto& bullet : danmaku->getBulletModels())
                checkBulletFrame(*bullet, std::string(kProjectFile) + ": pattern '" + danmaku->getName() + "'");
    }

    // Content no stage uses only weighs the project down (test fixtures
    // belong with the tests): models, patterns and paths no catalogued level
    // reaches, and level files the stage catalogue does not name.
    void checkUnused()
    {
        const std::string project = kProjectFile;
        for (const auto& model : AirframeModel::Models)
            if (!m_usedModels.count(model->getName()))
                problem(project + ": model '" + model->getName() + "' is used by no stage");
        for (const auto& danmaku : Danmaku::m_pDanmakus)
            if (!m_usedPatterns.count(danmaku->getName()))
                problem(project + ": pattern '" + danmaku->getName() + "' is used by no stage");
        for (const auto& [groupName, group] : TraceGroup::getGroups())
            for (const auto& [traceName, trace] : group->getTraces())
                if (!m_usedTraces.count(groupName + "/" + traceName))
                    problem(project + ": trace '" + groupName + "/" + traceName + "' is used by no stage");
        // The scan needs a real path, hence m_root, but the names are put back into the form
        // relative to the tree: ROOT/stage/a.lvl becomes stage/a.lvl. They are compared as text
        // with the file-path entries. Subfolders are not entered.
        const fs::path folder = fs::path(m_root) / fs::path(kProjectFile).parent_path();
        std::error_code ec;
        // Directory order is unspecified; the sorted set keeps the output the same from run to
        // run.
        std::set<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().extension() == kLevelExtension)
                files.insert((fs::path(kProjectFile).parent_path() / entry.path().filename()).string());
        for (const std::string& file : files)
            if (!m_levels.count(file))
                problem(file + ": level file named by no stage of " + StageDatas::kStageFile);
    }

    // A batched bullet's picture must be a frame of the bullet sheet; a laser
    // hangs from its shooter and may use any start-up frame.
    void checkBulletFrame(const BulletModel& bullet, const std::string& user)
    {
        // A laser, an empty name and a name found in no sheet all go to useFrame, which leads to
        // the general message. What remains is a flying bullet whose picture is loaded, but
        // perhaps from the wrong sheet: a frame of pic/explode.plist is fine for a laser and a
        // problem here.
        const std::string& frame = bullet.getBulletTextureName();
        if (bullet.getLaser() || frame.empty() || !m_frames.count(frame)) {
            useFrame(frame, user);
            return;
        }
        if (!m_bulletFrames.count(frame))
            problem(user + ": bullet picture " + frame + " is not a frame of " + kBulletSheet +
                    ", so the bullet batch drops it");
    }

    // The set is sorted by frame and then by user, so all users of one unknown frame are listed
    // together.
    void checkFrames()
    {
        for (const auto& [frame, user] : m_usedFrames)
            if (!m_frames.count(frame))
                problem(user + ": frame " + frame + " is in no start-up sprite sheet");
    }

    std::string m_root;
    std::vector<std::string> m_problems;
    // Every name content may use as a frame: those of the start-up sheets plus the start-up
    // pictures.
    std::set<std::string> m_frames;
    std::set<std::string> m_bulletFrames;                       // the frames of kBulletSheet
    std::set<std::pair<std::string, std::string>> m_usedFrames; // (frame, who uses it)
    // Existing level files named by stage.plist, relative to the tree. It is both the work list of
    // checkLevels and the measure of checkUnused.
    std::set<std::string> m_levels;
    // Names as the levels write them, whether or not the project defines them.
    std::set<std::string> m_usedModels;
    std::set<std::string> m_usedPatterns;
    std::set<std::string> m_usedTraces; // "group/trace"
};

// The catalogues, registries and pictures are shared by the whole process and outlive the Linter,
// so they are emptied explicitly once it has run.
void releaseRegistries()
{
    ContentLifetime::purge(ContentLifetime::kCatalogues | ContentLifetime::kRegistries | ContentLifetime::kPictures);
}

} // namespace

int runLint(const Args& args)
{
    // Help is recognised only as the sole argument; together with anything else it falls through
    // to the argument error and status 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kHelp, stdout);
        return kClean;
    }
    if (args.size() != 1) {
        std::fputs("talvor lint: takes one RESOURCES folder (see talvor lint --help)\n", stderr);
        return kBadInput;
    }
    const std::string& root = args[0];
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined gives false instead of an
    // exception, and so ends in status 2.
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "talvor lint: cannot read %s: not a folder\n", root.c_str());
        return kBadInput;
    }
    // The project and level loaders copy their files into the writable
    // directory; a scratch one keeps the user's data directory untouched.
    const vx::ScratchDir scratch("talvor-lint-");
    if (!scratch.ok()) {
        std::fprintf(stderr, "talvor lint: cannot make a scratch folder: %s\n", scratch.error().c_str());
        return kBadInput;
    }
    // Must be the folder handed to the Linter, since relative names such as stage/helo.pi are
    // resolved here. Both paths have to be set before run(), which starts reading at once.
    vx::FileUtils::shared().setSearchPaths({root});
    vx::FileUtils::shared().setWritablePath(scratch.path());
    // The loaders' own progress lines are noise here; their errors still show.
    vx::setMinLogLevel(vx::LogLevel::Warning);

    Linter linter(root);
    const bool ran = linter.run();
    // Called before the result is looked at, so that the shared state is released on both ways
    // out.
    releaseRegistries();
    if (!ran)
        return kBadInput;
    // Problems go to stdout and failures to stderr, so the list can be piped on its own.
    for (const std::string& line : linter.problems())
        std::printf("%s\n", line.c_str());
    return linter.problems().empty() ? kClean : kProblems;
}

} // namespace talvor
