#pragma once
// The game's content: what ContentLifetime holds plus the object pools
// (debris, drops, bullets, explosions), which the runtime owns. One purge
// in the shut-down's order: record, catalogues, pools, registries, pictures.
#include "ContentLifetime.hpp"

class GameContent {
public:
    static constexpr unsigned kPools = 1u << 8;
    static constexpr unsigned kAll = ContentLifetime::kAll | kPools;

    static void purge(unsigned parts = kAll);

    // Purges its parts on leaving: a preview's run, a test.
    static ContentLifetime::Scope scope(unsigned parts = kAll) { return ContentLifetime::Scope(parts, &purge); }
};
