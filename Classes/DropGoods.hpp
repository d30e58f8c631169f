#pragma once
// One star an enemy scatters when it dies: blue (type 0) brings score, yellow
// (type 1) brings money. It bursts outward, then falls down the screen faster
// and faster, and is collected when the fighter comes within 64 units.
//
// Angles here are counter-clockwise degrees with y up (0 along +x, 90 along
// +y, -90 straight down), unlike the clockwise facing of the fliers.
//
// Ownership: stars belong to DropGoodsPool for its whole life; a star in play
// is also retained by the stage's foreground layer. Each star retains its two
// spin animations and the actions of its two states, built once in init and
// run again on every use, so that play allocates nothing.
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/Sprite.hpp"
#include "engine/sprites/SpriteFrame.hpp"

// Shows a fixed list of frames one after another, each for the same time.
// Its target must be a vx::Sprite.
class DropGoodsAnimation : public vx::ActionInterval {
public:
    static DropGoodsAnimation* create(std::vector<vx::RefPtr<vx::SpriteFrame>> frames, float delayPerFrame);
    bool init(std::vector<vx::RefPtr<vx::SpriteFrame>> frames, float delayPerFrame);
    void startWithTarget(vx::Node* target) override;
    void update(float t) override;

    size_t getFrameCount() const { return m_frames.size(); }
    vx::SpriteFrame* getFrame(size_t i) const { return m_frames[i].get(); }

private:
    std::vector<vx::RefPtr<vx::SpriteFrame>> m_frames;
    int m_shown = -1;
};

class DropGoods : public vx::Sprite {
public:
    static constexpr int kTypeScore = 0; // blue star
    static constexpr int kTypeMoney = 1; // yellow star
    static constexpr int kStateAppearing = 0;
    static constexpr int kStateFalling = 1;

    static constexpr int kSpinFrames = 4;
    static constexpr float kSpinFrameDelay = 0.1f;
    static constexpr float kAppearSpeed = 100;
    static constexpr float kAppearTime = 0.2f;
    static constexpr float kFallSpeed = 50;
    static constexpr float kFallASpeed = 100;
    static constexpr float kFallASpeedSpread = 10;
    static constexpr float kFallAngle = -90;
    static constexpr float kFallScale = 0.8f;
    static constexpr float kFallScaleTime = 0.5f;
    static constexpr float kFallFadeTime = 0.1f;
    static constexpr float kCatchDistance = 64;
    static constexpr float kFinishY = -256;
    static constexpr int kScorePerStar = 2000;
    static constexpr int kMoneyPerStar = 20;

    static DropGoods* create();
    // A star from the pool, showing `frame`, reset and spinning in its colour.
    static DropGoods* createFromPool(const char* frame, int type);

    bool init() override;
    void update(float dt) override;

    virtual int getIndex() const { return m_index; }
    virtual void setIndex(int index) { m_index = index; }
    virtual int getType() const { return m_type; }
    virtual void setType(int type) { m_type = type; }
    virtual float getAngle() const { return m_angle; }
    virtual void setAngle(float angle) { m_angle = angle; }
    virtual float getSpeed() const { return m_speed; }
    virtual void setSpeed(float speed) { m_speed = speed; }
    virtual float getASpeed() const { return m_aSpeed; }
    virtual void setASpeed(float aSpeed) { m_aSpeed = aSpeed; }

    void reset();
    void setState(int state);
    void changeToNextState();
    void onCatchByPlayer();
    // Off the screen and back to the pool; its actions stay, paused, until its next use.
    void onFinished();

    int getState() const { return m_state; }
    float getClock() const { return m_clock; }
    bool isCaught() const { return m_caught; }
    DropGoodsAnimation* getBlueAnimation() const { return m_blueSpin.get(); }
    DropGoodsAnimation* getYellowAnimation() const { return m_yellowSpin.get(); }

    DropGoods() = default;

protected:
    ~DropGoods() override = default;

private:
    void restart(vx::Action* action);
    void showFrame(const char* name);
    bool isPlayerNear() const;

    int m_index = -1;
    int m_type = -1;
    float m_angle = 0;
    float m_speed = 0;
    float m_aSpeed = 0;
    int m_state = kStateAppearing;
    float m_clock = 0;
    bool m_caught = false;
    vx::RefPtr<DropGoodsAnimation> m_blueSpin;
    vx::RefPtr<DropGoodsAnimation> m_yellowSpin;
    vx::RefPtr<vx::RepeatForever> m_blueLoop;
    vx::RefPtr<vx::RepeatForever> m_yellowLoop;
    vx::RefPtr<vx::Action> m_appearScale; // scales in, then falls
    vx::RefPtr<vx::Action> m_appearFade;
    vx::RefPtr<vx::Action> m_fallScale;
    vx::RefPtr<vx::Action> m_fallFade;
};
