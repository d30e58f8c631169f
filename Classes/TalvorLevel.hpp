#pragma once

// One level in memory: map size, background, camera speed and the placements.
// `objects` holds AirframeData and AirframeGroupData records in file order (use
// dynamic_cast to tell them apart); a record's index there is its object index.
// Made by TalvorLoader::loadLevel; the stage retains it for its life.

#include <string>
#include <vector>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class TalvorLevel : public vx::Ref {
public:
    static TalvorLevel* create();
    virtual bool init();

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getBackgroundTextureName() const { return m_backgroundTextureName; }
    void setBackgroundTextureName(const std::string& backgroundTextureName)
    {
        m_backgroundTextureName = backgroundTextureName;
    }
    int getWidth() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int getHeight() const { return m_height; }
    void setHeight(int height) { m_height = height; }
    int getBackgroundScrollSpeed() const { return m_backgroundScrollSpeed; }
    void setBackgroundScrollSpeed(int backgroundScrollSpeed) { m_backgroundScrollSpeed = backgroundScrollSpeed; }
    int getCameraSpeed() const { return m_cameraSpeed; }
    void setCameraSpeed(int cameraSpeed) { m_cameraSpeed = cameraSpeed; }
    const std::vector<vx::RefPtr<vx::Ref>>& getObjects() const { return m_objects; }
    std::vector<vx::RefPtr<vx::Ref>>& getObjects() { return m_objects; }
    void setObjects(const std::vector<vx::RefPtr<vx::Ref>>& objects) { m_objects = objects; }

    TalvorLevel() = default;

protected:
    ~TalvorLevel() override = default;

private:
    std::string m_name;
    std::string m_backgroundTextureName;
    int m_width = 0;
    int m_height = 0;
    int m_backgroundScrollSpeed = 0;
    int m_cameraSpeed = 0;
    std::vector<vx::RefPtr<vx::Ref>> m_objects;
};
