#pragma once
#include <string>

class TalvorLevel;
struct TalvorLoadReport;

// The content's one lifetime: the player record, the catalogues, the
// registries filled from the project file (enemy models, patterns, trace
// groups) and the picture caches are loaded here and purged here, by one
// call in one order. The game runtime adds its object pools (GameContent);
// the content tools use this alone.
class ContentLifetime {
public:
    static constexpr const char* kProjectFile = "stage/helo.pi";

    // What a purge takes, in this order whatever the order of the bits.
    enum Part : unsigned {
        kRecord = 1u << 0,     // the player record (dropped, not saved)
        kCatalogues = 1u << 1, // fighters, then stages
        kRegistries = 1u << 2, // patterns, trace groups, enemy models
        kPictures = 1u << 3,   // autoreleased objects drained, then sprite frames, particle files and textures
        kAll = kRecord | kCatalogues | kRegistries | kPictures,
    };

    // The catalogues, the record from its save file, and the project file
    // into the registries.
    static void load(const char* projectFile = kProjectFile);
    static void purge(unsigned parts = kAll);

    // The project file's problem when the last load() read it only partly or
    // not at all (one line naming the file); empty otherwise, and after a
    // purge of the registries. Every stage is refused while it stands: its
    // enemies would be skipped and the stage cleared with nothing fought.
    static const std::string& projectProblem();

    // Why the stage of the level `path` (read as `report` tells) must not be
    // played, in one line naming the file at fault; empty when it may. A
    // content file that loaded only partly refuses the stage when what it
    // lost matters: the level whole and playable to its end
    // (TalvorLevel::playProblem), the project file whole, the record's
    // fighter and guarder in the fighter catalogue, and the bullet pictures
    // of their weapons and of the level's patterns among the sprite frames.
    static std::string stageRefusal(const std::string& path, const TalvorLevel& level, const TalvorLoadReport& report);

    // Purges its parts on leaving (a tool's run, a test), with this purge or
    // the game's (GameContent::scope).
    class Scope {
    public:
        using Purge = void (*)(unsigned parts);
        explicit Scope(unsigned parts = kAll, Purge purge = &ContentLifetime::purge) : m_parts(parts), m_purge(purge) {}
        ~Scope() { m_purge(m_parts); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        unsigned m_parts;
        Purge m_purge;
    };
};
