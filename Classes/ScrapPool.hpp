#pragma once
// The pool of debris pieces, and the burst of eight pieces every explosion
// makes. A piece is free while it has no parent.
//
// Ownership: one process-wide pool (shared() makes it on first use) owns every
// Scrap it made until purgeData() at shut-down.
#include "Scrap.hpp"
#include "engine/math/Types.hpp"
#include "extension/advance/SharedPool.hpp"

namespace vx {
class Node;
}

class ScrapPool : public SharedPool<ScrapPool> {
public:
    static constexpr int kBurstPieces = 8;
    static constexpr int kZ = -2;
    static constexpr float kFlight = 1000;
    static constexpr float kMinSpeed = 100;
    static constexpr float kSpeedSpread = 100;
    static constexpr float kFadeDelay = 1;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kShrinkTime = 1.5f;

    // shared() and exists(): SharedPool.
    // Stops every piece, takes those in play off the screen and destroys the pool.
    static void purgeData();

    Scrap* getScrap() { return static_cast<Scrap*>(get()); }
    void freeScrap(Scrap* scrap) { free(scrap); }
    // Eight pieces fly out of the point in random directions, in `parent` at z -2.
    void generateScraps(vx::Point point, vx::Node* parent);

    ScrapPool() = default;

protected:
    ~ScrapPool() override = default;
    vx::Ref* createNewObject(int index) override;
    bool isObjectFree(vx::Ref* object) override;
    int indexOfObject(vx::Ref* object) override;
};
