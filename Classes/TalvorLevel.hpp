#pragma once

// One level in memory: map size, background, camera speed and the placements.
// `objects` holds AirframeData and AirframeGroupData records in file order (use
// dynamic_cast to tell them apart); a record's index there is its object index.
// Made by TalvorLoader::loadLevel; the stage retains it for its life.
//
// playProblem() tells, without playing, whether a stage built from the level
// can end: a damaged file that still reads (cut short, bits flipped) most
// often loses its stage end or names models the project file lacks, and
// would make a stage that never ends or one cleared with nothing to fight.

#include <string>
#include <vector>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"

class TalvorLevel : public vx::Ref {
public:
    // The tallest map a stage plays (a taller one is played this tall).
    static constexpr float kMaxPlayedHeight = 1000000;
    // A stage's camera must reach its end within this many seconds of
    // climbing and timed holds: far beyond any real stage, short of "never".
    static constexpr float kMaxStageSeconds = 3600;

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

    // Why a stage of this level could not be played through, in one line
    // naming the object at fault; empty when it can. Checks that the camera
    // climbs, that a stage end ("stageover" "1", in use) lies on the map and
    // is reached with no battle line before it holding for ever, and that
    // every placement in use names a model of AirframeModel::Models. Reads
    // the objects once: nothing measurable at a stage's start.
    std::string playProblem() const;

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
