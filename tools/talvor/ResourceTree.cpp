// The resource tree a command reads its pictures and catalogues from: the
// one named with --resources DIR, else the one built beside talvor.
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.hpp"
#include "tools/talvor/Commands.hpp"

namespace talvor {

std::string shippedResourceTree()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string{} : (self.parent_path().parent_path() / "resources").string();
}

std::string useResourceTree(const std::string& tree, const std::string& what, const char* sheet)
{
    vx::FileUtils::shared().setSearchPaths({tree});
    // Without its sheet a command's every picture would come out empty.
    if (vx::FileUtils::shared().isFileExist(sheet))
        return {};
    return "no " + what + " sheet " + sheet + " in " + tree + " (name the resource tree with --resources DIR)";
}

} // namespace talvor
