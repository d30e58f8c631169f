#pragma once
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
