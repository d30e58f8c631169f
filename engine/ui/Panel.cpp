/*
 * Draws a panel's solid background colour and manages its background picture. The colour is a
 * child node that exists only while the colour is enabled, so the pointer to it doubles as the
 * on/off flag. Colour and opacity are stored in the panel and copied to that node by
 * refitColorRect, so they outlast switching it off and on.
 */
#include "engine/ui/Panel.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/ui/Picture.hpp"

namespace vx::ui {

namespace {
// A solid rectangle over the panel, drawn beneath its picture.
class ColorRect : public Node {
public:
    static ColorRect* create() { return createAutoreleased<ColorRect>(); }

    void draw(Renderer& renderer, const AffineTransform& t) override
    {
        // The colour is not multiplied by its opacity here, hence the non-premultiplied blend
        // below: white at opacity 128 stays 255, 255, 255, 128.
        const Color4B c{m_displayedColor, m_displayedOpacity};
        const float w = m_contentSize.width, h = m_contentSize.height;
        auto corner = [&](float x, float y) {
            const Point p = t.apply({x, y});
            return Vertex{p.x, p.y, 0, 0, c};
        };
        const Quad q{corner(0, 0), corner(w, 0), corner(0, h), corner(w, h)};
        renderer.drawQuads(nullptr, BlendFunc::alphaNonPremultiplied(), &q, 1);
    }
};

constexpr int kColorZOrder = -1000001; // under the background picture
} // namespace

Panel* Panel::create() { return createAutoreleased<Panel>(); }

bool Panel::init()
{
    if (!Widget::init())
        return false;
    // The node's own: a panel has no pictures yet to fit to the new anchor.
    Node::setAnchorPoint({0, 0}); // NOLINT(bugprone-parent-virtual-call)
    return true;
}

void Panel::forEachPicture(const std::function<void(Node*)>& fn) const
{
    if (m_background)
        fn(m_background.get());
    // The colour rectangle is re-fitted here too: it follows every resize.
    if (m_colorRect) {
        m_colorRect->setContentSize(getSize());
        m_colorRect->setPosition({0, 0});
    }
}

void Panel::setBackgroundImage(const std::string& name, PictureType type)
{
    // The name is kept even when no picture is found, so it does not prove that one is shown.
    m_backgroundName = name;
    Sprite* picture = createPicture(name, type, getName());
    // Must run before m_background is reassigned, while it still holds the old picture.
    replacePicture(m_background.get(), picture);
    m_background = picture;
    fitPicture(m_background.get());
}

void Panel::setBackgroundColorEnabled(bool on)
{
    if (on == isBackgroundColorEnabled())
        return;
    if (!on) {
        Node::removeChild(m_colorRect, true);
        m_colorRect = nullptr;
        return;
    }
    m_colorRect = ColorRect::create();
    Node::addChild(m_colorRect, kColorZOrder);
    refitColorRect();
}

void Panel::setBackgroundColor(Color3B color)
{
    m_backgroundColor = color;
    setBackgroundColorEnabled(true);
    // Needed when the rectangle already existed, since the call above then returns early without
    // applying the new colour.
    refitColorRect();
}

void Panel::setBackgroundColorOpacity(uint8_t opacity)
{
    // Does not enable the colour; with no rectangle the value waits until one is created.
    m_backgroundOpacity = opacity;
    refitColorRect();
}

void Panel::refitColorRect()
{
    if (!m_colorRect)
        return;
    m_colorRect->setContentSize(getSize());
    m_colorRect->setColor(m_backgroundColor);
    m_colorRect->setOpacity(m_backgroundOpacity);
}

} // namespace vx::ui
