#pragma once
// A rectangle of a texture with the trim information of a sprite sheet, and
// the cache that holds frames by name (sheets are loaded into it at start-up;
// a whole picture can also be added as a frame).
#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"
#include "engine/textures/Texture2D.hpp"

namespace vx {

class SpriteFrame : public Ref {
public:
    // rect: pixels in the texture (origin top-left); offset: the trimmed
    // rectangle's centre relative to the original's centre (y up);
    // originalSize: the untrimmed size.
    static SpriteFrame* create(Texture2D* texture, Rect rect, bool rotated = false, Point offset = {},
                               Size originalSize = {});
    bool init(Texture2D* texture, Rect rect, bool rotated, Point offset, Size originalSize);

    Texture2D* getTexture() const { return m_texture.get(); }
    Rect getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    Point getOffset() const { return m_offset; }
    Size getOriginalSize() const { return m_originalSize; }

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Point m_offset;
    Size m_originalSize;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Reads an atlas plist (format in docs/atlas.md) and its picture; adds
    // every frame. A sheet already loaded is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when missing (logged once per lookup by the caller's wish: this
    // call itself logs "SpriteFrameCache: frame not found: NAME").
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasFrame(const std::string& name) const;
    void removeAll();

private:
    // Hashed: bullets and explosions look their pictures up by name as they
    // are fired and hit, a few hundred times a second.
    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, bool> m_loadedSheets;
};

} // namespace vx
