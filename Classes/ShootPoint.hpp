#pragma once

// A gun of an enemy type: its offset from the centre of the picture in editor
// axes (x right, y down), points. Owned by its AirframeModel.

#include <string>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class ShootPoint : public vx::Ref {
public:
    static ShootPoint* create();
    virtual bool init();

    int getX() const { return m_x; }
    void setX(int x) { m_x = x; }
    int getY() const { return m_y; }
    void setY(int y) { m_y = y; }

    ShootPoint() = default;

protected:
    ~ShootPoint() override = default;

private:
    int m_x = 0;
    int m_y = 0;
};
