#pragma once
// Reads the level editor's binary files: the project file (enemy types,
// bullet patterns, motion paths) into the three registries
// (AirframeModel::Models, Danmaku::m_pDanmakus, TraceGroup::m_pGroups), and
// level files into a new TalvorLevel.
//
// Stateless: make one with create() and use it at once. Bad data never stops
// a read with a failure: past the end values read as 0 and "", counts and
// string lengths larger than the bytes left read as 0 and "", so a damaged
// file yields fewer records. An unknown enemy command type ends a level load
// with the objects read so far. The stream forms (readProject, readLevel)
// read from any FILE*, e.g. IOHelper::openMemory.
#include <cstdio>
#include <string>
#include <vector>

#include "AirframeEventCommand.hpp"
#include "BulletEvent.hpp"
#include "Danmaku.hpp"
#include "EmitterEvent.hpp"
#include "TalvorLevel.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/math/Types.hpp"
#include "engine/plist/PropertyList.hpp"

// Switches on record-by-record logging in the loaders; nothing sets it.
extern bool __debugInfo__;

// What a load found, for callers that must tell a good file from a bad one.
// Every problem is also logged with the file's name.
struct TalvorLoadReport {
    bool opened = false;     // the file could be read at all
    bool recognised = false; // its magic and tools code are the expected ones
    bool complete = false;   // nothing ran past the data or was cut short
    std::string problem;     // the first problem, one line naming the file; empty when none
    // Names that were not UTF-8 (read with U+FFFD in place of the bad bytes;
    // the file still plays): one line naming the file, empty when none.
    std::string textProblem;
    bool usable() const { return opened && recognised; }
};

class TalvorLoader : public vx::Ref {
public:
    static constexpr const char* kProjectMagic = "talvoreditor_project";
    static constexpr const char* kLevelMagic = "talvoreditor_scene";
    static constexpr int kToolsCode = 1;
    static constexpr int kObjectAirframe = 0;
    static constexpr int kObjectGroup = 1;
    static constexpr int kValueLiteral = -1;

    static TalvorLoader* create();
    virtual bool init();

    // Copies the packaged project file to the writable directory and reads it
    // into the registries (appending models and patterns, replacing groups).
    void readData(const char* name, TalvorLoadReport* report = nullptr);
    // Copies the packaged level file and reads it; an empty level when the
    // file cannot be opened. The result is autoreleased.
    TalvorLevel* loadLevel(const char* name, TalvorLoadReport* report = nullptr);

    // The same reads on an open stream; trace points are converted for
    // `window`. `source` names the stream in the log.
    void readProject(FILE* pfile, vx::Size window, const std::string& source = "project stream",
                     TalvorLoadReport* report = nullptr);
    TalvorLevel* readLevel(FILE* pfile, const std::string& source = "level stream", TalvorLoadReport* report = nullptr);

    void readAirframeModelList(FILE* pfile);
    void readDanmakuList(FILE* pfile);
    void readBulletList(FILE* pfile, Danmaku* danmaku);
    void readEmitterEventList(FILE* pfile, std::vector<vx::RefPtr<EmitterEvent>>& events);
    void readBulletEventList(FILE* pfile, std::vector<vx::RefPtr<BulletEvent>>& events);
    void readEmitterEventCommandList(FILE* pfile, std::vector<vx::RefPtr<EmitterEventCommand>>& commands);
    void readBulletEventCommandList(FILE* pfile, std::vector<vx::RefPtr<BulletEventCommand>>& commands);
    // Uses the director's window size.
    void readTraceGroups(FILE* pfile);
    void readTraceGroups(FILE* pfile, vx::Size window);
    // count, then count key/value string pairs into the dictionary `dict`
    // (made a dictionary if it is not one); a repeated key keeps the last.
    void readProperties(FILE* pfile, vx::PlistValue& dict);
    // id; a float when id is -1, else a dropped string and value 0.
    void readValue(FILE* pfile, int& id, float& value);

    TalvorLoader() = default;

protected:
    ~TalvorLoader() override = default;
};
