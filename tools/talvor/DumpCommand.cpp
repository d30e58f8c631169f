// talvor dump: prints a project or a level file as JSON on stdout, read by the
// game's own loader (its log goes to stderr).
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "AirframeModel.hpp"
#include "ContentLifetime.hpp"
#include "Danmaku.hpp"
#include "TalvorLoader.hpp"
#include "TraceGroup.hpp"
#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/platform/FileUtils.hpp"
#include "extension/io/IOHelper.hpp"
#include "tools/talvor/Commands.hpp"
#include "tools/talvor/core/Dump.hpp"

namespace talvor {

namespace {

// Every kBadInput return happens before anything reaches stdout. kDamaged is returned only after
// the JSON has been printed, so a script that gets status 1 still has output to look at.
constexpr int kOk = 0;
constexpr int kDamaged = 1;
constexpr int kBadInput = 2;
constexpr int kJsonIndent = 2;
constexpr float kDefaultWidth = 480;
constexpr float kDefaultHeight = 800;

const char* const kHelp = "usage: talvor dump FILE [--window WxH] [--project PROJECT]\n"
                          "\n"
                          "Reads FILE, a project file or a level file (told apart by its magic), with\n"
                          "the game's loader and prints it as JSON. Trace points are converted for the\n"
                          "window size (default 480x800). For a level, --project reads that project\n"
                          "file first, so placements resolve their model IDs as in the game.\n";

enum class Kind { Unreadable, Project, Level, Unknown };

// Every read goes through openForReading: a FIFO or a device is refused before it is opened.
Kind kindOf(const std::string& path, std::string* why = nullptr)
{
    // Only the leading string is read through this handle. Callers open the file again by path, so
    // the loader starts from the first byte, magic included.
    const vx::FileUtils::ReadHandle f = vx::FileUtils::openForReading(path, vx::FileUtils::kMaxFileSize, why);
    if (!f)
        return Kind::Unreadable;
    const std::string magic = IOHelper::readUTF8String(f.get());
    if (magic == TalvorLoader::kProjectMagic)
        return Kind::Project;
    if (magic == TalvorLoader::kLevelMagic)
        return Kind::Level;
    return Kind::Unknown;
}

// "WxH", each a whole number from 1 to kMaxWindowSide (sscanf's %u wrapped -5 and 2^32 + 5).
bool parseWindow(const std::string& text, vx::Size& window)
{
    // Both bounds are inclusive per side: 1 and 16384 pass, 0 and 16385 are refused.
    constexpr unsigned kMaxWindowSide = 16384;
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    unsigned side[2] = {};
    // Split at the first 'x': "480x800" gives "480" and "800". A second 'x' stays in the right
    // part, so "480x800x2" fails below on "800x2". The views point into `text` and copy nothing.
    const std::string_view parts[2] = {std::string_view(text).substr(0, x), std::string_view(text).substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const char* end = parts[i].data() + parts[i].size();
        const auto [ptr, ec] = std::from_chars(parts[i].data(), end, side[i]);
        // from_chars takes no sign or leading space for an unsigned, and reports overflow through
        // ec. It stops quietly at the first non-digit, so ptr != end is what refuses "480px".
        if (parts[i].empty() || ec != std::errc{} || ptr != end || side[i] == 0 || side[i] > kMaxWindowSide)
            return false;
    }
    // Assigned only once both sides have passed, so a refused text leaves the caller's window as
    // it was.
    window = {float(side[0]), float(side[1])};
    return true;
}

// The result tells only whether the file could be opened; what the loader has to say about the
// contents goes into `report`.
bool readProjectFile(TalvorLoader* loader, const std::string& path, vx::Size window, TalvorLoadReport& report)
{
    const vx::FileUtils::ReadHandle f = vx::FileUtils::openForReading(path);
    if (!f)
        return false;
    loader->readProject(f.get(), window, path, &report);
    return true;
}

int fail(const std::string& message, int status = kBadInput)
{
    std::fprintf(stderr, "talvor dump: %s\n", message.c_str());
    return status;
}

} // namespace

int runDump(const Args& args)
{
    std::string file, project;
    vx::Size window{kDefaultWidth, kDefaultHeight};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return kOk;
        }
        // Checked before either branch does ++i: with two arguments and "--window" last, i + 1 is
        // 2, so the missing value is reported instead of read past the end.
        if ((a == "--window" || a == "--project") && i + 1 >= args.size())
            return fail(a + " needs a value: " + (a == "--window" ? "WxH" : "PROJECT"));
        if (a == "--window") {
            // The ++i has already moved i to the value, so args[i] in the message is the rejected
            // text, while `a` still names the option.
            if (!parseWindow(args[++i], window))
                return fail("bad window size '" + args[i] + "' (expected WxH, e.g. 480x800)");
        } else if (a == "--project") {
            project = args[++i];
        } else if (file.empty() && !a.starts_with("--")) {
            // Only the first plain argument lands here; a second one, or an unknown "--" option,
            // falls through to the error. A name with a single dash counts as a file.
            file = a;
        } else {
            return fail("unexpected argument '" + a + "'");
        }
    }
    if (file.empty())
        return fail("missing FILE (see talvor dump --help)");

    std::string why;
    const Kind kind = kindOf(file, &why);
    if (kind == Kind::Unreadable)
        return fail(file + ": cannot be read: " + why);
    if (kind == Kind::Unknown)
        return fail(file + ": neither a project file nor a level file (bad magic)");

    vx::RefPtr<TalvorLoader> loader = TalvorLoader::create();
    nlohmann::json out;
    TalvorLoadReport report;
    if (kind == Kind::Project) {
        readProjectFile(loader, file, window, report);
        // Takes no argument: the project read just above is found in the registries, so the read
        // has to come first.
        out = registriesToJson();
    } else {
        // Checked before the loader reads anything, so a level file passed as PROJECT is refused
        // here. When FILE is itself a project, --project is not looked at.
        if (!project.empty() && kindOf(project) != Kind::Project)
            return fail(project + ": not a readable project file");
        // Kept apart from `report`, so the exit status for a level follows the level's own report.
        TalvorLoadReport projectReport;
        if (!project.empty())
            readProjectFile(loader, project, window, projectReport);
        // A fresh open, which can fail even though kindOf managed it a moment ago, hence the
        // second check.
        const vx::FileUtils::ReadHandle f = vx::FileUtils::openForReading(file, vx::FileUtils::kMaxFileSize, &why);
        if (!f)
            return fail(file + ": cannot be read: " + why);
        vx::RefPtr<TalvorLevel> level = loader->readLevel(f.get(), file, &report);
        out = levelToJson(*level);
    }
    // Names are bytes from the file: text that is not UTF-8 is shown with
    // replacement characters rather than refused.
    std::printf("%s\n", out.dump(kJsonIndent, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    // The level's reference ended with its block and the loader's ends here, so this function
    // holds neither when the registries and pictures are purged. The JSON is already printed by
    // then.
    loader = nullptr;
    ContentLifetime::purge(ContentLifetime::kRegistries | ContentLifetime::kPictures);
    // What was there is printed; a damaged file still fails.
    if (!report.complete)
        return fail(report.problem, kDamaged);
    return kOk;
}

} // namespace talvor
