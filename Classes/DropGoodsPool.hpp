#pragma once
// The pool of drop stars, and the scatter an enemy's death makes. A star is
// free when it has no parent. The pool also counts what caught stars brought
// in since the stage started, for the runner's reports.
//
// Ownership: one process-wide pool (shared() makes it on first use) owns every
// star it made until purgeData() at shut-down.
#include "DropGoods.hpp"
#include "engine/math/Types.hpp"
#include "extension/advance/SharedPool.hpp"

class DropGoodsPool : public SharedPool<DropGoodsPool> {
public:
    static constexpr float kScatterRadius = 32;
    static constexpr const char* kBlueFrame = "starblue4.png";
    static constexpr const char* kYellowFrame = "staryellow4.png";

    // shared() and exists(): SharedPool.
    // Stops every star, takes the stars in play off the screen and destroys the pool.
    static void purgeData();
    // Scatters `count` stars of one type within 32 units of `point`, in the
    // stage's foreground layer; nothing without a stage.
    static void dropGoods(vx::Point point, int type, int count);

    DropGoods* getDropGoods();
    void freeDropGoods(DropGoods* star);

    // What caught stars brought in since the last reset (the stage's start).
    void addCaught(int score, int money);
    void resetCaughtCounters();
    int getCaughtScore() const { return m_caughtScore; }
    int getCaughtMoney() const { return m_caughtMoney; }
    // Stars in play: those with a parent.
    int getStarsOnScreen() const;

    DropGoodsPool() = default;

protected:
    ~DropGoodsPool() override = default;
    vx::Ref* createNewObject(int index) override;
    bool isObjectFree(vx::Ref* object) override;
    int indexOfObject(vx::Ref* object) override;

private:
    int m_caughtScore = 0;
    int m_caughtMoney = 0;
};
