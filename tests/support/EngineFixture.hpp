#pragma once
// Gives each test a fresh director with a running empty scene, and checks
// afterwards that every object the test made was freed.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.hpp"
#include "engine/base/Ref.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Scene.hpp"

namespace vxtest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vx::Director::shared().reset();
        // The engine has no design size of its own: the tests use the game's.
        vx::Director::shared().setDesignResolutionSize(kDesignWidth, kDesignHeight, vx::ResolutionPolicy::ExactFit);
        m_liveAtStart = vx::Ref::liveObjects();
        scene = vx::Scene::create();
        vx::Director::shared().runWithScene(scene);
        vx::Director::shared().stepFrames(1); // the scene enters
    }
    void TearDown() override
    {
        scene = nullptr;
        vx::Director::shared().reset();
        vx::AutoreleasePool::current().drain();
        EXPECT_EQ(vx::Ref::liveObjects(), m_liveAtStart) << "objects leaked";
    }
    void step(unsigned frames = 1) { vx::Director::shared().stepFrames(frames); }

    vx::Scene* scene = nullptr;

private:
    long m_liveAtStart = 0;
};

} // namespace vxtest
