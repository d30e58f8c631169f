#pragma once
// A widget that shows one picture, changeable at run time. Its size follows
// the picture unless a size is set, in which case the picture is stretched.
#include <string>

#include "engine/sprites/Sprite.hpp"
#include "engine/ui/Widget.hpp"

namespace vx::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& picture, PictureType type = PictureType::Frame);
    bool init() override;
    bool init(const std::string& picture, PictureType type);

    // An empty name removes the picture. A picture that cannot be found logs
    // one line and leaves the image without one.
    void loadTexture(const std::string& picture, PictureType type = PictureType::Frame);
    const std::string& getTextureName() const { return m_pictureName; }
    // The sprite showing the picture; null while there is none.
    Sprite* getRenderer() const { return m_picture.get(); }

protected:
    void forEachPicture(const std::function<void(Node*)>& fn) const override;
    Size contentNaturalSize() const override;

private:
    RefPtr<Sprite> m_picture;
    std::string m_pictureName;
};

} // namespace vx::ui
