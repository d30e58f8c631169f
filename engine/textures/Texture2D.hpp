#pragma once
// A picture in memory: RGBA8 pixels with premultiplied alpha, kept on the CPU
// side so logic tests and the null renderer need no GPU. The GL renderer
// uploads it on first use and keeps the GL name here.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.hpp"
#include "engine/math/Types.hpp"

namespace vx {

class Texture2D : public Ref {
public:
    // Pixels are width*height*4 bytes, rows top-down as PNG stores them.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgbaPremultiplied,
                                       const std::string& name);
    // A PNG file's picture, decoded when its pixels are first asked for
    // (most pictures a run loads are never drawn, or drawn much later, so
    // start-up reads only their headers). Null, with one log line naming
    // it, when the header is unreadable; pixels that then fail to decode
    // are logged the same way and read as transparent.
    static Texture2D* createWithPngData(const uint8_t* data, size_t size, const std::string& name);
    bool init(int width, int height, std::vector<uint8_t> pixels, const std::string& name);
    bool init(int width, int height, std::vector<uint8_t> png, const std::string& name, bool encoded);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    const std::vector<uint8_t>& getPixels() const
    {
        if (m_encoded)
            decode();
        return m_pixels;
    }
    bool isDecoded() const { return !m_encoded; }
    const std::string& getName() const { return m_name; }
    bool hasPremultipliedAlpha() const { return true; }

    // Renderer bookkeeping: the GL texture name (0 until uploaded) and the
    // generation of the GL context that made it. A renderer treats the name
    // as valid only when the generation is its own, so a lost context or a
    // second renderer uploads again. Logically const: drawing a const
    // texture may upload it.
    unsigned glName() const { return m_glName; }
    unsigned glGeneration() const { return m_glGeneration; }
    void setGlName(unsigned name) const { m_glName = name; }
    void setGlName(unsigned name, unsigned generation) const
    {
        m_glName = name;
        m_glGeneration = generation;
    }
    // Called with (name, generation) when a texture with a GL name is
    // destroyed, so the renderer that owns the name can delete it. One hook
    // for the process; null (the default) does nothing.
    using GlReleaseHook = void (*)(unsigned name, unsigned generation);
    static void setGlReleaseHook(GlReleaseHook hook);

    void setAntiAliasTexParameters() { m_smooth = true; }
    void setAliasTexParameters() { m_smooth = false; }
    bool isSmooth() const { return m_smooth; }

protected:
    ~Texture2D() override;

private:
    void decode() const;

    int m_width = 0;
    int m_height = 0;
    // Until the first decode: the file's bytes, and m_encoded set.
    mutable std::vector<uint8_t> m_pixels;
    mutable std::vector<uint8_t> m_png;
    mutable bool m_encoded = false;
    std::string m_name;
    mutable unsigned m_glName = 0;
    mutable unsigned m_glGeneration = 0;
    bool m_smooth = true;
};

} // namespace vx
