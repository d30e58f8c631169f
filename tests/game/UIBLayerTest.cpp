// The screens' base: a layout that cannot be used leaves the screen open
// with an empty widget layer and a log line, never a throw.
#include <gtest/gtest.h>

#include "UIBLayer.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {

class Screen : public UIBLayer {
public:
    static Screen* create() { return vx::createAutoreleased<Screen>(); }
    bool load(const char* file) { return loadWidgetLayout(file); }
};

using BLayerTest = vxtest::GameTest;

TEST_F(BLayerTest, AnUnusableLayoutLeavesAnEmptyWidgetLayer)
{
    for (const char* file : {static_cast<const char*>(nullptr), "", "ui/no-such-layout.json"}) {
        vx::RefPtr<Screen> screen = Screen::create();
        const vxtest::LogCapture log;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = screen->load(file)) << (file ? file : "null");
        EXPECT_FALSE(loaded) << (file ? file : "null");
        EXPECT_FALSE(log.lines.empty()) << "the reader says why";
        ASSERT_NE(screen->getWidgetLayer(), nullptr);
        EXPECT_EQ(screen->getWidgetLayer()->getParent(), screen.get());
    }
}

} // namespace
