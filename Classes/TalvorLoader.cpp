/*
 * Decodes the editor's binary streams field by field into model, pattern and path registries, or
 * into a level object. Records carry no field tags or lengths, so the sequence of reads is itself
 * the format: adding, dropping or swapping one read shifts everything after it. The public entry
 * points open a copy of the file, check its header, run the list readers in file order and finish
 * by comparing IOHelper's running error counters with their values at the start. Helpers in the
 * anonymous namespace build single records, while the list readers loop over them. Reading trace
 * points also depends on shared TraceGroup scale values, which must be set first.
 */
#include "TalvorLoader.hpp"

#include <string>

#include "AirframeData.hpp"
#include "AirframeGroupData.hpp"
#include "AirframeModel.hpp"
#include "BulletScriptRoom.hpp"
#include "TraceGroup.hpp"
#include "engine/base/Log.hpp"
#include "engine/director/Director.hpp"
#include "engine/platform/FileUtils.hpp"
#include "extension/io/IOHelper.hpp"

bool __debugInfo__ = false;

namespace {

constexpr int kColorByteMask = 0xff;
// No project or level file comes near it (the shipped project is a few
// hundred kilobytes); a larger one is refused before it is read.
constexpr uint64_t kMaxContentFile = 16ull << 20;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;

// Unpacks red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top byte is
// ignored. For example 0xFF8040 gives 255, 128, 64, and -1 gives white. The cast to unsigned keeps
// the shifts free of sign extension.
vx::Color3B colorFromInt(int value)
{
    const auto v = uint32_t(value);
    return {uint8_t((v >> kRedShift) & kColorByteMask), uint8_t((v >> kGreenShift) & kColorByteMask),
            uint8_t(v & kColorByteMask)};
}

// Editor reference-screen coordinates (y down) to window points (y up).
vx::Point editorToWindow(float x, float y, vx::Size window)
{
    // Both moduli are the editor screen's size as last stored by readTraceGroups. With moduli 400
    // by 800 and a window of 800 by 1600, editor point (100, 200) becomes x = 200 and y = 1600 -
    // 400 = 1200.
    const auto wm = float(TraceGroup::getWidthModulus());
    const auto hm = float(TraceGroup::getHeightModulus());
    return {x / wm * window.width, window.height - y / hm * window.height};
}

// The three fields are stored raw, with no range check; a move command reads two of these in a
// row, x before y.
AirframeEventOperand readOperand(FILE* pfile)
{
    AirframeEventOperand operand;
    operand.dataType = IOHelper::readInt(pfile);
    operand.valueType = IOHelper::readInt(pfile);
    operand.value = IOHelper::readFloat(pfile);
    return operand;
}

// Reads the part of a command that depends on its type, after the common duration and relative
// flag. The casts rely on createWithType having built the class that matches getCommandType. A
// type that reaches the default consumes nothing, so a new command type with data of its own needs
// a case here, or its bytes would be taken for the next record.
void readCommandPayload(FILE* pfile, AirframeEventCommand* command)
{
    switch (command->getCommandType()) {
    case AirframeEventCommand::kMove: {
        auto* move = static_cast<AirframeEventCommandMove*>(command);
        move->setOperandX(readOperand(pfile));
        move->setOperandY(readOperand(pfile));
        return;
    }
    case AirframeEventCommand::kTrace: {
        auto* trace = static_cast<AirframeEventCommandTrace*>(command);
        trace->setTraceGroupName(IOHelper::readUTF8String(pfile));
        trace->setTraceName(IOHelper::readUTF8String(pfile));
        return;
    }
    case AirframeEventCommand::kShoot:
        static_cast<AirframeEventCommandShoot*>(command)->setBulletName(IOHelper::readUTF8String(pfile));
        return;
    case AirframeEventCommand::kCustom:
        static_cast<AirframeEventCommandCustom*>(command)->setCustom(IOHelper::readUTF8String(pfile));
        return;
    case AirframeEventCommand::kScale:
        static_cast<AirframeEventCommandScale*>(command)->setOperand(readOperand(pfile));
        return;
    case AirframeEventCommand::kOpacity:
        static_cast<AirframeEventCommandOpacity*>(command)->setOperand(readOperand(pfile));
        return;
    case AirframeEventCommand::kRotate:
        static_cast<AirframeEventCommandRotate*>(command)->setOperand(readOperand(pfile));
        return;
    case AirframeEventCommand::kVariable:
        static_cast<AirframeEventCommandVariable*>(command)->setOperand(readOperand(pfile));
        return;
    default: return;
    }
}

// Null for an unknown type (kept in `badType`): its payload size is unknown,
// so the caller stops.
AirframeEventCommand* readAirframeCommand(FILE* pfile, int& badType)
{
    // The type comes first because it decides both which class is built and how many fields follow
    // the two common ones.
    const int type = IOHelper::readInt(pfile);
    AirframeEventCommand* command = AirframeEventCommand::createWithType(type);
    VX_ASSERT(command, "cmd type is null!");
    // Tested apart from the assertion, so the unknown type is also reported to the caller as an
    // ordinary result.
    if (!command) {
        badType = type;
        return nullptr;
    }
    command->setDuration(IOHelper::readFloat(pfile));
    command->setRelative(IOHelper::readBool(pfile));
    readCommandPayload(pfile, command);
    return command;
}

AirframeEventCondition* readCondition(FILE* pfile)
{
    AirframeEventCondition* condition = AirframeEventCondition::create();
    condition->setDataType(IOHelper::readInt(pfile));
    condition->setOperatorType(IOHelper::readInt(pfile));
    condition->setValueType(IOHelper::readInt(pfile));
    condition->setSpecialValue(IOHelper::readFloat(pfile));
    return condition;
}

// False when an unknown command type (kept in `badType`) made the rest unreadable.
bool readAirframeEvent(FILE* pfile, AirframeEvent* event, int& badType)
{
    IOHelper::readUTF8String(pfile); // the event's name is not kept
    event->setDontUsed(IOHelper::readBool(pfile));
    event->setRepeat(IOHelper::readBool(pfile));
    event->setCycleIncrement(IOHelper::readFloat(pfile));
    event->setCycleDuration(IOHelper::readFloat(pfile));
    // Both counts stand before both lists, so they are read together here; the conditions then
    // come first and the commands second.
    const int conditionCount = IOHelper::readCount(pfile);
    const int commandCount = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, conditionCount); ++i)
        event->getConditions().push_back(readCondition(pfile));
    for (int i = 0; IOHelper::hasMore(pfile, i, commandCount); ++i) {
        AirframeEventCommand* command = readAirframeCommand(pfile, badType);
        // The conditions and commands gathered so far stay in the event, but readAirframeData
        // drops the whole record when it sees false.
        if (!command)
            return false;
        event->getCommands().push_back(command);
    }
    return true;
}

// Null when an unknown command type (kept in `badType`) stopped the record.
AirframeData* readAirframeData(TalvorLoader* loader, FILE* pfile, int& badType)
{
    AirframeData* data = AirframeData::create();
    data->setName(IOHelper::readUTF8String(pfile));
    data->setDesc(IOHelper::readUTF8String(pfile));
    data->setTag(IOHelper::readInt(pfile));
    data->setModelName(IOHelper::readUTF8String(pfile));
    // The name is resolved once, against the models registered at this moment, so the project's
    // models must be loaded before any level that uses them.
    data->setModelID(AirframeModel::indexOfName(data->getModelName().c_str()));
    // Separate statements fix the order of the two reads, x before y. The file holds whole numbers
    // here, which are converted to float for the position and the debug line.
    const auto x = float(IOHelper::readInt(pfile));
    const auto y = float(IOHelper::readInt(pfile));
    data->setPosition({x, y});
    data->setZOrder(IOHelper::readInt(pfile));
    data->setRotate(IOHelper::readFloat(pfile));
    data->setLinked(IOHelper::readBool(pfile));
    data->setAiName(IOHelper::readUTF8String(pfile));
    data->setBulletName(IOHelper::readUTF8String(pfile));
    data->setHP(IOHelper::readInt(pfile));
    data->setDontUsed(IOHelper::readBool(pfile));
    data->setScaleX(IOHelper::readFloat(pfile));
    data->setScaleY(IOHelper::readFloat(pfile));
    data->setOpacity(IOHelper::readInt(pfile));
    data->setSpeed(IOHelper::readFloat(pfile));
    data->setTraceGroupName(IOHelper::readUTF8String(pfile));
    data->setTraceName(IOHelper::readUTF8String(pfile));
    data->setRunTraceWithRelative(IOHelper::readBool(pfile));
    data->setActivateDelay(IOHelper::readFloat(pfile));
    const int eventCount = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, eventCount); ++i) {
        AirframeEvent* event = AirframeEvent::create();
        // Once a command cannot be decoded, the start of the next field is unknown. The whole
        // airframe is therefore given up, including events already read, and null travels up to
        // readLevel, which ends the load.
        if (!readAirframeEvent(pfile, event, badType))
            return nullptr;
        data->getEvents().push_back(event);
    }
    loader->readProperties(pfile, data->getProperty());
    if (__debugInfo__)
        VX_LOG_DEBUG("airframe name=%s,posX=%f,posY=%f.", data->getName().c_str(), double(x), double(y));
    return data;
}

// Groups hold no commands, so nothing in them can be undecodable and the result is never the null
// that readAirframeData may give.
AirframeGroupData* readGroupData(TalvorLoader* loader, FILE* pfile)
{
    AirframeGroupData* data = AirframeGroupData::create();
    data->setName(IOHelper::readUTF8String(pfile));
    data->setDesc(IOHelper::readUTF8String(pfile));
    data->setTag(IOHelper::readInt(pfile));
    const auto x = float(IOHelper::readInt(pfile));
    const auto y = float(IOHelper::readInt(pfile));
    data->setPosition({x, y});
    data->setZOrder(IOHelper::readInt(pfile));
    data->setDontUse(IOHelper::readBool(pfile));
    data->setKeepType(IOHelper::readInt(pfile));
    data->setKeepDuration(IOHelper::readFloat(pfile));
    // Links are kept as plain integers in file order; they are not checked against the level's
    // objects, some of which may not have been read yet.
    const int linkCount = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, linkCount); ++i)
        data->getLinks().push_back(IOHelper::readInt(pfile));
    loader->readProperties(pfile, data->getProperty());
    return data;
}

// Bounds how much of a foreign file's first string ends up in the log and in the report.
constexpr size_t kShownMagic = 24;

// Up to kShownMagic bytes of a magic read from a file, unprintable bytes as '?'.
std::string printable(const std::string& text)
{
    std::string shown = text.substr(0, kShownMagic);
    // Bytes from 0x80 up are replaced whether char is signed or not: signed, they are negative and
    // fall below the space; unsigned, they lie above the tilde.
    for (char& c : shown)
        if (c < ' ' || c > '~')
            c = '?';
    // The original length is tested because `shown` never exceeds the limit: a text of 30 bytes
    // yields 24 characters and the dots, one of exactly 24 yields no dots.
    return text.size() > kShownMagic ? shown + "..." : shown;
}

// Records the first problem of a load and logs every one with the file's name.
struct LoadLog {
    // Both members are references, so the source string and the report must outlive the log. The
    // functions below keep them as parameters or locals for the whole read.
    const std::string& source;
    TalvorLoadReport& report;

    // Differs from warn only in the log level. Both are const yet can write to the report, because
    // a const object's reference member still refers to a mutable report.
    void error(const std::string& line) const
    {
        VX_LOG_ERROR("TalvorLoader: %s", line.c_str());
        // Only the first problem is kept, so a wrong header is not overwritten by the short reads
        // that often follow from it.
        if (report.problem.empty())
            report.problem = line;
    }
    void warn(const std::string& line) const
    {
        VX_LOG_WARN("TalvorLoader: %s", line.c_str());
        if (report.problem.empty())
            report.problem = line;
    }
};

// Magic, tools code and random code, with the caller's messages. True when
// both checks held.
bool readHeader(FILE* pfile, const char* magic, const char* formatError, const char* toolsError, const LoadLog& log)
{
    // All three header fields are read before either check returns, so the stream stands just past
    // the header even on a mismatch. That matters because readProject and readLevel only record
    // the result and go on reading.
    const std::string fileMagic = IOHelper::readUTF8String(pfile);
    VX_ASSERT(fileMagic == magic, formatError);
    const int toolsCode = IOHelper::readInt(pfile);
    VX_ASSERT(toolsCode == TalvorLoader::kToolsCode, toolsError);
    const int randomCode = IOHelper::readInt(pfile);
    if (__debugInfo__)
        VX_LOG_DEBUG("TalvorLoader - load data,random code is %d.", randomCode);
    if (fileMagic != magic) {
        // Wrapping the magic in std::string makes this a comparison of text; two const char
        // pointers would compare addresses. The outcome only picks the word used in the message.
        log.error(log.source + ": not a " + (std::string(magic) == TalvorLoader::kLevelMagic ? "level" : "project") +
                  " file (it starts with \"" + printable(fileMagic) + "\", not \"" + magic + "\")");
        return false;
    }
    // Reached only when the magic matched, so a foreign file is reported for its magic and not
    // also for its tools code.
    if (toolsCode != TalvorLoader::kToolsCode) {
        log.error(log.source + ": tools code " + std::to_string(toolsCode) + ", not " +
                  std::to_string(TalvorLoader::kToolsCode));
        return false;
    }
    return true;
}

// After a whole read: a file cut short or with counts beyond its data says so.
void checkComplete(FILE* pfile, unsigned long shortReadsBefore, unsigned long badTextsBefore, const LoadLog& log)
{
    // The counters run on across loads, so only the difference belongs to this one: 3 before and 5
    // now means 2 bad names in this stream.
    const unsigned long bad = IOHelper::badTexts() - badTextsBefore;
    // Cleared first, since a report handed straight to readProject or readLevel may still hold the
    // text of an earlier read.
    log.report.textProblem.clear();
    if (bad > 0) {
        log.report.textProblem = log.source + ": " + std::to_string(bad) + (bad == 1 ? " name is" : " names are") +
                                 " not UTF-8 (read with U+FFFD in place of the bad bytes)";
        VX_LOG_WARN("TalvorLoader: %s", log.report.textProblem.c_str());
    }
    const unsigned long damaged = IOHelper::shortReads() - shortReadsBefore;
    // Bad text does not count here: a file whose only trouble is its names is still complete, and
    // its line goes to textProblem instead of problem.
    log.report.complete = damaged == 0;
    if (damaged == 0)
        return;
    // Position plus remaining bytes gives the total size without moving the stream.
    const long size = std::ftell(pfile) + IOHelper::bytesLeft(pfile);
    log.warn(log.source + ": cut short or damaged (" + std::to_string(size) + " bytes; " + std::to_string(damaged) +
             " reads ran past its data); only what was there is read");
}

// Opens a loader's copy of `name` (a regular file of bounded size, checked
// before a byte is read); logs what went wrong, naming the file.
vx::FileUtils::ReadHandle openCopy(const std::string& path, const char* name, const char* assertText,
                                   const LoadLog& log)
{
    std::string why;
    // An empty path means that no copy was obtained, so opening is not tried and `why` stays
    // empty. The message below then speaks of the packaged file instead of a path.
    vx::FileUtils::ReadHandle pfile =
        path.empty() ? nullptr : vx::FileUtils::openForReading(path, kMaxContentFile, &why);
    VX_ASSERT(pfile, assertText);
    // Recorded before the failure branch, so the report is right on both outcomes.
    log.report.opened = pfile != nullptr;
    if (!pfile)
        log.error(std::string(name) + ": cannot read " +
                  (path.empty() ? std::string("the packaged file") : path + ": " + why));
    return pfile;
}

// Shared by emitter and bullet events, whose stored layout is the same. The caller passes the
// loader method that reads the matching command list. Its parameter type is derived with decltype,
// which does not evaluate its operand, so no event is created by the signature.
template <class Event>
void readEventList(TalvorLoader* loader, FILE* pfile, std::vector<vx::RefPtr<Event>>& events,
                   void (TalvorLoader::*readCommands)(FILE*, decltype(Event::create()->getCommands())&))
{
    const int count = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, count); ++i) {
        Event* event = Event::create();
        // For the duration condition the value precedes its operator, while for the data condition
        // below the type and operator come before the value. The two orders must not be unified.
        event->setDurationConditionValue(IOHelper::readFloat(pfile));
        event->setDurationConditionOperator(IOHelper::readInt(pfile));
        event->setLoop(IOHelper::readBool(pfile));
        event->setLoopIncrement(IOHelper::readFloat(pfile));
        event->setConditionDataType(IOHelper::readInt(pfile));
        event->setConditionOperator(IOHelper::readInt(pfile));
        int valueType = 0;
        float value = 0.0f;
        // readValue fills both locals in one step, because whether a number or a string follows
        // depends on the id it has just read.
        loader->readValue(pfile, valueType, value);
        event->setConditionValueType(valueType);
        event->setConditionValue(value);
        (loader->*readCommands)(pfile, event->getCommands());
        // The vector holds RefPtr, so pushing the raw pointer makes the list a holder of the
        // event.
        events.push_back(event);
    }
}

// A bullet's shells and running commands have room sized by its model
// (bullet_script::needsOf): a pattern whose bullets would need more than
// the sane bounds is refused whole, by name, rather than played in part.
bool bulletScriptsFit(const Danmaku& danmaku)
{
    // Stops at the first bullet that does not fit, so only that one is named in the log. A pattern
    // without bullets passes.
    for (const auto& model : danmaku.getBulletModels()) {
        const BulletScriptNeeds needs = bullet_script::needsOf(*model);
        if (needs.fits())
            continue;
        VX_LOG_WARN("TalvorLoader: pattern \"%s\" refused: its bullet \"%s\" has %s", danmaku.getName().c_str(),
                    model->getName().c_str(), needs.describe().c_str());
        return false;
    }
    return true;
}

// Common body for emitter and bullet commands. Any field added to one kind alone would need its
// own reader, as both instantiations consume exactly the same sequence.
template <class Command>
void readCommandList(TalvorLoader* loader, FILE* pfile, std::vector<vx::RefPtr<Command>>& commands)
{
    const int count = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, count); ++i) {
        Command* command = Command::create();
        command->setDataType(IOHelper::readInt(pfile));
        command->setOperator(IOHelper::readInt(pfile));
        int valueType = 0;
        float value = 0.0f;
        loader->readValue(pfile, valueType, value);
        command->setValueType(valueType);
        command->setValue(value);
        // Read after the value, whose stored form varies with its id; taking the duration earlier
        // would read the value's id as a time.
        command->setDuration(IOHelper::readFloat(pfile));
        command->setMethodType(IOHelper::readInt(pfile));
        command->setTimes(IOHelper::readInt(pfile));
        commands.push_back(command);
    }
}

TraceNode* readTraceNode(FILE* pfile, vx::Point startEditor, vx::Point start, vx::Size window)
{
    TraceNode* node = TraceNode::create();
    const auto dx = float(IOHelper::readInt(pfile));
    const auto dy = float(IOHelper::readInt(pfile));
    // The end point is converted as an absolute position and the start is then subtracted, giving
    // an offset. Converting the delta alone would add the window height to y. With moduli 400 by
    // 800, a window of 800 by 1600, start (100, 200) and delta (10, 20), the point is (220, 1160),
    // less (200, 1200), so (20, -40): downward in the editor is negative here.
    node->setPosition(editorToWindow(startEditor.x + dx, startEditor.y + dy, window) - start);
    node->setAttackMark(IOHelper::readBool(pfile));
    node->setGodMark(IOHelper::readBool(pfile));
    node->setSmoothStart(IOHelper::readBool(pfile));
    node->setSmoothEnd(IOHelper::readBool(pfile));
    node->setKeyMark(IOHelper::readBool(pfile));
    node->setDelayType(IOHelper::readInt(pfile));
    node->setDirectionType(IOHelper::readInt(pfile));
    node->setFadeType(IOHelper::readInt(pfile));
    node->setScaleType(IOHelper::readInt(pfile));
    node->setSpecialDelay(IOHelper::readFloat(pfile));
    node->setSpecialDanmakuName(IOHelper::readUTF8String(pfile));
    node->setAttackDelay(IOHelper::readFloat(pfile));
    return node;
}

// The start is kept in both coordinate systems: the window form places the trace, and the editor
// form is what each node's delta is added to. Every node is measured from the start, not from the
// node before it.
Trace* readTrace(FILE* pfile, vx::Size window)
{
    Trace* trace = Trace::create();
    trace->setName(IOHelper::readUTF8String(pfile));
    // The braces matter: list initialisation evaluates left to right, so x is read before y.
    // Parentheses would leave the order of the two reads open.
    const vx::Point startEditor{float(IOHelper::readInt(pfile)), float(IOHelper::readInt(pfile))};
    const vx::Point start = editorToWindow(startEditor.x, startEditor.y, window);
    trace->setPosition(start);
    const int nodeCount = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, nodeCount); ++i)
        trace->addChild(readTraceNode(pfile, startEditor, start, window));
    return trace;
}

} // namespace

TalvorLoader* TalvorLoader::create() { return vx::createAutoreleased<TalvorLoader>(); }

bool TalvorLoader::init() { return true; }

void TalvorLoader::readData(const char* name, TalvorLoadReport* report)
{
    // Stands in when the caller passes no report, so the code below can write to `out` without
    // testing for null each time.
    TalvorLoadReport local;
    TalvorLoadReport& out = report ? *report : local;
    // Wipes a reused report here, because readProject does not clear `problem` itself and LoadLog
    // would then keep the old line.
    out = {};
    const std::string source = name ? name : "";
    const std::string path = IOHelper::copyData2WriteablePath(name);
    const vx::FileUtils::ReadHandle pfile = openCopy(
        path, source.c_str(), "TalvorLoader::readData(const char* name)-cannot read data!", LoadLog{source, out});
    // A file that cannot be opened leaves the registries as they were; the reason is already in
    // the report and the log.
    if (!pfile)
        return;
    readProject(pfile.get(), vx::Director::shared().getWinSize(), source, &out);
}

void TalvorLoader::readProject(FILE* pfile, vx::Size window, const std::string& source, TalvorLoadReport* report)
{
    TalvorLoadReport local;
    TalvorLoadReport& out = report ? *report : local;
    out.opened = pfile != nullptr;
    if (!pfile)
        return;
    const LoadLog log{source, out};
    // Taken before the header, so that a stream that ends inside its header also counts as
    // incomplete.
    const unsigned long before = IOHelper::shortReads();
    const unsigned long badBefore = IOHelper::badTexts();
    out.recognised = readHeader(pfile, kProjectMagic, "TalvorLoader::readData(const char* name) - file format error!",
                                "TalvorLoader::readData(const char* name) - tools code error!", log);
    // The three sections lie back to back with no offsets, so each reader must consume its section
    // exactly for the next one to start in the right place.
    readAirframeModelList(pfile);
    readDanmakuList(pfile);
    readTraceGroups(pfile, window);
    checkComplete(pfile, before, badBefore, log);
}

TalvorLevel* TalvorLoader::loadLevel(const char* name, TalvorLoadReport* report)
{
    TalvorLoadReport local;
    TalvorLoadReport& out = report ? *report : local;
    out = {};
    const std::string source = name ? name : "";
    const std::string path = IOHelper::copyData2WriteablePath(name);
    const vx::FileUtils::ReadHandle pfile = openCopy(
        path, source.c_str(), "TalvorLoader::loadLevel(const char *name)-cannot read data!", LoadLog{source, out});
    // The result is never null: callers get a level with default fields and no objects, and must
    // look at the report to tell it from a real one.
    if (!pfile)
        return TalvorLevel::create();
    return readLevel(pfile.get(), source, &out);
}

TalvorLevel* TalvorLoader::readLevel(FILE* pfile, const std::string& source, TalvorLoadReport* report)
{
    TalvorLoadReport local;
    TalvorLoadReport& out = report ? *report : local;
    out.opened = pfile != nullptr;
    // Created before the stream is tested, so a null stream also yields an empty level.
    TalvorLevel* level = TalvorLevel::create();
    if (!pfile)
        return level;
    const LoadLog log{source, out};
    const unsigned long before = IOHelper::shortReads();
    const unsigned long badBefore = IOHelper::badTexts();
    out.recognised = readHeader(pfile, kLevelMagic, "TalvorLoader::loadLevel(const char *name) - file format error!",
                                "TalvorLoader::loadLevel(const char *name) - tools code error!", log);
    level->setName(IOHelper::readUTF8String(pfile));
    level->setBackgroundTextureName(IOHelper::readUTF8String(pfile));
    level->setWidth(IOHelper::readInt(pfile));
    level->setHeight(IOHelper::readInt(pfile));
    level->setBackgroundScrollSpeed(IOHelper::readInt(pfile));
    level->setCameraSpeed(IOHelper::readInt(pfile));
    const int count = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, count); ++i) {
        // Each object starts with its kind, which selects the reader for the fields behind it.
        const int type = IOHelper::readInt(pfile);
        if (type == kObjectAirframe) {
            int badType = 0;
            AirframeData* data = readAirframeData(this, pfile, badType);
            if (!data) {
                log.warn(source + ": enemy command type " + std::to_string(badType) + " at byte " +
                         std::to_string(std::ftell(pfile)) + " is unknown; the level stops after " +
                         std::to_string(level->getObjects().size()) + " objects");
                // This early return bypasses checkComplete, so the flag is set by hand; a reused
                // report might otherwise still say true.
                out.complete = false;
                return level;
            }
            level->getObjects().push_back(data);
        } else if (type == kObjectGroup) {
            level->getObjects().push_back(readGroupData(this, pfile));
        }
    }
    checkComplete(pfile, before, badBefore, log);
    return level;
}

// Appends to the registry without looking for names already there, so positions of models loaded
// earlier do not change, but reading the same project twice stores its models twice.
void TalvorLoader::readAirframeModelList(FILE* pfile)
{
    const int count = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, count); ++i) {
        AirframeModel* model = AirframeModel::create();
        model->setName(IOHelper::readUTF8String(pfile));
        model->setDesc(IOHelper::readUTF8String(pfile));
        model->setTextureName(IOHelper::readUTF8String(pfile));
        model->setTextureBaseAngle(IOHelper::readFloat(pfile));
        model->setTag(IOHelper::readInt(pfile));
        model->setTextureColor(colorFromInt(IOHelper::readInt(pfile)));
        readProperties(pfile, model->getProperty());
        // Shoot points and collision rectangles each have their own count directly before their
        // list, so the second count can only be read once the first list is done.
        const int shootPointCount = IOHelper::readCount(pfile);
        for (int p = 0; IOHelper::hasMore(pfile, p, shootPointCount); ++p) {
            ShootPoint* point = ShootPoint::create();
            point->setX(IOHelper::readInt(pfile));
            point->setY(IOHelper::readInt(pfile));
            model->getShootPoints().push_back(point);
        }
        const int rectCount = IOHelper::readCount(pfile);
        for (int r = 0; IOHelper::hasMore(pfile, r, rectCount); ++r) {
            CollideRect* rect = CollideRect::create();
            rect->setX(IOHelper::readInt(pfile));
            rect->setY(IOHelper::readInt(pfile));
            rect->setWidth(IOHelper::readInt(pfile));
            rect->setHeight(IOHelper::readInt(pfile));
            model->getCollideRects().push_back(rect);
        }
        // Registered only after all its fields are read, which keeps half-filled models out of the
        // registry.
        AirframeModel::Models.push_back(model);
        if (__debugInfo__)
            VX_LOG_DEBUG("airframe:name=%s,desc=%s,texture=%s,texture_angle=%f,tag=%d,sp count=%d.",
                         model->getName().c_str(), model->getDesc().c_str(), model->getTextureName().c_str(),
                         double(model->getTextureBaseAngle()), model->getTag(), int(model->getShootPoints().size()));
    }
}

void TalvorLoader::readDanmakuList(FILE* pfile)
{
    const int count = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, count); ++i) {
        Danmaku* danmaku = Danmaku::create();
        danmaku->setName(IOHelper::readUTF8String(pfile));
        readBulletList(pfile, danmaku);
        // Checked after the pattern's bullets and events have been consumed, so skipping it leaves
        // the stream at the next pattern and the remaining ones load normally.
        if (!bulletScriptsFit(*danmaku))
            continue;
        Danmaku::m_pDanmakus.push_back(danmaku);
    }
}

// Appends to the given pattern and does not register it. Several values, such as radius, speed and
// acceleration, are stored as integers and held as floats, so reading them with readFloat would
// misinterpret their bytes.
void TalvorLoader::readBulletList(FILE* pfile, Danmaku* danmaku)
{
    const int count = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, count); ++i) {
        BulletModel* m = BulletModel::create();
        m->setName(IOHelper::readUTF8String(pfile));
        m->setDesc(IOHelper::readUTF8String(pfile));
        m->setStartTime(IOHelper::readFloat(pfile));
        m->setKeepDuration(IOHelper::readFloat(pfile));
        m->setDontUse(IOHelper::readBool(pfile));
        const auto x = float(IOHelper::readInt(pfile));
        const auto y = float(IOHelper::readInt(pfile));
        m->setPosition({x, y});
        m->setEmitXType(IOHelper::readInt(pfile));
        m->setEmitYType(IOHelper::readInt(pfile));
        m->setEmitterDirection(IOHelper::readFloat(pfile));
        m->setEmitterDirectionType(IOHelper::readInt(pfile));
        m->setEmitterRange(IOHelper::readFloat(pfile));
        m->setEmitterInterval(IOHelper::readFloat(pfile));
        m->setEmitterRadius(float(IOHelper::readInt(pfile)));
        m->setEmitterStripCount(IOHelper::readInt(pfile));
        m->setBulletTextureName(IOHelper::readUTF8String(pfile));
        m->setBulletTextureBaseAngle(IOHelper::readFloat(pfile));
        m->setBulletLifeDuration(IOHelper::readFloat(pfile));
        m->setBulletSpeed(float(IOHelper::readInt(pfile)));
        m->setBulletFaceDirection(IOHelper::readFloat(pfile));
        m->setBulletFaceDirectionType(IOHelper::readInt(pfile));
        m->setBulletAcceleration(float(IOHelper::readInt(pfile)));
        m->setBulletAccelerationDirection(IOHelper::readFloat(pfile));
        m->setBulletAccelerationDirectionType(IOHelper::readInt(pfile));
        m->setBulletColor(colorFromInt(IOHelper::readInt(pfile)));
        m->setBulletOpacity(IOHelper::readInt(pfile));
        m->setBulletScale(IOHelper::readFloat(pfile));
        m->setBulletAngular(IOHelper::readFloat(pfile));
        m->setBulletAngularAcceleration(IOHelper::readFloat(pfile));
        // Seven flags in a row share one type, so the compiler would not notice a swap; their
        // order must stay that of the file.
        m->setBulletBlending(IOHelper::readBool(pfile));
        m->setBulletAppearEffect(IOHelper::readBool(pfile));
        m->setBulletDisappearEffect(IOHelper::readBool(pfile));
        m->setBulletTailing(IOHelper::readBool(pfile));
        m->setBulletExplodeMoney(IOHelper::readBool(pfile));
        m->setBulletFaceToSpeed(IOHelper::readBool(pfile));
        m->setBulletOutScreenToDie(IOHelper::readBool(pfile));
        // Emitter events precede bullet events. Both lists have the same layout, so exchanging
        // these calls would still read without an error but attach the events to the wrong side.
        readEmitterEventList(pfile, m->getEmitterEvents());
        readBulletEventList(pfile, m->getBulletEvents());
        danmaku->getBulletModels().push_back(m);
    }
}

void TalvorLoader::readEmitterEventList(FILE* pfile, std::vector<vx::RefPtr<EmitterEvent>>& events)
{
    // The method pointer leads back into the loader for each event's commands, which ends in
    // readCommandList and readValue.
    readEventList<EmitterEvent>(this, pfile, events, &TalvorLoader::readEmitterEventCommandList);
}

void TalvorLoader::readBulletEventList(FILE* pfile, std::vector<vx::RefPtr<BulletEvent>>& events)
{
    readEventList<BulletEvent>(this, pfile, events, &TalvorLoader::readBulletEventCommandList);
}

void TalvorLoader::readEmitterEventCommandList(FILE* pfile, std::vector<vx::RefPtr<EmitterEventCommand>>& commands)
{
    readCommandList<EmitterEventCommand>(this, pfile, commands);
}

void TalvorLoader::readBulletEventCommandList(FILE* pfile, std::vector<vx::RefPtr<BulletEventCommand>>& commands)
{
    readCommandList<BulletEventCommand>(this, pfile, commands);
}

void TalvorLoader::readTraceGroups(FILE* pfile) { readTraceGroups(pfile, vx::Director::shared().getWinSize()); }

void TalvorLoader::readTraceGroups(FILE* pfile, vx::Size window)
{
    const int count = IOHelper::readCount(pfile);
    // Must be stored before the loop, because editorToWindow divides by both moduli for every
    // trace point. They are static and stay set after the read, until the next project replaces
    // them.
    TraceGroup::setWidthModulus(IOHelper::readInt(pfile));
    TraceGroup::setHeightModulus(IOHelper::readInt(pfile));
    for (int i = 0; IOHelper::hasMore(pfile, i, count); ++i) {
        vx::RefPtr<TraceGroup> group = TraceGroup::create();
        group->setName(IOHelper::readUTF8String(pfile));
        const int traceCount = IOHelper::readCount(pfile);
        for (int t = 0; IOHelper::hasMore(pfile, t, traceCount); ++t) {
            Trace* trace = readTrace(pfile, window);
            // Keyed by name, so a second trace with the same name in a group replaces the first.
            group->getTraces()[trace->getName()] = trace;
        }
        // A group of an already registered name is replaced as a whole; its earlier traces are not
        // merged into the new one.
        TraceGroup::m_pGroups[group->getName()] = group;
    }
}

void TalvorLoader::readProperties(FILE* pfile, vx::PlistValue& dict)
{
    // Only a value of another kind is replaced; entries already in a dictionary stay unless a key
    // read below overwrites them.
    if (!dict.isDict())
        dict = vx::PlistValue::makeDict();
    const int count = IOHelper::readCount(pfile);
    for (int i = 0; IOHelper::hasMore(pfile, i, count); ++i) {
        // The key gets its own statement because the file stores it before the value. In a single
        // assignment the right side may be evaluated first, which would read the pair in reverse.
        std::string key = IOHelper::readUTF8String(pfile);
        dict.asDict()[std::move(key)] = vx::PlistValue::makeString(IOHelper::readUTF8String(pfile));
    }
}

void TalvorLoader::readValue(FILE* pfile, int& id, float& value)
{
    id = IOHelper::readInt(pfile);
    // Zeroed up front so the caller's variable is defined on both paths. An id of -1 followed by
    // 2.5 gives 2.5; an id of 3 followed by a string gives 0, with the string still read so that
    // the next field starts in the right place.
    value = 0.0f;
    if (id == kValueLiteral) {
        value = IOHelper::readFloat(pfile);
        return;
    }
    IOHelper::readUTF8String(pfile); // the value's name is not kept
}
