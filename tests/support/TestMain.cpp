#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/ScratchDir.hpp"

namespace {

// Objects a test made with create() and never retained are freed when it
// ends, as the director's frame would free them: otherwise they would show
// up as leaks of the process.
class DrainAutoreleasePool : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { vx::AutoreleasePool::current().drain(); }
};

// A folder of this process's own, under the system's temporary directory,
// that every scratch path of the tests lands in: the temporary directory as
// the tests and the tools they run see it, and the game's writable folder.
// Tests run side by side (and other test runs on the same machine) so never
// share a save, a copied project or a fixed scratch name. Removed at exit.
class PrivateScratch {
public:
    bool make()
    {
        m_root.emplace("vexaris-tests-");
        if (!m_root->ok()) {
            std::fprintf(stderr, "cannot make a scratch folder: %s\n", m_root->error().c_str());
            return false;
        }
        const std::string root = m_root->path();
        const std::string data = root + "/data";
        std::error_code ec;
        std::filesystem::create_directory(data, ec);
        // gtest's TempDir() reads TEST_TMPDIR; std::filesystem and the tools read TMPDIR.
        ::setenv("TMPDIR", root.c_str(), 1);
        ::setenv("TEST_TMPDIR", root.c_str(), 1);
        ::setenv("VEXARIS_DATA_DIR", data.c_str(), 1);
        return true;
    }

private:
    std::optional<vx::ScratchDir> m_root;
};

} // namespace

int main(int argc, char** argv)
{
    PrivateScratch scratch;
    if (!scratch.make())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAutoreleasePool);
    // Tests that expect failures capture the log; the rest stay quiet.
    vx::setMinLogLevel(vx::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
