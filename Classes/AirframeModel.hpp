#pragma once

// An enemy type from the project file: picture, base angle, guns, hit
// rectangles and free properties. The registry `Models` owns every loaded
// model for the whole run (file order = model ID); enemies retain the model
// they use. `property` is a dictionary of strings: read numbers with
// getProperty().intForKey("die_effect") (missing or empty text gives 0).

#include <string>
#include <vector>

#include "CollideRect.hpp"
#include "ShootPoint.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"
#include "engine/plist/PropertyList.hpp"

class AirframeModel : public vx::Ref {
public:
    static AirframeModel* create();
    virtual bool init();

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getDesc() const { return m_desc; }
    void setDesc(const std::string& desc) { m_desc = desc; }
    const std::string& getTextureName() const { return m_textureName; }
    void setTextureName(const std::string& textureName) { m_textureName = textureName; }
    float getTextureBaseAngle() const { return m_textureBaseAngle; }
    void setTextureBaseAngle(float textureBaseAngle) { m_textureBaseAngle = textureBaseAngle; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const vx::Color3B& getTextureColor() const { return m_textureColor; }
    void setTextureColor(const vx::Color3B& textureColor) { m_textureColor = textureColor; }
    const vx::PlistValue& getProperty() const { return m_property; }
    vx::PlistValue& getProperty() { return m_property; }
    void setProperty(const vx::PlistValue& property) { m_property = property; }
    const std::vector<vx::RefPtr<ShootPoint>>& getShootPoints() const { return m_shootPoints; }
    std::vector<vx::RefPtr<ShootPoint>>& getShootPoints() { return m_shootPoints; }
    void setShootPoints(const std::vector<vx::RefPtr<ShootPoint>>& shootPoints) { m_shootPoints = shootPoints; }
    const std::vector<vx::RefPtr<CollideRect>>& getCollideRects() const { return m_collideRects; }
    std::vector<vx::RefPtr<CollideRect>>& getCollideRects() { return m_collideRects; }
    void setCollideRects(const std::vector<vx::RefPtr<CollideRect>>& collideRects) { m_collideRects = collideRects; }

    // Every model loaded from project files, in file order; later files append.
    static std::vector<vx::RefPtr<AirframeModel>> Models;
    // Index of the first model named exactly `name`, or -1.
    static int indexOfName(const char* name);
    // Empties the registry, releasing every model it holds.
    static void purgeData();

    AirframeModel() = default;

protected:
    ~AirframeModel() override = default;

private:
    std::string m_name;
    std::string m_desc;
    std::string m_textureName;
    float m_textureBaseAngle = 0.0f;
    int m_tag = 0;
    vx::Color3B m_textureColor;
    vx::PlistValue m_property = vx::PlistValue::makeDict();
    std::vector<vx::RefPtr<ShootPoint>> m_shootPoints;
    std::vector<vx::RefPtr<CollideRect>> m_collideRects;
};
