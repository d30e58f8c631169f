// talvor build: compiles the readable editor sources of SRC (models.json,
// patterns.json, traces.json, levels/*.json) into OUT/stage/helo.pi and
// OUT/stage/<level>.lvl. Each file is written beside its target and renamed
// over it, so a failed build never leaves half a file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/talvor/Commands.hpp"
#include "tools/talvor/core/Compile.hpp"

namespace talvor {

namespace {

namespace fs = std::filesystem;

constexpr int kOk = 0;
constexpr int kFailedCheck = 1;
constexpr int kBadInput = 2;

const char* const kHelp =
    "usage: talvor build SRC OUT\n"
    "\n"
    "Compiles the editor sources in the folder SRC into the game's binary files:\n"
    "  SRC/models.json, SRC/patterns.json, SRC/traces.json -> OUT/stage/helo.pi\n"
    "  SRC/levels/NAME.json                                -> OUT/stage/NAME.lvl\n"
    "The source format is described in docs/talvor.md.\n";

int fail(int status, const std::string& message)
{
    std::fprintf(stderr, "talvor build: %s\n", message.c_str());
    return status;
}

// The parsed file, or nothing with the reason in `error`.
std::optional<nlohmann::json> readJson(const fs::path& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        error = path.string() + ": not valid JSON";
        return std::nullopt;
    }
    return j;
}

// Writes through `write` into a temporary file, then renames it over `target`.
std::string writeFile(const fs::path& target, const std::function<std::string(FILE*)>& write)
{
    const fs::path temp = target.string() + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return target.string() + ": cannot be written";
    std::string error = write(f);
    if (std::fclose(f) != 0 && error.empty())
        error = "write error";
    std::error_code ec;
    if (error.empty())
        fs::rename(temp, target, ec);
    if (!error.empty() || ec) {
        fs::remove(temp, ec);
        return target.string() + ": " + (error.empty() ? std::string("cannot be written") : error);
    }
    return {};
}

} // namespace

int runBuild(const Args& args)
{
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::fputs(kHelp, stdout);
        return kOk;
    }
    if (args.size() != 2)
        return fail(kBadInput, "expected SRC and OUT (see talvor build --help)");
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

    fs::create_directories(stage, ec);
    if (ec)
        return fail(kBadInput, stage.string() + ": cannot be created");

    error = writeFile(stage / "helo.pi", [&](FILE* f) { return compileProject(sources, f); });
    if (!error.empty())
        return fail(kFailedCheck, error);
    for (const fs::path& levelPath : levels) {
        const auto level = readJson(levelPath, error);
        if (!level)
            return fail(kBadInput, error);
        const fs::path target = stage / (levelPath.stem().string() + ".lvl");
        error = writeFile(target, [&](FILE* f) {
            const std::string why = compileLevel(*level, f);
            return why.empty() ? why : levelPath.string() + ": " + why;
        });
        if (!error.empty())
            return fail(kFailedCheck, error);
    }
    return kOk;
}

} // namespace talvor
