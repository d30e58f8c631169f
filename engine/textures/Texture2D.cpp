#include "engine/textures/Texture2D.hpp"

#include "engine/base/Log.hpp"
#include "engine/textures/PngIO.hpp"

namespace vx {

namespace {
Texture2D::GlReleaseHook s_glReleaseHook = nullptr;
} // namespace

void Texture2D::setGlReleaseHook(GlReleaseHook hook) { s_glReleaseHook = hook; }

Texture2D::~Texture2D()
{
    if (m_glName != 0 && s_glReleaseHook)
        s_glReleaseHook(m_glName, m_glGeneration);
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name)
{
    return createAutoreleased<Texture2D>(width, height, std::move(rgba), name);
}

Texture2D* Texture2D::createWithPngData(const uint8_t* data, size_t size, const std::string& name)
{
    Image image;
    std::string why;
    if (!decodePng(data, size, image, &why)) {
        VX_LOG_ERROR("Texture2D: cannot decode %s: %s", name.c_str(), why.c_str());
        return nullptr;
    }
    return createWithPixels(image.width, image.height, std::move(image.rgba), name);
}

bool Texture2D::init(int width, int height, std::vector<uint8_t> pixels, const std::string& name)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
    m_name = name;
    return true;
}

} // namespace vx
