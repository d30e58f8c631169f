/*
 * Keeps one texture per file name in a process-wide map, so repeated addImage calls return the
 * same object.
 */
#include "engine/textures/TextureCache.hpp"

#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"

namespace vx {

TextureCache& TextureCache::shared()
{
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& file)
{
    if (Texture2D* t = textureForKey(file))
        return t;
    auto data = FileUtils::shared().getFileData(file);
    if (!data)
        return nullptr;
    Texture2D* texture = Texture2D::createWithPngData(data->data(), data->size(), file);
    // Only successes are stored, so a failed name is tried again, and logged again, on the next
    // call.
    if (texture)
        m_textures[file] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& file) const
{
    auto it = m_textures.find(file);
    return it == m_textures.end() ? nullptr : it->second.get();
}

// Replaces a texture already stored under the key; null is ignored and leaves the old entry in
// place.
void TextureCache::addTexture(const std::string& key, Texture2D* texture)
{
    if (texture)
        m_textures[key] = texture;
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

void TextureCache::invalidateGlNames()
{
    // A zero name also keeps the texture's destructor from passing the lost name to the release
    // hook.
    for (auto& [name, texture] : m_textures)
        texture->setGlName(0);
}

} // namespace vx
