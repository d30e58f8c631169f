// A scratch folder lives under the temporary directory the environment names
// and goes, with what was written into it, when its guard does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/ScratchDir.hpp"

namespace {

namespace fs = std::filesystem;

// Points TMPDIR somewhere for one test and puts it back.
class TmpDirOverride {
public:
    // Keeps a copy of the old value, since the setenv() in the body may invalidate the pointer
    // getenv() gave.
    explicit TmpDirOverride(const std::string& path) : m_old(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "")
    {
        ::setenv("TMPDIR", path.c_str(), 1);
    }
    ~TmpDirOverride() { ::setenv("TMPDIR", m_old.c_str(), 1); }

private:
    std::string m_old;
};

TEST(ScratchDir, LivesInTmpDirAndGoesWithItsContents)
{
    // Worked out before the override below, because temp_directory_path() itself reads TMPDIR and
    // would answer differently afterwards.
    const fs::path base = fs::temp_directory_path() / "scratch-base";
    fs::create_directories(base);
    const TmpDirOverride tmp(base.string());
    std::string first;
    {
        // Two guards with the same prefix are alive together, so the rest of the name has to keep
        // their folders apart.
        const vx::ScratchDir a("run-");
        vx::ScratchDir b("run-");
        ASSERT_TRUE(a.ok()) << a.error();
        ASSERT_TRUE(b.ok()) << b.error();
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(fs::path(a.path()).parent_path(), base);
        EXPECT_EQ(fs::path(a.path()).filename().string().rfind("run-", 0), 0u);
        fs::create_directories(fs::path(a.path()) / "deep" / "er");
        std::ofstream(fs::path(a.path()) / "deep" / "er" / "save_db") << "bytes";
        first = a.path();
        const std::string second = b.path();
        // After the move both b and moved are still to be destroyed, but the folder belongs to
        // moved alone. The check below runs while both exist; the empty base after the block shows
        // that the folder went as well.
        const vx::ScratchDir moved = std::move(b);
        EXPECT_EQ(moved.path(), second);
        EXPECT_TRUE(fs::is_directory(second)) << "a moved guard hands its folder on";
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::is_empty(base)) << "nothing is left behind";
}

TEST(ScratchDir, AnUnusableTmpDirIsToldNotThrown)
{
    const fs::path plain = fs::temp_directory_path() / "scratch-plain-file";
    // TMPDIR will name a file, under which no folder can be made. The constructor must turn that
    // into ok() == false with a text: an exception would end the test here.
    std::ofstream(plain) << "not a folder";
    const TmpDirOverride tmp(plain.string());
    const vx::ScratchDir folder("run-");
    EXPECT_FALSE(folder.ok());
    EXPECT_FALSE(folder.error().empty());
}

} // namespace
