/*
 * Builds the background layer in two steps and then animates it. init() registers the layer for
 * frame updates, and initWithTexture() stores the texture and the layer's size, from which
 * initQueue() stacks the tiles. From then on update() moves the tiles by position alone, using the
 * texture height as their spacing. choosePicture() is independent of this and only decides which
 * file name to use.
 */
#include "ScrollBackground.hpp"

#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"

ScrollBackground* ScrollBackground::createWithTexture(vx::Texture2D* texture)
{
    return vx::createAutoreleased<ScrollBackground>(texture);
}

std::string ScrollBackground::stageVariant(const std::string& chapterPicture, int level)
{
    const size_t slash = chapterPicture.find_last_of('/');
    const size_t dot = chapterPicture.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "a.b/sky" has no extension, so its
    // suffix goes at the end.
    const size_t stem =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? chapterPicture.size() : dot;
    return chapterPicture.substr(0, stem) + "_" + std::to_string(level + 1) + chapterPicture.substr(stem);
}

std::string ScrollBackground::choosePicture(const std::string& chapterPicture, int level)
{
    std::string variant = stageVariant(chapterPicture, level);
    if (vx::FileUtils::shared().isFileExist(variant))
        return variant;
    VX_LOG_WARN("ScrollBackground: no stage background \"%s\"; the chapter's \"%s\" instead", variant.c_str(),
                chapterPicture.c_str());
    return chapterPicture;
}

bool ScrollBackground::init()
{
    if (!vx::Layer::init())
        return false;
    scheduleUpdate();
    return true;
}

bool ScrollBackground::initWithTexture(vx::Texture2D* texture)
{
    VX_ASSERT(texture != nullptr, "ScrollBackground::initWithTexture head and body cannot be null!");
    m_texture = texture;
    m_size = getContentSize();
    initQueue();
    // A missing picture leaves an empty layer: the stage plays on without it.
    return true;
}

void ScrollBackground::initQueue()
{
    if (!m_texture)
        return;
    const float h = m_texture->getContentSize().height;
    if (h <= 0)
        return;
    // For a layer 960 high and a tile 1024 high the formula gives 1 (1.9 cut down), which
    // kMinTiles raises to 2; a single tile would leave nothing above it as it slides.
    const int count = std::max(kMinTiles, static_cast<int>(m_size.height / h + 1));
    for (int i = 0; i < count; ++i) {
        vx::Sprite* tile = vx::Sprite::createWithTexture(m_texture);
        if (!tile)
            continue;
        // With the anchor on the bottom edge, a tile's y is its lower edge, which update()
        // compares with minus its height.
        tile->setAnchorPoint({0.5f, 0});
        tile->setPosition(m_size.width * 0.5f, static_cast<float>(i) * h);
        addChild(tile);
        m_tiles.emplace_back(tile);
        m_topTile = tile;
    }
}

void ScrollBackground::update(float dt)
{
    m_duration += dt;
    const float step = dt * m_scrollSpeed;
    m_distance += step;
    for (auto& tile : m_tiles) {
        const float y = tile->getPositionY() - step;
        if (y >= -tile->getContentSize().height) {
            tile->setPositionY(y);
            continue;
        }
        // Recycled above the top tile; when the top tile comes later in the
        // array it has not moved yet this frame, hence the step.
        tile->setPositionY(m_topTile->getPositionY() + m_topTile->getContentSize().height - step);
        m_topTile = tile.get();
    }
}
