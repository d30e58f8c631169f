/*
 * Turns the loaded project data, or one level, into JSON through small converters that each read
 * one class by its getters. registriesToJson gathers the static lists of models, danmakus and
 * trace groups, while levelToJson walks the objects of the level it is given. Float fields such as
 * durations and angles pass through number, which gives them their shortest decimal form. The
 * result is not the source shape that Compile.cpp reads: trace groups, for one, come out as an
 * object keyed by name, where the compiler wants an array.
 */
#include "tools/talvor/core/Dump.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AirframeData.hpp"
#include "AirframeGroupData.hpp"
#include "AirframeModel.hpp"
#include "Danmaku.hpp"
#include "TalvorLevel.hpp"
#include "TraceGroup.hpp"

namespace talvor {

namespace {

using nlohmann::json;

// Each coordinate goes through number, so a point at 12.0f, 3.5f prints as [12, 3.5].
json point(vx::Point p) { return json::array({number(p.x), number(p.y)}); }
json color(vx::Color3B c) { return json::array({c.r, c.g, c.b}); }

// Every value comes out as text, the one kind writeProperties accepts in a source. Starting from
// json::object() makes an empty dictionary print as {}; a default json would print as null.
json properties(const vx::PlistValue& dict)
{
    json out = json::object();
    for (const auto& [key, value] : dict.asDict())
        out[key] = value.asString();
    return out;
}

json modelToJson(const AirframeModel& m)
{
    json points = json::array();
    // Inside push_back, a brace list that does not start with a string becomes a nested array, so
    // each point is [x, y] and each rect below [x, y, width, height].
    for (const auto& p : m.getShootPoints())
        points.push_back({p->getX(), p->getY()});
    json rects = json::array();
    for (const auto& r : m.getCollideRects())
        rects.push_back({r->getX(), r->getY(), r->getWidth(), r->getHeight()});
    // nlohmann makes an object of the outer braces only while each entry is a pair led by a
    // string; one entry of another shape would turn the whole result into an array. Keys are
    // stored sorted, so the order of the entries does not affect the output. The other converters
    // rely on the same rule.
    return {{"name", m.getName()},
            {"desc", m.getDesc()},
            {"textureName", m.getTextureName()},
            {"textureBaseAngle", number(m.getTextureBaseAngle())},
            {"tag", m.getTag()},
            {"textureColor", color(m.getTextureColor())},
            {"property", properties(m.getProperty())},
            {"shootPoints", points},
            {"collideRects", rects}};
}

// Works for any command class that has these getters; eventsToJson uses it for emitter events and
// bullet events alike.
template <class Command>
json commandToJson(const Command& c)
{
    return {{"dataType", c.getDataType()},   {"operator", c.getOperator()},         {"valueType", c.getValueType()},
            {"value", number(c.getValue())}, {"duration", number(c.getDuration())}, {"methodType", c.getMethodType()},
            {"times", c.getTimes()}};
}

// Only the numeric condition value is shown. The value name that a source may give instead, see
// writeValue, does not appear, so a condition of a type other than -1 has to be read by its type
// number. An event without commands prints an empty array, not null.
template <class Event>
json eventsToJson(const std::vector<vx::RefPtr<Event>>& events)
{
    json out = json::array();
    for (const auto& e : events) {
        json commands = json::array();
        for (const auto& c : e->getCommands())
            commands.push_back(commandToJson(*c));
        out.push_back({{"durationConditionValue", number(e->getDurationConditionValue())},
                       {"durationConditionOperator", e->getDurationConditionOperator()},
                       {"loop", e->getLoop()},
                       {"loopIncrement", number(e->getLoopIncrement())},
                       {"conditionDataType", e->getConditionDataType()},
                       {"conditionOperator", e->getConditionOperator()},
                       {"conditionValueType", e->getConditionValueType()},
                       {"conditionValue", number(e->getConditionValue())},
                       {"commands", commands}});
    }
    return out;
}

// Prints three fields that writeBulletModel has no place for: bulletPower, laser and laserType.
// They show what the object holds, not something set by a compiled source.
json bulletModelToJson(const BulletModel& m)
{
    return {{"name", m.getName()},
            {"desc", m.getDesc()},
            {"startTime", number(m.getStartTime())},
            {"keepDuration", number(m.getKeepDuration())},
            {"dontUse", m.getDontUse()},
            {"emitXType", m.getEmitXType()},
            {"emitYType", m.getEmitYType()},
            {"position", point(m.getPosition())},
            {"emitterDirection", number(m.getEmitterDirection())},
            {"emitterDirectionType", m.getEmitterDirectionType()},
            {"emitterRange", number(m.getEmitterRange())},
            {"emitterInterval", number(m.getEmitterInterval())},
            {"emitterRadius", number(m.getEmitterRadius())},
            {"emitterStripCount", m.getEmitterStripCount()},
            {"bulletTextureName", m.getBulletTextureName()},
            {"bulletTextureBaseAngle", number(m.getBulletTextureBaseAngle())},
            {"bulletLifeDuration", number(m.getBulletLifeDuration())},
            {"bulletSpeed", number(m.getBulletSpeed())},
            {"bulletFaceDirection", number(m.getBulletFaceDirection())},
            {"bulletFaceDirectionType", m.getBulletFaceDirectionType()},
            {"bulletAcceleration", number(m.getBulletAcceleration())},
            {"bulletAccelerationDirection", number(m.getBulletAccelerationDirection())},
            {"bulletAccelerationDirectionType", m.getBulletAccelerationDirectionType()},
            {"bulletColor", color(m.getBulletColor())},
            {"bulletScale", number(m.getBulletScale())},
            {"bulletOpacity", m.getBulletOpacity()},
            {"bulletAngular", number(m.getBulletAngular())},
            {"bulletAngularAcceleration", number(m.getBulletAngularAcceleration())},
            {"bulletPower", number(m.getBulletPower())},
            {"bulletBlending", m.getBulletBlending()},
            {"bulletAppearEffect", m.getBulletAppearEffect()},
            {"bulletDisappearEffect", m.getBulletDisappearEffect()},
            {"bulletTailing", m.getBulletTailing()},
            {"bulletExplodeMoney", m.getBulletExplodeMoney()},
            {"bulletOutScreenToDie", m.getBulletOutScreenToDie()},
            {"bulletFaceToSpeed", m.getBulletFaceToSpeed()},
            {"laser", m.getLaser()},
            {"laserType", m.getLaserType()},
            {"emitterEvents", eventsToJson(m.getEmitterEvents())},
            {"bulletEvents", eventsToJson(m.getBulletEvents())}};
}

// The place of a node is printed as position, taken from getPosition, while the source key that
// writeTraceNode reads is offset. Look for the one name in dumps and the other in sources.
json traceNodeToJson(const TraceNode& n)
{
    return {{"position", point(n.getPosition())},
            {"attackMark", n.getAttackMark()},
            {"keyMark", n.getKeyMark()},
            {"godMark", n.getGodMark()},
            {"smoothStart", n.getSmoothStart()},
            {"smoothEnd", n.getSmoothEnd()},
            {"delayType", n.getDelayType()},
            {"directionType", n.getDirectionType()},
            {"fadeType", n.getFadeType()},
            {"scaleType", n.getScaleType()},
            {"specialDanmakuName", n.getSpecialDanmakuName()},
            {"specialDelay", number(n.getSpecialDelay())},
            {"attackDelay", number(n.getAttackDelay())}};
}

json traceGroupsToJson()
{
    json groups = json::object();
    // Groups and traces are keyed by their name in the registry, and the object's own name is
    // printed inside, so a difference between the two can be seen. JSON objects sort their keys,
    // so the output does not depend on the order in which the registry is walked.
    for (const auto& [name, group] : TraceGroup::getGroups()) {
        json traces = json::object();
        for (const auto& [traceName, trace] : group->getTraces()) {
            json nodes = json::array();
            // The cast is not checked: it holds only while each child of a trace is a TraceNode.
            // Any other kind of child would need a dynamic_cast here.
            for (const auto& child : trace->getChildren())
                nodes.push_back(traceNodeToJson(static_cast<const TraceNode&>(*child)));
            traces[traceName] = {
                {"name", trace->getName()}, {"position", point(trace->getPosition())}, {"nodes", nodes}};
        }
        groups[name] = {{"name", group->getName()}, {"traces", traces}};
    }
    return {{"widthModulus", TraceGroup::getWidthModulus()},
            {"heightModulus", TraceGroup::getHeightModulus()},
            {"groups", groups}};
}

json operand(const AirframeEventOperand& o)
{
    return {{"dataType", o.dataType}, {"valueType", o.valueType}, {"value", number(o.value)}};
}

// The extra fields are chosen by the class of the object, not by its commandType number. The tests
// run in order and the first match wins, so a class derived from another one in this chain has to
// be tested before its base. A command of none of these classes prints just the three common
// fields.
json airframeCommandToJson(const AirframeEventCommand& c)
{
    json out = {
        {"commandType", c.getCommandType()}, {"duration", number(c.getDuration())}, {"relative", c.getRelative()}};
    if (auto* move = dynamic_cast<const AirframeEventCommandMove*>(&c)) {
        out["operandX"] = operand(move->getOperandX());
        out["operandY"] = operand(move->getOperandY());
    } else if (auto* trace = dynamic_cast<const AirframeEventCommandTrace*>(&c)) {
        out["traceGroupName"] = trace->getTraceGroupName();
        out["traceName"] = trace->getTraceName();
    } else if (auto* shoot = dynamic_cast<const AirframeEventCommandShoot*>(&c)) {
        out["bulletName"] = shoot->getBulletName();
    } else if (auto* custom = dynamic_cast<const AirframeEventCommandCustom*>(&c)) {
        out["custom"] = custom->getCustom();
    } else if (auto* scale = dynamic_cast<const AirframeEventCommandScale*>(&c)) {
        out["operand"] = operand(scale->getOperand());
    } else if (auto* opacity = dynamic_cast<const AirframeEventCommandOpacity*>(&c)) {
        out["operand"] = operand(opacity->getOperand());
    } else if (auto* rotate = dynamic_cast<const AirframeEventCommandRotate*>(&c)) {
        out["operand"] = operand(rotate->getOperand());
    } else if (auto* variable = dynamic_cast<const AirframeEventCommandVariable*>(&c)) {
        out["operand"] = operand(variable->getOperand());
    }
    return out;
}

// Conditions and commands keep their list order, so an entry can be matched by index with the
// conditions and commands arrays of the source.
json airframeEventToJson(const AirframeEvent& e)
{
    json conditions = json::array();
    for (const auto& c : e.getConditions())
        conditions.push_back({{"dataType", c->getDataType()},
                              {"operatorType", c->getOperatorType()},
                              {"valueType", c->getValueType()},
                              {"specialValue", number(c->getSpecialValue())}});
    json commands = json::array();
    for (const auto& c : e.getCommands())
        commands.push_back(airframeCommandToJson(*c));
    return {{"cycleDuration", number(e.getCycleDuration())},
            {"cycleIncrement", number(e.getCycleIncrement())},
            {"repeat", e.getRepeat()},
            {"dontUsed", e.getDontUsed()},
            {"conditions", conditions},
            {"commands", commands}};
}

json airframeDataToJson(const AirframeData& d)
{
    json events = json::array();
    for (const auto& e : d.getEvents())
        events.push_back(airframeEventToJson(*e));
    // The 0 here and the 1 in groupDataToJson are what tells the two kinds apart in the objects
    // array, so they must stay distinct. modelID is printed too, though writeAirframeData writes
    // only the model's name.
    return {{"type", 0},
            {"name", d.getName()},
            {"desc", d.getDesc()},
            {"tag", d.getTag()},
            {"modelName", d.getModelName()},
            {"modelID", d.getModelID()},
            {"position", point(d.getPosition())},
            {"rotate", number(d.getRotate())},
            {"zOrder", d.getZOrder()},
            {"linked", d.getLinked()},
            {"aiName", d.getAiName()},
            {"bulletName", d.getBulletName()},
            {"HP", d.getHP()},
            {"dontUsed", d.getDontUsed()},
            {"scaleX", number(d.getScaleX())},
            {"scaleY", number(d.getScaleY())},
            {"opacity", d.getOpacity()},
            {"speed", number(d.getSpeed())},
            {"traceGroupName", d.getTraceGroupName()},
            {"traceName", d.getTraceName()},
            {"runTraceWithRelative", d.getRunTraceWithRelative()},
            {"events", events},
            {"property", properties(d.getProperty())},
            {"activateDelay", number(d.getActivateDelay())}};
}

json groupDataToJson(const AirframeGroupData& g)
{
    return {{"type", 1},
            {"name", g.getName()},
            {"desc", g.getDesc()},
            {"tag", g.getTag()},
            {"zOrder", g.getZOrder()},
            {"position", point(g.getPosition())},
            {"links", g.getLinks()},
            {"dontUse", g.getDontUse()},
            {"keepType", g.getKeepType()},
            {"keepDuration", number(g.getKeepDuration())},
            {"property", properties(g.getProperty())},
            {"activateDelay", number(g.getActivateDelay())}};
}

} // namespace

json number(float value)
{
    if (!std::isfinite(value))
        return nullptr; // JSON has no infinity; only a broken file gives one
    char text[32];
    // to_chars writes no terminator, so one byte of the buffer is held back for the zero that
    // strtod needs to find the end.
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    const double asDouble = std::strtod(text, nullptr);
    if (asDouble == double(int64_t(asDouble)) && std::abs(asDouble) < 1e15)
        return int64_t(asDouble);
    return asDouble;
}

// Takes no argument and reads static registries, so it shows whatever they hold at the moment of
// the call: the project has to be loaded first. Models and danmakus keep their registry order,
// while trace groups are keyed by name.
json registriesToJson()
{
    json models = json::array();
    for (const auto& m : AirframeModel::Models)
        models.push_back(modelToJson(*m));
    json danmakus = json::array();
    for (const auto& d : Danmaku::m_pDanmakus) {
        json bulletModels = json::array();
        for (const auto& m : d->getBulletModels())
            bulletModels.push_back(bulletModelToJson(*m));
        danmakus.push_back({{"name", d->getName()}, {"bulletModels", bulletModels}});
    }
    return {{"models", models}, {"danmakus", danmakus}, {"traceGroups", traceGroupsToJson()}};
}

json levelToJson(const TalvorLevel& level)
{
    json objects = json::array();
    // An object that is neither an airframe nor a group is left out without a trace, so an index
    // in the printed array can be lower than the object's index in the level. A null entry is
    // skipped in the same way, since dynamic_cast of null gives null.
    for (const auto& object : level.getObjects()) {
        if (auto* airframe = dynamic_cast<const AirframeData*>(object.get()))
            objects.push_back(airframeDataToJson(*airframe));
        else if (auto* group = dynamic_cast<const AirframeGroupData*>(object.get()))
            objects.push_back(groupDataToJson(*group));
    }
    return {{"name", level.getName()},
            {"backgroundTextureName", level.getBackgroundTextureName()},
            {"width", level.getWidth()},
            {"height", level.getHeight()},
            {"backgroundScrollSpeed", level.getBackgroundScrollSpeed()},
            {"cameraSpeed", level.getCameraSpeed()},
            {"objects", objects}};
}

} // namespace talvor
