#include <gtest/gtest.h>

#include "engine/base/Log.hpp"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests that expect failures capture the log; the rest stay quiet.
    vx::setMinLogLevel(vx::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
