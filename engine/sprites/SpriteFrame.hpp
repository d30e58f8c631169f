#pragma once
// A rectangle of a texture with the trim information of a sprite sheet, and
// the cache that holds frames by name (sheets are loaded into it at start-up;
// a whole picture can also be added as a frame).
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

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
    // Changes whenever a frame may have been dropped or replaced (removeAll,
    // a name given a frame again): a frame found while it stands is alive.
    uint64_t generation() const { return m_generation; }

private:
    // Hashed: bullets and explosions look their pictures up by name as they
    // are fired and hit, a few hundred times a second.
    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, bool> m_loadedSheets;
    uint64_t m_generation = 1;
};

// A frame looked up by name once and kept while the cache keeps it: for the
// pictures of shots and explosions, asked for at every shot and hit. A name
// the cache lacks is asked again each time (and logged each time), as a
// plain lookup would be.
class SpriteFrameByName {
public:
    explicit SpriteFrameByName(std::string name = {}) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    void setName(std::string name)
    {
        m_name = std::move(name);
        m_generation = 0;
    }
    SpriteFrame* get() const
    {
        const SpriteFrameCache& cache = SpriteFrameCache::shared();
        if (m_generation == cache.generation())
            return m_frame;
        m_frame = cache.spriteFrameByName(m_name);
        m_generation = m_frame ? cache.generation() : 0;
        return m_frame;
    }

private:
    std::string m_name;
    mutable SpriteFrame* m_frame = nullptr; // weak: alive while the generation stands
    mutable uint64_t m_generation = 0;      // 0: not looked up (the cache's start at 1)
};

} // namespace vx
