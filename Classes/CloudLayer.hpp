#pragma once
// Faint clouds rushing down past the fighter: about ten a second, drawn
// additively from one batch. A cloud that has left the screen is kept with
// its actions and flies again, so the layer allocates nothing once warm.
//
// Ownership: the layer retains its batch, the frame and every pooled cloud
// with its actions; a cloud in flight is also retained by the batch.
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/scene/Action.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sprites/SpriteBatchNode.hpp"
#include "engine/sprites/SpriteFrame.hpp"

class CloudLayer : public vx::Layer {
public:
    static constexpr const char* kCloudPicture = "pic/cloud.png";
    static constexpr unsigned kBatchCapacity = 29;
    static constexpr float kSpawnInterval = 0.1f;
    static constexpr float kEndY = -500;
    static constexpr uint8_t kOpacity = 64;
    static constexpr vx::Color3B kColor{166, 166, 166};

    static CloudLayer* create();
    bool init() override;
    void update(float dt) override;

    vx::SpriteBatchNode* getCloudBatch() const { return m_batch.get(); }
    float getElapsed() const { return m_elapsed; }

private:
    struct Cloud {
        vx::RefPtr<vx::Sprite> sprite;
        vx::RefPtr<vx::MoveTo> move;
        vx::RefPtr<vx::Action> flight; // the move, then remove-self-and-clean
    };

    void spawnCloud();
    // A cloud not in flight, made when every pooled one flies; null without memory.
    Cloud* freeCloud();

    std::vector<Cloud> m_clouds;
    vx::RefPtr<vx::SpriteBatchNode> m_batch;
    vx::RefPtr<vx::SpriteFrame> m_frame;
    float m_timer = 0;
    float m_elapsed = 0;
    vx::Size m_size;
};
