#pragma once
// One pooled explosion sprite, and the explosion effect that scatters them
// (a bright additive sprite in the foreground and a dark partner in the
// background for each piece) and then the debris burst.
//
// Ownership: ExplodePool owns every Explode for the pool's life; a sprite in
// play is also held by the layer it is in until onFinished() takes it out.
#include "engine/math/Types.hpp"
#include "engine/sprites/Sprite.hpp"

class Explode : public vx::Sprite {
public:
    static constexpr int kLevelCount = 5;
    static constexpr int kBrightZ = 1;
    static constexpr int kDarkZ = -1;
    static constexpr float kCentreDrift = 300;
    static constexpr float kPieceDrift = 1000;
    static constexpr float kDriftTime = 1000.0f / 200.0f;
    static constexpr float kCentreLife = 0.5f + 0.5f * 0.3f;
    static constexpr float kPieceLife = 0.5f;
    static constexpr float kPieceLifeSpread = 0.1f;
    static constexpr float kScaleSpread = 0.2f;
    static constexpr float kGrowShare = 0.25f;
    static constexpr float kBrightLinger = 0.2f;
    static constexpr float kDarkLinger = 0.3f;
    static constexpr float kDarkExtraScale = 0.1f;
    static constexpr const char* kBright1 = "explode_1.png";
    static constexpr const char* kDark1 = "explode_1_dark.png";
    static constexpr const char* kBright2 = "explode_2.png";
    static constexpr const char* kDark2 = "explode_2_dark.png";

    // Sprites, scatter radius and base scale of each level.
    struct Level {
        int sprites;
        float radius;
        float scale;
    };
    static constexpr Level kLevels[kLevelCount] = {
        {2, 8, 1.0f}, {4, 16, 1.0f}, {10, 32, 0.5f}, {18, 32, 1.0f}, {18, 32, 1.0f}};

    static Explode* create();
    bool init() override;

    // The explosion effect at a point of the stage; levels outside 0..4 give
    // only the debris burst (negative ones are reported).
    static void explode(vx::Point point, int level);
    // The number of bright sprites of a level (as many dark ones go with them).
    static int spriteCount(int level);

    virtual int getIndex() const { return m_index; }
    virtual void setIndex(int index) { m_index = index; }
    // Takes the sprite off its layer and gives it back to the pool.
    virtual void onFinished();
    void reset();

private:
    int m_index = -1;
};
