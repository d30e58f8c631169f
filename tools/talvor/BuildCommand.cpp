// talvor build: compiles the readable editor sources of SRC (models.json,
// patterns.json, traces.json, levels/*.json) into OUT/stage/helo.pi and
// OUT/stage/<level>.lvl. Each file is written into a temporary file of this
// build's own beside its target and renamed over it, so a failed build never
// leaves half a file, and two builds into one folder (two CI jobs, a watcher
// and a manual build) never write into each other's: the last rename wins, whole.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/FileReplacement.hpp"
#include "engine/platform/FileUtils.hpp"
#include "tools/talvor/Commands.hpp"
#include "tools/talvor/core/Catalogues.hpp"
#include "tools/talvor/core/Compile.hpp"
#include "tools/talvor/core/References.hpp"

namespace talvor {

namespace {

namespace fs = std::filesystem;

constexpr int kOk = 0;
constexpr int kFailedCheck = 1;
constexpr int kBadInput = 2;

// "<target>.tmp-<pid>-<n>" while a build writes it.
constexpr const char* kTempTag = ".tmp";

const char* const kHelp = "usage: talvor build SRC OUT [--catalogues DIR]\n"
                          "\n"
                          "Compiles the editor sources in the folder SRC into the game's binary files:\n"
                          "  SRC/models.json, SRC/patterns.json, SRC/traces.json -> OUT/stage/helo.pi\n"
                          "  SRC/levels/NAME.json                                -> OUT/stage/NAME.lvl\n"
                          "It fails (status 1, one line per problem, nothing written) when a source names\n"
                          "a model, pattern, trace group, trace, group link or picture that does not exist;\n"
                          "pictures are checked against the sheets already in OUT.\n"
                          "--catalogues DIR  also checks DIR/stage.plist (whole-number medal scores,\n"
                          "                  rising, the last at most the max score) and DIR/HeroDatas.plist\n"
                          "                  (whole-number prices and medals, no price below the level\n"
                          "                  before it); a broken rule fails the build the same way.\n"
                          "The source format is described in docs/talvor.md.\n";

int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "talvor build: %s\n", message.c_str());
    return status;
}

// The parsed file, or nothing with the reason in `error`.
std::optional<nlohmann::json> readJson(const fs::path& path, std::string& error)
{
    // Through the bounded reader: a FIFO or a device is refused before it is opened.
    std::string why;
    const auto bytes = vx::FileUtils::readFile(path.string(), &why);
    if (!bytes) {
        error = path.string() + ": cannot be read: " + why;
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded()) {
        error = path.string() + ": not valid JSON";
        return std::nullopt;
    }
    return j;
}

// Writes through `write` into a temporary file, then renames it over `target`.
std::string writeFile(const fs::path& target, const std::function<std::string(FILE*)>& write)
{
    vx::FileReplacement out(target.string(), kTempTag);
    if (!out.file())
        return target.string() + ": cannot be written";
    std::string error = write(out.file());
    if (error.empty() && (std::fflush(out.file()) != 0 || std::ferror(out.file())))
        error = "write error";
    if (!error.empty()) {
        out.abandon();
        return target.string() + ": " + error;
    }
    // The outputs are made again by the next build: no sync to the disk for them.
    if (!out.commit(false))
        return target.string() + ": cannot be written";
    return {};
}

} // namespace

int runBuild(const Args& args)
{
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::fputs(kHelp, stdout);
        return kOk;
    }
    constexpr const char* kCataloguesOption = "--catalogues";
    std::string catalogues;
    if (args.size() == 4 && args[2] == kCataloguesOption)
        catalogues = args[3];
    else if (args.size() != 2)
        return fail(kBadInput, "expected SRC and OUT [--catalogues DIR] (see talvor build --help)");
    const fs::path src = args[0];
    const fs::path stage = fs::path(args[1]) / "stage";

    std::string error;
    ProjectSources sources;
    const auto models = readJson(src / "models.json", error);
    const auto patterns = models ? readJson(src / "patterns.json", error) : std::nullopt;
    const auto traces = patterns ? readJson(src / "traces.json", error) : std::nullopt;
    if (!traces)
        return fail(kBadInput, error);
    sources.models = *models;
    sources.patterns = *patterns;
    sources.traces = *traces;

    std::vector<fs::path> levels;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(src / "levels", ec))
        if (entry.path().extension() == ".json")
            levels.push_back(entry.path());
    std::sort(levels.begin(), levels.end());

    std::vector<nlohmann::json> levelSources;
    for (const fs::path& levelPath : levels) {
        auto level = readJson(levelPath, error);
        if (!level)
            return fail(kBadInput, error);
        levelSources.push_back(std::move(*level));
    }
    // Nothing is written while a reference dangles: the game cannot play it.
    const PictureSets pictures = readPictureSets(args[1]);
    std::vector<std::string> dangling = catalogues.empty() ? std::vector<std::string>{} : catalogueProblems(catalogues);
    for (std::string& line : projectReferences(sources, pictures))
        dangling.push_back(std::move(line));
    for (size_t i = 0; i < levels.size(); ++i)
        for (std::string& line : levelReferences(sources, levelSources[i], levels[i].string(), pictures))
            dangling.push_back(std::move(line));
    for (const std::string& line : dangling)
        std::fprintf(stderr, "talvor build: %s\n", line.c_str());
    if (!dangling.empty())
        return kFailedCheck;

    fs::create_directories(stage, ec);
    if (ec)
        return fail(kBadInput, stage.string() + ": cannot be created");

    error = writeFile(stage / "helo.pi", [&](FILE* f) { return compileProject(sources, f); });
    if (!error.empty())
        return fail(kFailedCheck, error);
    for (size_t i = 0; i < levels.size(); ++i) {
        const fs::path target = stage / (levels[i].stem().string() + ".lvl");
        error = writeFile(target, [&](FILE* f) {
            const std::string why = compileLevel(levelSources[i], f);
            return why.empty() ? why : levels[i].string() + ": " + why;
        });
        if (!error.empty())
            return fail(kFailedCheck, error);
    }
    return kOk;
}

} // namespace talvor
