/*
 * Holds what the level file says about one enemy before it exists in play: its model, place, look,
 * hit points, scripts and free properties. The fields are independent values behind plain getters
 * and setters, so nothing here checks a range or keeps one field in step with another. A new
 * object already has usable defaults, and a loader overwrites the ones it has values for. Events
 * are shared by reference count, while strings and numbers are copied in.
 */
#pragma once

// One placed enemy of a level (object type 0 of the level file). Read-only
// after loading; the level owns it and the run-time enemy retains it.
// `position` is in editor map axes (y down from the top of the map) as stored;
// the stage converts it. `property` is a dictionary of strings ("boss").

#include <string>
#include <vector>

#include "AirframeEvent.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"
#include "engine/plist/PropertyList.hpp"

class AirframeData : public vx::Ref {
public:
    static AirframeData* create();
    virtual bool init();

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getDesc() const { return m_desc; }
    void setDesc(const std::string& desc) { m_desc = desc; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getModelName() const { return m_modelName; }
    // Sets the name only. The model ID is a separate field, so code that changes one must also set
    // the other if both are to mean the same model.
    void setModelName(const std::string& modelName) { m_modelName = modelName; }
    int getModelID() const { return m_modelID; }
    void setModelID(int modelID) { m_modelID = modelID; }
    const vx::Point& getPosition() const { return m_position; }
    void setPosition(const vx::Point& position) { m_position = position; }
    float getRotate() const { return m_rotate; }
    void setRotate(float rotate) { m_rotate = rotate; }
    int getZOrder() const { return m_zOrder; }
    void setZOrder(int zOrder) { m_zOrder = zOrder; }
    bool getLinked() const { return m_linked; }
    void setLinked(bool linked) { m_linked = linked; }
    const std::string& getAiName() const { return m_aiName; }
    void setAiName(const std::string& aiName) { m_aiName = aiName; }
    const std::string& getBulletName() const { return m_bulletName; }
    void setBulletName(const std::string& bulletName) { m_bulletName = bulletName; }
    int getHP() const { return m_HP; }
    void setHP(int HP) { m_HP = HP; }
    bool getDontUsed() const { return m_dontUsed; }
    void setDontUsed(bool dontUsed) { m_dontUsed = dontUsed; }
    float getScaleX() const { return m_scaleX; }
    void setScaleX(float scaleX) { m_scaleX = scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setScaleY(float scaleY) { m_scaleY = scaleY; }
    int getOpacity() const { return m_opacity; }
    void setOpacity(int opacity) { m_opacity = opacity; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    const std::string& getTraceGroupName() const { return m_traceGroupName; }
    void setTraceGroupName(const std::string& traceGroupName) { m_traceGroupName = traceGroupName; }
    const std::string& getTraceName() const { return m_traceName; }
    void setTraceName(const std::string& traceName) { m_traceName = traceName; }
    bool getRunTraceWithRelative() const { return m_runTraceWithRelative; }
    void setRunTraceWithRelative(bool runTraceWithRelative) { m_runTraceWithRelative = runTraceWithRelative; }
    const std::vector<vx::RefPtr<AirframeEvent>>& getEvents() const { return m_events; }
    // Lets a loader append events in place. The reference is valid only while this object lives.
    std::vector<vx::RefPtr<AirframeEvent>>& getEvents() { return m_events; }
    // Copies the list but not the events: both lists then point to the same AirframeEvent objects,
    // so a change to one event shows through both.
    void setEvents(const std::vector<vx::RefPtr<AirframeEvent>>& events) { m_events = events; }
    const vx::PlistValue& getProperty() const { return m_property; }
    vx::PlistValue& getProperty() { return m_property; }
    void setProperty(const vx::PlistValue& property) { m_property = property; }
    float getActivateDelay() const { return m_activateDelay; }
    void setActivateDelay(float activateDelay) { m_activateDelay = activateDelay; }

    static constexpr int kDefaultHP = 100;

    AirframeData() = default;

protected:
    // Protected because the reference count ends the object's life; outside code can neither
    // delete it directly nor put it on the stack.
    ~AirframeData() override = default;

private:
    std::string m_name;
    std::string m_desc;
    int m_tag = 0;
    std::string m_modelName;
    // -1 is also what AirframeModel::indexOfName returns for an unknown name, so test for it
    // before using the ID as an index into AirframeModel::Models.
    int m_modelID = -1;
    vx::Point m_position;
    float m_rotate = 0.0f;
    int m_zOrder = 0;
    bool m_linked = false;
    std::string m_aiName;
    std::string m_bulletName;
    int m_HP = kDefaultHP;
    bool m_dontUsed = false;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int m_opacity = 255;
    float m_speed = 0.0f;
    std::string m_traceGroupName;
    std::string m_traceName;
    bool m_runTraceWithRelative = false;
    std::vector<vx::RefPtr<AirframeEvent>> m_events;
    // Starts as an empty dictionary, not an empty value, so a lookup by key has a dictionary to
    // search even when nothing was loaded.
    vx::PlistValue m_property = vx::PlistValue::makeDict();
    float m_activateDelay = 0.0f;
};
