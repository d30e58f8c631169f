/*
 * Holds the stored settings of one group marker, which AirframeGroup reads at run time. At its
 * creation the marker takes the position and the stage end flag from here, but it reads the links
 * and the don't-use flag again at each call, so later changes to those two still take effect. The
 * setters store values unchecked.
 */
#pragma once

// One placed enemy group of a level (object type 1 of the level file).
// Read-only after loading; the level owns it. `links` are object indices into
// the level's objects. `property` is a dictionary of strings ("stageover",
// "final_war").

#include <string>
#include <vector>

#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"
#include "engine/plist/PropertyList.hpp"

class AirframeGroupData : public vx::Ref {
public:
    static AirframeGroupData* create();
    virtual bool init();

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getDesc() const { return m_desc; }
    void setDesc(const std::string& desc) { m_desc = desc; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_zOrder; }
    void setZOrder(int zOrder) { m_zOrder = zOrder; }
    const vx::Point& getPosition() const { return m_position; }
    void setPosition(const vx::Point& position) { m_position = position; }
    const std::vector<int>& getLinks() const { return m_links; }
    // Indices are not checked here, and they stay right only while the level's object order does
    // not change.
    std::vector<int>& getLinks() { return m_links; }
    void setLinks(const std::vector<int>& links) { m_links = links; }
    bool getDontUse() const { return m_dontUse; }
    void setDontUse(bool dontUse) { m_dontUse = dontUse; }
    int getKeepType() const { return m_keepType; }
    void setKeepType(int keepType) { m_keepType = keepType; }
    float getKeepDuration() const { return m_keepDuration; }
    void setKeepDuration(float keepDuration) { m_keepDuration = keepDuration; }
    const vx::PlistValue& getProperty() const { return m_property; }
    vx::PlistValue& getProperty() { return m_property; }
    void setProperty(const vx::PlistValue& property) { m_property = property; }
    float getActivateDelay() const { return m_activateDelay; }
    void setActivateDelay(float activateDelay) { m_activateDelay = activateDelay; }

    AirframeGroupData() = default;

protected:
    // Protected, so the object ends only through its reference count.
    ~AirframeGroupData() override = default;

private:
    std::string m_name;
    std::string m_desc;
    int m_tag = 0;
    int m_zOrder = 0;
    vx::Point m_position;
    // Order matters: the group activates its links from first to last, and an index listed twice
    // is activated twice.
    std::vector<int> m_links;
    // When true, AirframeGroup::activateDecision refuses at any camera position.
    bool m_dontUse = false;
    int m_keepType = 0;
    float m_keepDuration = 0.0f;
    vx::PlistValue m_property = vx::PlistValue::makeDict();
    float m_activateDelay = 0.0f;
};
