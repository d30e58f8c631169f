#include "TalvorLevel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AirframeData.hpp"
#include "AirframeGroupData.hpp"

TalvorLevel* TalvorLevel::create() { return vx::createAutoreleased<TalvorLevel>(); }

bool TalvorLevel::init() { return true; }

namespace {

constexpr int kKeepNever = -1;
constexpr int kKeepTimed = 0;
constexpr int kKeepLastKnown = 2;

bool isStageEnd(const AirframeGroupData& group)
{
    const vx::PlistValue* flag = group.getProperty().find("stageover");
    return !group.getDontUse() && flag && flag->isString() && flag->asString() == "1";
}

std::string objectName(size_t index, const std::string& name)
{
    return "object " + std::to_string(index) + " '" + name + "'";
}

// Seconds a battle line holds the camera at most; infinity for a line that
// may never let it go (a keep type no stage knows, a duration past bounds).
float holdSeconds(const AirframeGroupData& group)
{
    const int keep = group.getKeepType();
    if (keep == kKeepNever)
        return 0;
    if (keep == kKeepTimed) {
        const float duration = group.getKeepDuration();
        return std::isfinite(duration) ? std::max(0.0f, duration) : std::numeric_limits<float>::infinity();
    }
    // Lines that wait for their enemies end when those are gone.
    return keep <= kKeepLastKnown && keep > kKeepTimed ? 0 : std::numeric_limits<float>::infinity();
}

} // namespace

std::string TalvorLevel::playProblem() const
{
    if (m_cameraSpeed <= 0)
        return "its camera does not climb (speed " + std::to_string(m_cameraSpeed) + ")";
    const float height = std::clamp(float(m_height), 0.0f, kMaxPlayedHeight);
    // The lowest stage end on the map: the camera meets it first.
    float endAt = std::numeric_limits<float>::infinity();
    for (const auto& object : m_objects) {
        const auto* group = dynamic_cast<const AirframeGroupData*>(object.get());
        const float at = group ? height - group->getPosition().y : endAt;
        if (group && isStageEnd(*group) && at >= 0 && at <= height)
            endAt = std::min(endAt, at);
    }
    if (!std::isfinite(endAt))
        return "it has no stage end (a group with \"stageover\" \"1\" on its map)";
    float seconds = endAt / float(m_cameraSpeed);
    if (!(seconds <= kMaxStageSeconds))
        return "its stage end is " + std::to_string(int(seconds)) + " s of climbing away";
    for (size_t i = 0; i < m_objects.size(); ++i) {
        const vx::Ref* object = m_objects[i].get();
        if (const auto* group = dynamic_cast<const AirframeGroupData*>(object)) {
            // A line met before the end (or with it) holds the camera first.
            const float at = height - group->getPosition().y;
            const float hold = !group->getDontUse() && at >= 0 && at <= endAt ? holdSeconds(*group) : 0;
            seconds += hold;
            if (!std::isfinite(hold))
                return objectName(i, group->getName()) + " holds the camera for ever (keep type " +
                       std::to_string(group->getKeepType()) + ") before the stage end";
            if (!(seconds <= kMaxStageSeconds))
                return objectName(i, group->getName()) + " holds the camera past " +
                       std::to_string(int(kMaxStageSeconds)) + " s before the stage end";
            continue;
        }
        const auto* airframe = dynamic_cast<const AirframeData*>(object);
        if (airframe && !airframe->getDontUsed() && airframe->getModelID() < 0)
            return objectName(i, airframe->getName()) + " names the model '" + airframe->getModelName() +
                   "', which the project file lacks";
    }
    return {};
}
