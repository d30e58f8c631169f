/*
 * Shows a single picture sprite and takes its natural size from it, or an empty size when there is
 * none.
 */
#include "engine/ui/ImageView.hpp"

#include "engine/ui/Picture.hpp"

namespace vx::ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& picture, PictureType type)
{
    return createAutoreleased<ImageView>(picture, type);
}

bool ImageView::init()
{
    if (!Widget::init())
        return false;
    m_sizeFollowsContent = true;
    return true;
}

bool ImageView::init(const std::string& picture, PictureType type)
{
    if (!init())
        return false;
    loadTexture(picture, type);
    return true;
}

void ImageView::loadTexture(const std::string& picture, PictureType type)
{
    // The requested name is kept even if no sprite results, so getTextureName can be set while
    // getRenderer is null.
    m_pictureName = picture;
    Sprite* sprite = createPicture(picture, type, getName());
    replacePicture(m_picture.get(), sprite);
    // Stored after replacePicture has used the old sprite and before refreshSize, because
    // contentNaturalSize measures m_picture.
    m_picture = sprite;
    refreshSize();
}

void ImageView::forEachPicture(const std::function<void(Node*)>& fn) const
{
    if (m_picture)
        fn(m_picture.get());
}

Size ImageView::contentNaturalSize() const { return m_picture ? m_picture->getContentSize() : Size{}; }

} // namespace vx::ui
