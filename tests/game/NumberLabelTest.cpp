// The counting digit label: the shown number runs towards the value at the
// rate, truncated, stops exactly on it, and turns round from where it is.
#include <gtest/gtest.h>

#include "NumberLabel.hpp"
#include "support/GameFixture.hpp"

namespace {

class NumberLabelTest : public vxtest::GameTest {
protected:
    void TearDown() override
    {
        label = nullptr;
        scene->removeAllChildren();
        GameTest::TearDown();
    }
    // The char map need not exist: the label measures and counts without it.
    NumberLabel* make(bool colonPrefix)
    {
        label = NumberLabel::create("0123456789:", "UI/zi_11x19.png", 11, 19, '0', colonPrefix);
        scene->addChild(label);
        return label;
    }
    // Steps to each frame of the table (counted from now) and checks the text.
    void expectFrames(const std::vector<std::pair<int, std::string>>& table)
    {
        int frame = 0;
        for (const auto& [at, text] : table) {
            step(static_cast<unsigned>(at - frame));
            frame = at;
            EXPECT_EQ(label->getString(), text) << "frame " << at;
        }
    }

    vx::RefPtr<NumberLabel> label;
};

TEST_F(NumberLabelTest, CountsUpAtItsRateAndStopsExactlyOnTheValue)
{
    make(true);
    EXPECT_EQ(label->getString(), ":0");
    label->setValue(100, false);
    EXPECT_EQ(label->getString(), ":0") << "not immediate: nothing jumps";
    // 100 per second: 1.67 per frame, shown truncated.
    expectFrames({{1, ":1"}, {2, ":3"}, {40, ":66"}, {59, ":98"}, {60, ":100"}, {61, ":100"}, {120, ":100"}});
    EXPECT_EQ(label->getCurrent(), 100.0f);
    EXPECT_EQ(label->getValue(), 100);
}

TEST_F(NumberLabelTest, ANewLowerValueWhileCountingUpTurnsRoundFromTheShownNumber)
{
    make(false);
    label->setValue(100, false);
    step(31); // 51.67
    EXPECT_EQ(label->getString(), "51");
    label->setValue(20, false);
    // Down at the same rate from 51.67; it lands on 20 and stays there.
    expectFrames({{1, "50"}, {5, "43"}, {18, "21"}, {19, "20"}, {40, "20"}});
    EXPECT_EQ(label->getCurrent(), 20.0f);
}

TEST_F(NumberLabelTest, ImmediateValuesAndTheRateAndPrefix)
{
    make(true);
    label->setValue(4321, true);
    EXPECT_EQ(label->getString(), ":4321");
    label->setRate(5000);
    label->setValue(0, false);
    step(30); // 2500 down
    EXPECT_EQ(label->getString(), ":1821");
    step(30);
    EXPECT_EQ(label->getString(), ":0");

    label->refreshNumber(-7);
    EXPECT_EQ(label->getString(), ":-7");
    make(false)->setValue(7, true);
    EXPECT_EQ(label->getString(), "7");
}

TEST_F(NumberLabelTest, ZoomsOnAChangeWhenAsked)
{
    make(true);
    label->setValue(10, false);
    step(12);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f) << "zoom is off by default";

    label->setZoomInOnNumberChange(true);
    label->setValue(30, false);
    step(12); // 0.2 s up
    EXPECT_NEAR(label->getScale(), NumberLabel::kZoomScale, 1e-4);
    label->setValue(40, false); // a change during the zoom starts it again, not on top
    step(12);
    EXPECT_NEAR(label->getScale(), NumberLabel::kZoomScale, 1e-4);
    step(12);
    EXPECT_NEAR(label->getScale(), 1.0f, 1e-4);
    label->setValue(50, true);
    EXPECT_EQ(label->numberOfRunningActions(), 0u) << "an immediate value does not zoom";
}

} // namespace
