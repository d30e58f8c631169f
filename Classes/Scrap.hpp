#pragma once
// One pooled debris piece: a sprite that loops through the four debris
// pictures from a random one, 0.1 s each, for as long as it lives.
//
// Ownership: ScrapPool owns every Scrap for the pool's life; a piece in play
// is also held by its layer until onFinished() takes it out. The looping
// animation is retained by the piece and runs on it for ever.
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/Sprite.hpp"

class Scrap : public vx::Sprite {
public:
    static constexpr int kFrameCount = 4;
    static constexpr float kFrameTime = 0.1f;
    static constexpr const char* kFrameFormat = "pick%d.png";
    // The pictures are drawn at the size a piece starts at.
    static constexpr float kResetScale = 1;
    // Tag of the burst's motion actions, stopped when the piece is reused.
    static constexpr int kBurstTag = 9101;

    static Scrap* create();
    bool init() override;

    virtual int getIndex() const { return m_index; }
    virtual void setIndex(int index) { m_index = index; }
    // Opacity 255, untinted, scale 1; the burst of an earlier use is stopped.
    void reset();
    // Takes the piece off its layer and gives it back to the pool.
    void onFinished();
    // The picture the animation starts from (1..4).
    int getFirstFrame() const { return m_firstFrame; }

private:
    int m_index = -1;
    int m_firstFrame = 1;
    vx::RefPtr<vx::Action> m_animation;
};
