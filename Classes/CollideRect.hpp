#pragma once

// A hit rectangle of an enemy type: top-left corner as an offset from the
// centre of the picture in editor axes (y down), and its size, points. Owned by
// its AirframeModel.

#include <string>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class CollideRect : public vx::Ref {
public:
    static CollideRect* create();
    virtual bool init();

    int getX() const { return m_x; }
    void setX(int x) { m_x = x; }
    int getY() const { return m_y; }
    void setY(int y) { m_y = y; }
    int getWidth() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int getHeight() const { return m_height; }
    void setHeight(int height) { m_height = height; }

    CollideRect() = default;

protected:
    ~CollideRect() override = default;

private:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};
