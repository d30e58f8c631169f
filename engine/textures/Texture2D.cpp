/*
 * Holds a picture either as raw pixels or as PNG bytes that are decoded on the first getPixels
 * call. createWithPngData reads just the header, so the size is known at once, and the
 * five-argument init stores the bytes; decode later swaps them for pixels. That swap happens once,
 * in mutable members of a const object, with no locking.
 */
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
    // A name of 0 means nothing was uploaded, so the hook is not called.
    if (m_glName != 0 && s_glReleaseHook)
        s_glReleaseHook(m_glName, m_glGeneration);
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name)
{
    return createAutoreleased<Texture2D>(width, height, std::move(rgba), name);
}

Texture2D* Texture2D::createWithPngData(const uint8_t* data, size_t size, const std::string& name)
{
    int width = 0, height = 0;
    std::string why;
    if (!readPngSize(data, size, width, height, &why)) {
        VX_LOG_ERROR("Texture2D: cannot decode %s: %s", name.c_str(), why.c_str());
        return nullptr;
    }
    // The bytes are copied, so the caller's buffer may go away before the decode. The trailing
    // `true` selects the init overload that takes encoded data.
    return createAutoreleased<Texture2D>(width, height, std::vector<uint8_t>(data, data + size), name, true);
}

bool Texture2D::init(int width, int height, std::vector<uint8_t> png, const std::string& name, bool encoded)
{
    if (!encoded)
        return init(width, height, std::move(png), name);
    if (width <= 0 || height <= 0 || png.empty())
        return false;
    m_width = width;
    m_height = height;
    m_png = std::move(png);
    m_encoded = true;
    m_name = name;
    return true;
}

// Leaves exactly width * height * 4 bytes in m_pixels whether or not the PNG decodes, so readers
// can rely on the length. A failure is final: the flag is cleared too, so it is logged once and
// not retried.
void Texture2D::decode() const
{
    Image image;
    std::string why;
    const bool decoded = decodePng(m_png.data(), m_png.size(), image, &why);
    const size_t bytes = static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4;
    if (decoded && image.width == m_width && image.height == m_height) {
        m_pixels = std::move(image.rgba);
    } else {
        VX_LOG_ERROR("Texture2D: cannot decode %s: %s", m_name.c_str(),
                     decoded ? "its size differs from its header's" : why.c_str());
        m_pixels.assign(bytes, 0);
    }
    // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
    std::vector<uint8_t>().swap(m_png);
    m_encoded = false;
}

bool Texture2D::init(int width, int height, std::vector<uint8_t> pixels, const std::string& name)
{
    // The length must match exactly: a 2 by 3 picture needs 24 bytes, and 23 or 25 are refused.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
    m_name = name;
    return true;
}

} // namespace vx
