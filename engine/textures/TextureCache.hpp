#pragma once
// Textures by file name, loaded once through the file utilities. A missing or
// bad picture gives null and one log line naming it.
#include <map>
#include <string>

#include "engine/base/RefPtr.hpp"
#include "engine/textures/Texture2D.hpp"

namespace vx {

class TextureCache {
public:
    static TextureCache& shared();

    Texture2D* addImage(const std::string& file);
    Texture2D* textureForKey(const std::string& file) const;
    void addTexture(const std::string& key, Texture2D* texture);
    void removeAllTextures();
    // GL context lost: every texture must be uploaded again.
    void invalidateGlNames();

private:
    std::map<std::string, RefPtr<Texture2D>> m_textures;
};

} // namespace vx
