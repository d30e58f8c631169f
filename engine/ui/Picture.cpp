#include "engine/ui/Picture.hpp"

#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/sprites/SpriteFrame.hpp"
#include "engine/textures/TextureCache.hpp"

namespace vx::ui {

namespace {
Sprite* pictureFromFrame(const std::string& name, const std::string& owner)
{
    // Checked first so the miss is reported once, by us, naming the widget.
    if (!SpriteFrameCache::shared().hasFrame(name)) {
        VX_LOG_WARN("UI widget \"%s\": sprite frame \"%s\" not found", owner.c_str(), name.c_str());
        return nullptr;
    }
    return Sprite::createWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name));
}

Sprite* pictureFromFile(const std::string& name, const std::string& owner)
{
    if (!FileUtils::shared().isFileExist(name)) {
        VX_LOG_WARN("UI widget \"%s\": picture file \"%s\" not found", owner.c_str(), name.c_str());
        return nullptr;
    }
    // A file that exists but does not decode is reported by the texture cache.
    Texture2D* texture = TextureCache::shared().addImage(name);
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}
} // namespace

Sprite* createPicture(const std::string& name, PictureType type, const std::string& owner)
{
    if (name.empty())
        return nullptr;
    return type == PictureType::File ? pictureFromFile(name, owner) : pictureFromFrame(name, owner);
}

} // namespace vx::ui
