#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Log.hpp"

namespace {

// Objects a test made with create() and never retained are freed when it
// ends, as the director's frame would free them: otherwise they would show
// up as leaks of the process.
class DrainAutoreleasePool : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { vx::AutoreleasePool::current().drain(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAutoreleasePool);
    // Tests that expect failures capture the log; the rest stay quiet.
    vx::setMinLogLevel(vx::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
