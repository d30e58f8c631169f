#pragma once
// A stage on a still level of 1600 points (no objects) over a fixture of
// the game's tests (Base: a vxtest::GameTest), started by start(): the
// fighter and guarder tests fly their subjects in it.
#include "Classes/StageScene.hpp"
#include "Classes/TalvorLevel.hpp"
#include "engine/base/RefPtr.hpp"

namespace vxtest {

template <class Base>
class StillStageFixture : public Base {
protected:
    static constexpr int kStillLevelHeight = 1600;

    void SetUp() override
    {
        Base::SetUp();
        level = Base::stillLevel(kStillLevelHeight);
    }
    void TearDown() override
    {
        stage = nullptr;
        level = nullptr;
        Base::TearDown();
    }
    void start()
    {
        stage = StageScene::createStage(level, "");
        ASSERT_NE(stage, nullptr);
        Base::scene->addChild(stage);
    }

    vx::RefPtr<TalvorLevel> level;
    vx::RefPtr<StageScene> stage;
};

} // namespace vxtest
