#pragma once
// The level's background picture repeated as a column of tiles that slides
// down the screen without end, at its own speed (not the camera's).
#include <string>
#include <vector>

#include "engine/base/RefPtr.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sprites/Sprite.hpp"

class ScrollBackground : public vx::Layer {
public:
    static constexpr float kDefaultScrollSpeed = 50;
    static constexpr int kMinTiles = 2;

    static ScrollBackground* createWithTexture(vx::Texture2D* texture);

    // A stage's own variant of its chapter's picture: level 2 (counted from
    // 0) of "bg/level_2.png" is "bg/level_2_3.png". A name without an
    // extension gets "_3" at its end.
    static std::string stageVariant(const std::string& chapterPicture, int level);
    // The stage's variant where the resources have it; else the chapter's
    // picture, with one log line naming the missing variant.
    static std::string choosePicture(const std::string& chapterPicture, int level);

    virtual float getScrollSpeed() const { return m_scrollSpeed; }
    virtual void setScrollSpeed(float speed) { m_scrollSpeed = speed; }
    virtual bool initWithTexture(vx::Texture2D* texture);
    virtual void initQueue();

    float getDistance() const { return m_distance; }
    float getDuration() const { return m_duration; }
    const std::vector<vx::RefPtr<vx::Sprite>>& getTiles() const { return m_tiles; }

    bool init() override;
    void update(float dt) override;

    bool init(vx::Texture2D* texture) { return init() && initWithTexture(texture); }

private:
    float m_scrollSpeed = kDefaultScrollSpeed;
    vx::RefPtr<vx::Texture2D> m_texture;
    std::vector<vx::RefPtr<vx::Sprite>> m_tiles; // bottom first
    vx::Size m_size;
    float m_distance = 0;
    float m_duration = 0;
    vx::Sprite* m_topTile = nullptr; // one of m_tiles
};
