#pragma once
// One stage: builds the stage from a level, owns the layer tree every stage
// object lives in, climbs the camera, activates placed objects row by row,
// keeps battle lines, score, money, medals and lives, pauses and resumes, and
// ends with a GameResult. Exactly one stage is current at a time.
//
// Ownership: the stage retains its level and every object built from it (in
// all objects, by object index); rows, battle lines and the in-screen table
// refer to those objects.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "GameResult.hpp"
#include "IActivateProtocol.hpp"
#include "ObjectLayer.hpp"
#include "RunStats.hpp"
#include "SightAids.hpp"
#include "TalvorLevel.hpp"
#include "engine/base/RefPtr.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/sprites/SpriteBatchNode.hpp"

class Airframe;
class AirframeGroup;
class StageEvents;
class UIGaming;
class BiShaSkill;
class BaoHuZhaoSkill;
class Fighter;
class Guarder;
class Practice;

class StageScene : public vx::Layer {
public:
    static constexpr const char* kBulletPicture = "bullet/bullet.png";
    static constexpr unsigned kBulletBatchCapacity = 29;
    static constexpr int kBulletBatchTag = 1;
    static constexpr int kShieldZ = 100;
    static constexpr int kHudZ = 99999;
    static constexpr float kDefaultCameraSpeed = 50;
    // The practice hit map: half a point a pixel, a stage of 8000 points 4000 pixels tall.
    static constexpr float kHitMapScale = 0.5f;
    // A map taller than this (about 1250 screens, far beyond any stage) is a
    // damaged level: it is played as this tall, so its rows stay few.
    static constexpr float kMaxLevelHeight = TalvorLevel::kMaxPlayedHeight;
    static constexpr float kOpenFireDelay = 1.0f;
    static constexpr float kGameOverDelay = 1.0f;
    // A cleared stage holds its stage-clear moment this long before the result.
    static constexpr float kStageClearDelay = 3.0f;
    // The fighter flies above the shield's glow, so that the glow never hides it.
    static constexpr int kFighterZ = kShieldZ + 1;
    static constexpr int kMedalScoreCount = 3;
    static constexpr vx::Point kHeroStart{240, 200};
    static constexpr float kReviveY = -100;
    static constexpr vx::Point kGuarder1Offset{-64, -16};
    static constexpr vx::Point kGuarder2Offset{64, -16};

    // Builds the run-time object of a placement record (an enemy for an
    // AirframeData, a group for an AirframeGroupData); null skips it.
    using ObjectFactory = std::function<vx::Node*(vx::Ref* record)>;
    static void setObjectFactory(ObjectFactory factory);

    // Inline: every bullet asks it every frame.
    static StageScene* current() { return s_current; }
    static StageScene* create();
    static StageScene* createStage(TalvorLevel* level, const char* prefix);
    // Null when the stage's content is refused (ContentLifetime::stageRefusal):
    // refusal() then names why, in one line; empty after a stage was built.
    static StageScene* createStage(const char* stageName, const char* prefix);
    static const std::string& refusal() { return s_refusal; }

    void update(float dt) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual bool initWithData(TalvorLevel* level, const char* prefix);

    // ---- queries ----
    Fighter* getPlayer() const { return m_player.get(); }
    Guarder* getGuarder1() const { return m_guarder1.get(); }
    Guarder* getGuarder2() const { return m_guarder2.get(); }
    vx::Point getPlayerPosition() const;
    vx::Layer* getBulletLayer() const { return m_bulletLayer.get(); }
    const SightAids& getSightAids() const { return m_sightAids; }
    vx::SpriteBatchNode* getBulletBatch() const { return m_bulletBatch.get(); }
    ObjectLayer* getObjectLayer() const { return m_objectLayer.get(); }
    vx::Layer* getForegroundLayer() const { return m_foregroundLayer.get(); }
    vx::Layer* getBackgroundLayer() const { return m_backgroundLayer.get(); }
    vx::Layer* getGamingLayer() const { return m_gamingLayer.get(); }
    UIGaming* getUIGamingLayer() const { return m_hud.get(); }
    // The HUD as the runtime hears it; null without one.
    StageEvents* getStageEvents() const { return m_events; }
    const std::vector<vx::RefPtr<Airframe>>& getInScreenObjectTable() const { return m_inScreen; }
    int getScore() const { return m_score; }
    // The run so far; its time is the stage's.
    RunStats getRunStats() const
    {
        RunStats stats = m_runStats;
        stats.seconds = m_stageTime;
        return stats;
    }
    int getMoney() const { return m_money; }

    // ---- objects ----
    vx::Node* getObject(int index);
    void activeObject(int index);
    void activeObject(IActivateProtocol* object);
    void releaseObject(int index);
    void releaseObject(IActivateProtocol* object);
    bool isAllAirframeDied();

    // ---- play events ----
    void addScore(int points);
    void addMoney(int amount);
    void useSkill1(bool on);
    void useSkill2(bool on);
    void biShaFreeze(bool on);
    void gamePause();
    void gameResume();
    void openHeroFire();
    void ceaseHeroFire();
    void stopGuarder();
    void resetGuard();
    void heroDied();
    void bossDied(vx::Node* node);
    void stageClear();
    // Counted for the result screen.
    void noteEnemyDestroyed() { ++m_runStats.enemiesDestroyed; }
    void noteHitTaken() { ++m_runStats.hitsTaken; }
    void setGamingBtnPressedEnable(bool on);
    void onGameOver();
    void handleGameOver();

    // ---- building blocks ----
    void transPosition(vx::Node* node) const;
    void initObjectTables();
    void initAllObjects();
    void updateBattleLine(float dt);
    void updateTargetScore();
    void destroyStage();

    // ---- practice ----
    // The map heights of the battle lines, bottom-up, and of the boss (none: -1).
    std::vector<float> battleLineHeights() const;
    float bossHeight() const;
    // A point on screen as a point of the map (y up from the map's bottom).
    vx::Point toMapPosition(const vx::Point& screen) const;

    // ---- state, for the runner and tests ----
    float getStageTime() const { return m_stageTime; }
    float getCameraPosition() const { return m_cameraPosition; }
    float getCameraSpeed() const { return m_cameraSpeed; }
    int getCameraRow() const;
    size_t getRowCount() const { return m_rows.size(); }
    size_t getBattleLineCount() const { return m_battleLines.size(); }
    const std::vector<int>& getActivatedOrder() const { return m_activatedOrder; }
    const std::vector<int>& getReleasedOrder() const { return m_releasedOrder; }
    int getOwnedMedals() const { return m_ownedMedals; }
    int getEarnedMedals() const { return m_earnedMedals; }
    int getNextMedalScore() const { return m_nextMedalScore; }
    int getStageIndex() const { return m_stageIndex; }
    bool isGameOver() const { return m_gameOver; }
    bool isBombActive() const { return m_bombActive; }
    bool isShieldActive() const { return m_shieldActive; }
    TalvorLevel* getLevel() const { return m_level.get(); }
    size_t getObjectCount() const { return m_allObjects.size(); }
    // The forms of the boss being fought (empty outside a boss fight), the first fought first.
    const std::vector<vx::RefPtr<Airframe>>& getBossForms() const { return m_bossForms; }
    // True once nothing is left to fight and only the stage's end is to come.
    bool isSkyClear();
    // The node that pausing makes perform its exit: the bomb while it runs, else the gaming layer.
    vx::Node* getPauseTarget() const;
    BiShaSkill* getBombSkill() const { return m_bombSkill.get(); }
    BaoHuZhaoSkill* getShieldSkill() const { return m_shieldSkill.get(); }

    StageScene();

protected:
    ~StageScene() override;

private:
    static StageScene* s_current; // weak: the stage being built or played
    static std::string s_refusal; // why the last stage asked for by name was refused
    void initHero();
    // Puts the camera at the row of `height` and passes over what lies below it.
    void startPracticeAt(float height);
    // Keeps the run's bests and puts the record back.
    void endPractice();
    void writeHitMap(const Practice& practice) const;
    void addLayer(vx::RefPtr<vx::Layer>& slot, vx::Node* parent, int z = 0);
    int indexOfObject(const vx::Node* node) const;
    void activateRow(int row);
    // A group whose links are awake and that holds no camera leaves the layer.
    void releaseDoneGroup(AirframeGroup* group);
    void refreshInScreenTable();
    bool battleLineHolds(vx::Node* entry);
    void endRun(float delay);
    // A boss fight begins with `first`: its later forms are the placements
    // after it of the same model, up to the one flagged boss.
    void beginBossFight(Airframe* first);
    Airframe* strongestMember(const AirframeGroup& group) const;
    bool isFightingBoss(const Airframe* airframe) const;
    // Tells the HUD the fight's hit points, form and phase when they change.
    void updateBossFight();
    void noteSeen(const Airframe* airframe);
    // Alive, once on screen and now off it.
    bool isLeaving(const Airframe* airframe) const;

    vx::RefPtr<TalvorLevel> m_level;
    vx::RefPtr<vx::Layer> m_gamingLayer;
    vx::RefPtr<vx::Layer> m_scrollBackground;
    vx::RefPtr<vx::Layer> m_cloudLayer;
    SightAids m_sightAids;
    vx::RefPtr<vx::Layer> m_bulletLayer;
    vx::RefPtr<ObjectLayer> m_objectLayer;
    vx::RefPtr<vx::Layer> m_backgroundLayer;
    vx::RefPtr<vx::Layer> m_foregroundLayer;
    vx::RefPtr<vx::SpriteBatchNode> m_bulletBatch;
    // The fighter, guarders, skills, finger steering and HUD join the tree here.
    vx::RefPtr<Fighter> m_player;
    vx::RefPtr<Guarder> m_guarder1;
    vx::RefPtr<Guarder> m_guarder2;
    vx::RefPtr<BiShaSkill> m_bombSkill;
    vx::RefPtr<BaoHuZhaoSkill> m_shieldSkill;
    vx::RefPtr<UIGaming> m_hud;
    StageEvents* m_events = nullptr; // weak: m_hud, as the runtime talks to it

    std::vector<std::vector<vx::Node*>> m_rows;     // weak: m_allObjects owns
    std::vector<vx::RefPtr<vx::Node>> m_allObjects; // null where a placement was skipped
    vx::Size m_windowSize;
    vx::Size m_levelSize;
    float m_cameraPosition = 0;
    float m_cameraSpeed = kDefaultCameraSpeed;
    std::vector<vx::RefPtr<vx::Node>> m_battleLines;
    std::vector<vx::RefPtr<vx::Node>> m_leftBattleLines; // this frame's, kept to release them
    float m_stageTime = 0;
    std::vector<vx::RefPtr<Airframe>> m_inScreen;
    bool m_gameOver = false;
    RunStats m_runStats;
    int m_score = 0;
    int m_money = 0;
    int m_ownedMedals = 0;
    int m_earnedMedals = 0;
    int m_nextMedalScore = INT_MAX;
    int m_stageIndex = -1;
    int m_maxScore = 0;
    int m_bestScore = 0;
    int m_medalScores[kMedalScoreCount] = {};
    bool m_bombActive = false;
    bool m_shieldActive = false;
    std::vector<int> m_activatedOrder;
    std::vector<int> m_releasedOrder;

    std::vector<vx::RefPtr<Airframe>> m_bossForms;
    int m_bossShownHP = -1, m_bossShownForm = -1, m_bossShownPhase = -1;
    // Every object but the stage-over groups (null where skipped), and the
    // first of them that may still be activated: the sky is clear once all are.
    std::vector<IActivateProtocol*> m_toFight; // weak: m_allObjects owns
    size_t m_toFightCursor = 0;
    bool m_hasStageEnd = false;
    bool m_hasEnemies = false;
    // The enemies that have been on screen, sorted (weak: for their address only).
    std::vector<const Airframe*> m_seenEnemies;
};
