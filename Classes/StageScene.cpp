/*
 * Runs one stage from loaded level to result screen. Level records become nodes, are sorted into
 * rows one screen tall, and wait there until the camera climbs to their row. Each frame, update()
 * moves the camera or lets a battle line hold it, wakes the current row, and rebuilds the list of
 * enemies on screen. A node's y is a map height until activation rewrites it as a screen position,
 * so code that reads map heights has to run before the node wakes. Deaths, a clear sky and running
 * out of lives meet in endRun(), which schedules the result once. m_allObjects keeps level order,
 * because group links, boss forms and the activation logs refer to objects by index.
 */
#include "StageScene.hpp"

#include <algorithm>
#include <chrono>

#include "Airframe.hpp"
#include "AirframeGroup.hpp"
#include "AirframeModel.hpp"
#include "BaoHuZhaoSkill.hpp"
#include "BiShaSkill.hpp"
#include "BossBar.hpp"
#include "Bullet.hpp"
#include "BulletPool.hpp"
#include "CloudLayer.hpp"
#include "ContentLifetime.hpp"
#include "DropGoodsPool.hpp"
#include "ExplodePool.hpp"
#include "Fighter.hpp"
#include "FighterDatas.hpp"
#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "Guarder.hpp"
#include "PlayerDatas.hpp"
#include "Practice.hpp"
#include "PracticeBests.hpp"
#include "RecordStore.hpp"
#include "ScrollBackground.hpp"
#include "StageDatas.hpp"
#include "StageMap.hpp"
#include "TC_FollowFingerVector.hpp"
#include "TalvorLoader.hpp"
#include "UIGaming.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/scene/Action.hpp"
#include "engine/textures/TextureCache.hpp"

namespace {

// Reserved once so that rebuilding the in-screen table never allocates.
constexpr size_t kInScreenReserve = 256;
constexpr size_t kBattleLineReserve = 16;

// The factory sits in a function-local static, built on first use and returned by reference, so
// setObjectFactory() can replace it in place. A null result means the record is skipped;
// initAllObjects() still keeps its slot.
StageScene::ObjectFactory& objectFactory()
{
    static StageScene::ObjectFactory factory = [](vx::Ref* record) -> vx::Node* {
        if (auto* data = dynamic_cast<AirframeData*>(record)) {
            // A negative model id marks an enemy whose model was not found. Skipping it here with
            // a warning keeps the rest of the level playable.
            if (data->getModelID() < 0) {
                VX_LOG_WARN("StageScene: enemy '%s' has no model '%s'; skipped", data->getName().c_str(),
                            data->getModelName().c_str());
                return nullptr;
            }
            return Airframe::create(data);
        }
        if (auto* group = dynamic_cast<AirframeGroupData*>(record))
            return AirframeGroup::create(group);
        return nullptr;
    };
    return factory;
}

// The flag is text in the group's property table: absent or empty text and a value of zero all
// count as no, and another number marks the group as the final battle.
bool isFinalWar(const AirframeGroup& group)
{
    const std::string& text = group.getData()->getProperty().stringForKey("final_war");
    return !text.empty() && vx::textToInt(text) != 0;
}

} // namespace

// An empty factory restores the built-in one. That works because `standard` is copied on the first
// call, before the replacement below can overwrite it. The change affects stages initialised
// afterwards; objects already built stay as they are.
void StageScene::setObjectFactory(ObjectFactory factory)
{
    static const ObjectFactory standard = objectFactory();
    if (factory)
        objectFactory() = std::move(factory);
    else
        objectFactory() = standard;
}

StageScene* StageScene::s_current = nullptr;
std::string StageScene::s_refusal;

// The newest stage becomes the current one at construction, before its data is loaded.
StageScene::StageScene() { s_current = this; }

// A following stage can be constructed while this one is still alive, and it has then already put
// itself in s_current. The pointer is cleared only if it still names this stage, so the successor
// is not lost.
StageScene::~StageScene()
{
    destroyStage();
    if (s_current == this)
        s_current = nullptr;
}

StageScene* StageScene::create() { return vx::createAutoreleased<StageScene>(); }

// Builds from a level already in memory, without the content check that the name overload makes. A
// null prefix becomes an empty one, and a failed initialisation returns null.
StageScene* StageScene::createStage(TalvorLevel* level, const char* prefix)
{
    StageScene* stage = create();
    if (!stage || !stage->initWithData(level, prefix ? prefix : ""))
        return nullptr;
    return stage;
}

// Resolves the name through the catalogue, loads the file and has the content judged before a
// stage object exists. On null, s_refusal holds the reason; each call overwrites it, so an
// accepted level leaves it empty.
StageScene* StageScene::createStage(const char* stageName, const char* prefix)
{
    const std::string name = stageName ? stageName : "";
    const std::string path = StageDatas::shared()->getStageFilePath(name);
    TalvorLoader* loader = TalvorLoader::create();
    TalvorLoadReport report;
    TalvorLevel* level = loader && !path.empty() ? loader->loadLevel(path.c_str(), &report) : nullptr;
    // Damaged content would make a stage that never ends, or one cleared
    // with nothing to fight: it is refused, with the reason kept for the
    // screen that asked.
    s_refusal =
        !level ? "the stage catalogue has no level file for it" : ContentLifetime::stageRefusal(path, *level, report);
    if (!s_refusal.empty()) {
        VX_LOG_ERROR("StageScene: stage '%s' cannot be played: %s", name.c_str(), s_refusal.c_str());
        return nullptr;
    }
    return createStage(level, prefix);
}

// Does the setup that needs no level data. Both tables get their capacity here because they are
// refilled during play.
bool StageScene::init()
{
    if (!vx::Layer::init())
        return false;
    vx::seedRandomFromClock();
    scheduleUpdate();
    // The stage makes the bullet and explosion pools; they live until purged.
    BulletPool::shared();
    ExplodePool::shared();
    m_inScreen.reserve(kInScreenReserve);
    m_leftBattleLines.reserve(kBattleLineReserve);
    return true;
}

// The layer is held twice, by the member slot and by its parent, so the slot stays usable for the
// stage's whole life.
void StageScene::addLayer(vx::RefPtr<vx::Layer>& slot, vx::Node* parent, int z)
{
    slot = vx::Layer::create();
    parent->addChild(slot, z);
}

// Builds the stage in an order later steps depend on: the gaming layer before what hangs in it,
// the fighter before the steering and sight aids, the HUD before it is given counts, and the row
// tables before the objects. A null level fails at once; a missing background, skill or HUD is
// tolerated, which is why later code tests those members.
bool StageScene::initWithData(TalvorLevel* level, const char* prefix)
{
    if (!level)
        return false;
    m_level = level;
    m_levelSize = {static_cast<float>(level->getWidth()), static_cast<float>(level->getHeight())};
    m_windowSize = vx::Director::shared().getWinSize();
    m_cameraSpeed = static_cast<float>(level->getCameraSpeed());
    // The record's choice, looked up in the catalogue once.
    const int stageIndex = GameWorld::shared()->getCurrentStageIndex();

    addLayer(m_gamingLayer, this);

    std::string picture = level->getBackgroundTextureName();
    // The prefix is a folder: prefix "a" and picture "b.png" give "a/b.png". An empty prefix
    // leaves the level's own name unchanged.
    if (prefix && *prefix)
        picture = std::string(prefix) + "/" + picture;
    picture = ScrollBackground::choosePicture(picture, PlayerDatas::shared()->getStageChoice().level);
    ScrollBackground* background = ScrollBackground::createWithTexture(vx::TextureCache::shared().addImage(picture));
    if (background) {
        background->setScrollSpeed(static_cast<float>(level->getBackgroundScrollSpeed()));
        m_scrollBackground = background;
        m_gamingLayer->addChild(background);
    }
    if (CloudLayer* clouds = CloudLayer::create()) {
        m_cloudLayer = clouds;
        m_gamingLayer->addChild(clouds);
    }
    m_sightAids.addDim(GameWorld::currentOptions(), m_gamingLayer.get());
    addLayer(m_backgroundLayer, m_gamingLayer);
    m_objectLayer = ObjectLayer::create();
    m_gamingLayer->addChild(m_objectLayer);
    addLayer(m_bulletLayer, m_gamingLayer);
    if (vx::Texture2D* bullets = vx::TextureCache::shared().addImage(kBulletPicture))
        m_bulletBatch = vx::SpriteBatchNode::createWithTexture(bullets, kBulletBatchCapacity);
    // The batch exists only if the bullet picture loaded; without it the layer stays empty and the
    // stage goes on.
    if (m_bulletBatch)
        m_bulletLayer->addChild(m_bulletBatch, 0, kBulletBatchTag);

    initHero();
    m_sightAids.addHitBox(GameWorld::currentOptions(), m_gamingLayer.get());
    m_sightAids.follow(getPlayerPosition());
    addLayer(m_foregroundLayer, m_gamingLayer);
    m_shieldSkill = BaoHuZhaoSkill::create();
    if (m_shieldSkill)
        m_gamingLayer->addChild(m_shieldSkill, kShieldZ);
    // Above the gaming layer, so it runs on while it freezes play.
    m_bombSkill = BiShaSkill::create();
    if (m_bombSkill)
        addChild(m_bombSkill);
    // Steering takes the fighter as its target, so it has to be made after initHero().
    if (TC_FollowFingerVector* steering = TC_FollowFingerVector::create()) {
        steering->setControlTarget(m_player.get());
        m_gamingLayer->addChild(steering);
    }
    m_hud = UIGaming::create();
    m_events = m_hud.get();
    if (m_hud) {
        addChild(m_hud, kHudZ);
        PlayerDatas* items = PlayerDatas::shared();
        m_events->setMedalCount(items->getLevelMedalCount(stageIndex), true);
        m_events->setGoldNumber(0, true);
        m_events->setLifeNumber(items->getItemCount(PlayerDatas::kItemLife), true);
        m_events->setSkill1Count(items->getItemCount(PlayerDatas::kItemBomb), true);
        m_events->setSkill2Count(items->getItemCount(PlayerDatas::kItemShield), true);
        m_events->setBloodBar(items->getRemainHp());
        m_events->showCarriedDamage(items->getRemainHp());
    }
    // Every way into a stage (the menus, a retry, the next stage, --stage)
    // comes through here: the stage starts its chapter's music itself.
    vx::AudioEngine::shared().stopBackgroundMusic();
    GameSound::playBGM(GameSound::kMusicStage);

    // The rows must be sized first: initAllObjects() gives no row to a node that falls outside
    // m_rows, and such a node is not woken by the camera.
    initObjectTables();
    initAllObjects();
    // Section heights are read from the positions of the built objects, so this has to follow
    // initAllObjects() and come before the first frame wakes anything.
    if (const Practice* practice = Practice::current())
        startPracticeAt(Practice::startHeight(practice->getStart(), battleLineHeights(), bossHeight()));

    PlayerDatas* record = PlayerDatas::shared();
    m_stageIndex = stageIndex;
    if (const vx::PlistValue* stage = StageDatas::shared()->getStageData(m_stageIndex)) {
        m_maxScore = stage->intForKey("max-score");
        m_medalScores[0] = stage->intForKey("score-1");
        m_medalScores[1] = stage->intForKey("score-2");
        m_medalScores[2] = stage->intForKey("score-3");
    }
    // A run under full speed earns no medals: no score reaches one.
    m_runStats.speed = GameWorld::currentOptions().gameSpeed;
    if (m_runStats.isAssisted())
        std::fill(std::begin(m_medalScores), std::end(m_medalScores), INT_MAX);
    // Score and medals are taken as they stood before the run. The result screen receives these
    // old values, and the next medal is counted from them.
    m_bestScore = record->getLevelRecord(m_stageIndex);
    m_ownedMedals = record->getLevelMedalCount(m_stageIndex);
    m_earnedMedals = 0;
    // Needs the final thresholds, including the INT_MAX ones of an assisted run, and the owned
    // medals; earlier it would aim at a stale score.
    updateTargetScore();
    if (m_events)
        m_events->setMedalCount(m_ownedMedals, true);

    Bullet::setShowLayer(nullptr);
    // The fighter and guarders hold fire through the start tips; the delayed call below opens it
    // after kOpenFireDelay.
    ceaseHeroFire();
    if (m_events)
        m_events->showStageStartTips();
    runAction(vx::Sequence::create(
        {vx::DelayTime::create(kOpenFireDelay), vx::CallFunc::create([this] { openHeroFire(); })}));
    // The drop pool exists before the first enemy dies; its caught counters count this run.
    DropGoodsPool::shared()->resetCaughtCounters();
    return true;
}

// The fighter and its two guarders are built here from the record's choices.
void StageScene::initHero()
{
    // A null name from the catalogue is passed on as an empty string, so createWithName() gets a
    // real string in each case. The member may still end up null, and callers check it.
    const char* name = FighterDatas::getFighterName(PlayerDatas::shared()->getAirframeIndex());
    m_player = Fighter::createWithName(name ? name : "");
    if (m_player) {
        m_player->setPosition(kHeroStart);
        m_gamingLayer->addChild(m_player, kFighterZ);
    }
    const char* guarder = FighterDatas::getGuarderName(PlayerDatas::shared()->getWeaponIndex());
    m_guarder1 = Guarder::createWithName(guarder ? guarder : "");
    m_guarder2 = Guarder::createWithName(guarder ? guarder : "");
    const vx::Point offsets[] = {kGuarder1Offset, kGuarder2Offset};
    Guarder* guarders[] = {m_guarder1.get(), m_guarder2.get()};
    for (int i = 0; i < 2; ++i) {
        if (!guarders[i])
            continue;
        // Each guarder is told whom to follow and at what offset before it joins the layer, so it
        // has a target from its first frame there.
        guarders[i]->setFollowTarget(m_player.get(), offsets[i]);
        m_gamingLayer->addChild(guarders[i]);
    }
}

// Falls back to the start point when there is no fighter, so the sight aids have a position to
// follow in that case too.
vx::Point StageScene::getPlayerPosition() const { return m_player ? m_player->getPosition() : kHeroStart; }

void StageScene::onEnter() { vx::Layer::onEnter(); }

void StageScene::onExit()
{
    vx::Layer::onExit();
    // After shut-down has purged the pool, leaving must not make it again.
    if (BulletPool::exists())
        BulletPool::shared()->clear();
}

// ---- rows and objects ---------------------------------------------------------

void StageScene::transPosition(vx::Node* node) const { node->setPositionY(m_levelSize.height - node->getPositionY()); }

// Sizes m_rows with one row per screen height plus one, so a node exactly at the top edge still
// has a row. For a height of 8000 and a window of 800 that is 11 rows, and y = 8000 falls in row
// 10. The height is clamped first, which bounds the allocation for an absurd level; a window
// without height gives no rows.
void StageScene::initObjectTables()
{
    const float height = std::clamp(m_levelSize.height, 0.0f, kMaxLevelHeight);
    if (height != m_levelSize.height)
        VX_LOG_WARN("StageScene: level '%s' is %.0f points tall; played as %.0f", m_level->getName().c_str(),
                    double(m_levelSize.height), double(height));
    const size_t rows = m_windowSize.height > 0 ? static_cast<size_t>(height / m_windowSize.height + 1) : 0;
    m_rows.assign(rows, {});
}

// Turns each level record into a node and files it three ways: by level index in m_allObjects, by
// screen row in m_rows, and in m_toFight if the stage must see it activated before the sky can
// count as clear.
void StageScene::initAllObjects()
{
    size_t enemies = 0;
    for (const auto& record : m_level->getObjects()) {
        vx::Node* node = record ? objectFactory()(record.get()) : nullptr;
        // A skipped placement keeps its slot so that group links still
        // point at the right objects.
        m_allObjects.emplace_back(node);
        auto* group = dynamic_cast<AirframeGroup*>(node);
        const bool endsStage = group && group->isStageOver();
        // Once a stage-ending group is found the flag stays set. isSkyClear() needs it together
        // with m_hasEnemies.
        m_hasStageEnd = m_hasStageEnd || endsStage;
        if (dynamic_cast<Airframe*>(node)) {
            m_hasEnemies = true;
            ++enemies;
        }
        // Groups that end the stage are left out, or the early clear would wait for the very end
        // it is meant to bring forward. A skipped record or a node without the protocol goes in as
        // null, which isSkyClear() passes over.
        if (!endsStage)
            m_toFight.push_back(dynamic_cast<IActivateProtocol*>(node));
        if (!node)
            continue;
        transPosition(node);
        const float rowOf = node->getPositionY() / m_windowSize.height;
        // Written as a negated range so that a NaN, from a zero position over a zero window
        // height, is rejected too before the cast to an index.
        if (!(rowOf >= 0 && rowOf < static_cast<float>(m_rows.size())))
            continue; // outside the level: no row
        m_rows[static_cast<size_t>(rowOf)].push_back(node);
    }
    // One place per enemy of the level is enough, because noteSeen() stores an enemy at most once.
    m_seenEnemies.reserve(enemies);
}

// Linear search that gives the level index, or -1 for a node that is not one of the level's
// objects.
int StageScene::indexOfObject(const vx::Node* node) const
{
    for (size_t i = 0; i < m_allObjects.size(); ++i)
        if (m_allObjects[i].get() == node)
            return static_cast<int>(i);
    return -1;
}

// Looks an object up by its level index. An index out of range and the slot of a skipped record
// both give null and an error in the log, so callers still have to test the result.
vx::Node* StageScene::getObject(int index)
{
    vx::Node* node = index >= 0 && static_cast<size_t>(index) < m_allObjects.size()
                         ? m_allObjects[static_cast<size_t>(index)].get()
                         : nullptr;
    VX_ASSERT(node != nullptr, "obj isn't ccnode!");
    if (!node)
        VX_LOG_ERROR("StageScene: no object %d among the level's %zu", index, m_allObjects.size());
    return node;
}

// Wakes an object by level index, as group links name it. Unlike activateRow(), this path does not
// ask activateDecision() and does not add a group to the battle lines.
void StageScene::activeObject(int index)
{
    vx::Node* node = getObject(index);
    auto* object = dynamic_cast<IActivateProtocol*>(node);
    if (!object)
        return;
    activeObject(object);
    // A group woken by another group's link never holds the camera: its
    // work ends with its activation.
    if (auto* group = dynamic_cast<AirframeGroup*>(node))
        releaseDoneGroup(group);
}

void StageScene::releaseDoneGroup(AirframeGroup* group)
{
    // Released once, and only what is still in the layer (a group may link
    // to itself, or be woken again by a later link).
    if (group->isReleased() || group->getParent() != m_objectLayer.get())
        return;
    releaseObject(group);
}

// The common path for waking an object: place it on screen, add it to the object layer, start the
// boss music and bar if it calls for them, then activate it. Its y must still be a map height on
// entry.
void StageScene::activeObject(IActivateProtocol* object)
{
    if (!object)
        return;
    if (auto* node = dynamic_cast<vx::Node*>(object)) {
        // Converts map height to screen height. With the camera at 2400 and a window of 800, a
        // node at map height 2500 lands at 900, which is 100 points above the top edge, so it
        // enters from out of sight.
        node->setPositionY(node->getPositionY() - m_cameraPosition + m_windowSize.height);
        m_objectLayer->addChild(node);
        m_activatedOrder.push_back(indexOfObject(node));
    }
    // A final-war group brings the warning, the boss music and a bar for its strongest member. The
    // bar is set up before activate() runs at the end.
    if (auto* group = dynamic_cast<AirframeGroup*>(object); group && isFinalWar(*group)) {
        if (m_events)
            m_events->showDangerWarning(true);
        vx::AudioEngine::shared().stopBackgroundMusic();
        GameSound::playBGM(GameSound::kMusicBoss);
        if (Airframe* boss = strongestMember(*group))
            beginBossFight(boss);
    } else if (auto* airframe = dynamic_cast<Airframe*>(object);
               airframe && airframe->isBoss() && !isFightingBoss(airframe)) {
        beginBossFight(airframe); // a boss that came without a warning still gets its bar
    }
    object->activate();
}

void StageScene::releaseObject(int index)
{
    auto* object = dynamic_cast<IActivateProtocol*>(getObject(index));
    VX_ASSERT(object != nullptr, "node isn't iactivate object!");
    releaseObject(object);
}

// Closes the object before taking it out of the layer, and notes its level index in the release
// order. Removal is skipped when its parent is not the object layer, for instance when it was
// never added.
void StageScene::releaseObject(IActivateProtocol* object)
{
    if (!object)
        return;
    object->close();
    if (auto* node = dynamic_cast<vx::Node*>(object)) {
        m_releasedOrder.push_back(indexOfObject(node));
        if (node->getParent() == m_objectLayer.get())
            m_objectLayer->removeChild(node, true);
    }
}

// Looks only at enemies now in the object layer and asks for released, not merely dead, so a wreck
// still in its throes counts as present. An empty layer gives true.
bool StageScene::isAllAirframeDied()
{
    for (const Airframe* airframe : m_objectLayer->getEnemies())
        if (!airframe->isReleased())
            return false;
    return true;
}

// ---- practice -----------------------------------------------------------------

std::vector<float> StageScene::battleLineHeights() const
{
    std::vector<float> heights;
    for (const auto& object : m_allObjects) {
        const auto* group = dynamic_cast<const AirframeGroup*>(object.get());
        if (group && !group->isStageOver() && group->getData()->getKeepType() != -1)
            heights.push_back(group->getPositionY());
    }
    // Level order need not follow height, so the heights are sorted from the bottom of the map
    // upwards.
    std::sort(heights.begin(), heights.end());
    return heights;
}

// Finds the lowest final-war group or boss enemy by map height. It returns -1 when the level has
// neither; the same -1 marks "none found yet" inside the loop.
float StageScene::bossHeight() const
{
    float lowest = -1;
    for (const auto& object : m_allObjects) {
        const auto* group = dynamic_cast<const AirframeGroup*>(object.get());
        const auto* airframe = dynamic_cast<const Airframe*>(object.get());
        if (!(group && isFinalWar(*group)) && !(airframe && airframe->isBoss()))
            continue;
        const float y = object->getPositionY();
        if (lowest < 0 || y < lowest)
            lowest = y;
    }
    return lowest;
}

// Example with an 800-point window: a height of 2500 gives row 3, so the camera starts at 2400 and
// objects below 2400 are struck from m_toFight. A height inside the first row changes nothing, and
// the stage starts as usual.
void StageScene::startPracticeAt(float height)
{
    // The camera starts at the bottom of the section's row: everything in
    // earlier rows is passed over and counts as done for the stage's end.
    const int row = m_windowSize.height > 0 ? static_cast<int>(height / m_windowSize.height) : 0;
    const float from = static_cast<float>(row) * m_windowSize.height;
    if (from <= 0)
        return;
    m_cameraPosition = from;
    for (size_t i = 0; i < m_allObjects.size() && i < m_toFight.size(); ++i) {
        const vx::Node* node = dynamic_cast<const vx::Node*>(m_toFight[i]);
        // Nulling the entry is what counts it as done: these rows are behind the camera and will
        // not be activated by it, so isSkyClear() would otherwise wait for them.
        if (node && node->getPositionY() < from)
            m_toFight[i] = nullptr;
    }
}

// The inverse of the shift made on activation. With the camera at 2400 and an 800-point window,
// screen height 400 is map height 2000; with the camera at 0 the same point gives -400 and is
// clamped to 0.
vx::Point StageScene::toMapPosition(const vx::Point& screen) const
{
    // What the screen shows lies a screen below the camera; a hit before the
    // map's first screen (or past its top) is marked at its edge.
    const float y = screen.y + m_cameraPosition - m_windowSize.height;
    return {screen.x, std::clamp(y, 0.0f, std::max(0.0f, m_levelSize.height))};
}

// Draws the level with the practice hits marked and writes it to the path the practice asks for.
// Failure to draw or to write is logged and otherwise ignored, so it cannot keep the result screen
// from appearing. The logged time covers the drawing alone.
void StageScene::writeHitMap(const Practice& practice) const
{
    if (!m_level)
        return;
    const auto started = std::chrono::steady_clock::now();
    std::string why;
    const std::optional<StageMap::Picture> picture =
        StageMap::draw(*m_level, kHitMapScale, practice.hitPositions(), why);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const std::string& path = practice.getHitMapPath();
    if (!picture) {
        VX_LOG_WARN("StageScene: no hit map for %s: %s", practice.sectionKey().c_str(), why.c_str());
        return;
    }
    std::string error;
    if (!picture->write(path, &error)) {
        VX_LOG_WARN("StageScene: the hit map was not written to %s: %s", path.c_str(), error.c_str());
        return;
    }
    VX_LOG_INFO("StageScene: hit map of %s (%d hits) drawn in %.1f ms, written to %s", practice.sectionKey().c_str(),
                practice.getHitCount(), ms, path.c_str());
}

void StageScene::endPractice()
{
    Practice* practice = Practice::current();
    // The section key and hit count are copied, and the map is drawn, before Practice::finish()
    // ends the practice; the pointer is not used after that call.
    const std::string section = practice->sectionKey();
    const int hits = practice->getHitCount();
    if (!practice->getHitMapPath().empty())
        writeHitMap(*practice);
    Practice::finish(); // the record as it was before the run
    const std::string path = RecordStore::recordPath(PracticeBests::kRecordName);
    PracticeBests bests;
    // The file is written only if the old bests were loaded and the offer was taken, so a failed
    // load does not replace the stored bests with this one run.
    if (bests.load(path) && bests.offer(section, m_score, hits))
        bests.save(path);
}

// ---- the frame ----------------------------------------------------------------

int StageScene::getCameraRow() const
{
    return m_windowSize.height > 0 ? static_cast<int>(m_cameraPosition / m_windowSize.height) : 0;
}

// One frame of the stage. The battle line comes first, so the clear test and the row both use this
// frame's camera. After the game is over the camera and activation stop, but the boss bar and the
// on-screen table are still kept up to date.
void StageScene::update(float dt)
{
    // A bomb or a pause takes the gaming layer out of running, and this return then stops the
    // stage's time as well. m_stageTime therefore counts play only, and timed battle lines do not
    // run out during a freeze.
    if (!m_gamingLayer || !m_gamingLayer->isRunning())
        return;
    m_stageTime += dt;
    m_sightAids.follow(getPlayerPosition());
    updateBossFight();
    if (!m_gameOver) {
        updateBattleLine(dt);
        if (isSkyClear()) {
            stageClear();
        } else {
            const int row = getCameraRow();
            if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
                return;
            activateRow(row);
        }
    }
    refreshInScreenTable();
}

// Tells whether the stage may end early. It needs a stage end still to come, at least one enemy in
// the level, no battle line holding, a living fighter, every m_toFight entry activated or null,
// and the remaining enemies all leaving.
bool StageScene::isSkyClear()
{
    // A stage of enemies that has its end to come ends as its last enemy
    // goes, rather than after the empty sky up to its end.
    if (!m_hasStageEnd || !m_hasEnemies || !m_battleLines.empty())
        return false;
    if (m_player && m_player->isDead())
        return false;
    // The cursor is a member and only moves forward, so entries already passed are not looked at
    // again on later frames. It stops at the first object still asleep and resumes there next
    // time.
    for (; m_toFightCursor < m_toFight.size(); ++m_toFightCursor) {
        const IActivateProtocol* object = m_toFight[m_toFightCursor];
        if (object && !object->isActivated())
            return false;
    }
    // An enemy that has been on screen and is now off it is leaving (it is
    // released only far beyond the edge); one not seen yet is still coming.
    const auto& enemies = m_objectLayer->getEnemies();
    return std::all_of(enemies.begin(), enemies.end(), [this](const Airframe* a) { return isLeaving(a); });
}

// ---- the boss bar -------------------------------------------------------------

Airframe* StageScene::strongestMember(const AirframeGroup& group) const
{
    Airframe* strongest = nullptr;
    for (int index : group.getData()->getLinks()) {
        if (index < 0 || static_cast<size_t>(index) >= m_allObjects.size())
            continue;
        auto* airframe = dynamic_cast<Airframe*>(m_allObjects[static_cast<size_t>(index)].get());
        if (airframe && (!strongest || airframe->getFullHP() > strongest->getFullHP()))
            strongest = airframe;
    }
    return strongest;
}

bool StageScene::isFightingBoss(const Airframe* airframe) const
{
    return std::any_of(m_bossForms.begin(), m_bossForms.end(),
                       [airframe](const vx::RefPtr<Airframe>& form) { return form.get() == airframe; });
}

// Collects the forms of a boss, then shows the bar. Later placements with the same model as the
// first are taken as its next forms, up to the first one flagged boss or kMaxForms. If unflagged
// object 10 shares its model with 14 and with 17, and 17 is flagged, the bar has three forms.
void StageScene::beginBossFight(Airframe* first)
{
    m_bossForms.assign(1, vx::RefPtr<Airframe>(first));
    const int model = first->getData() ? first->getData()->getModelID() : -1;
    const int from = indexOfObject(first);
    // Starting at the end of the list skips the loop altogether: a first form that is itself the
    // flagged boss has no later ones, and an unknown object has no place to search from.
    for (size_t i = from < 0 || first->isBoss() ? m_allObjects.size() : static_cast<size_t>(from) + 1;
         i < m_allObjects.size() && m_bossForms.size() < static_cast<size_t>(BossBar::kMaxForms); ++i) {
        auto* later = dynamic_cast<Airframe*>(m_allObjects[i].get());
        if (!later || !later->getData() || later->getData()->getModelID() != model)
            continue;
        m_bossForms.emplace_back(later);
        if (later->isBoss())
            break;
    }
    // Without a form flagged boss after it, the fight is the first form alone.
    if (!m_bossForms.back()->isBoss())
        m_bossForms.resize(1);
    // Real HP, form and phase values are not negative, so -1 makes the next updateBossFight() see
    // a change and send the first progress.
    m_bossShownHP = m_bossShownForm = m_bossShownPhase = -1;
    if (!m_events)
        return;
    std::vector<BossBar::Form> forms;
    for (const auto& form : m_bossForms)
        forms.push_back({form->getFullHP(), form->getPhaseCount()});
    const AirframeModel* look = first->getModel();
    m_events->showBossBar(look ? look->getName() : first->getAirframeName(), forms);
}

// Sums the HP left over all living forms and finds the first of them, which is the one being
// fought. With the first form dead, the second at 1200 and the third untouched at 8000, it reports
// 9200 left and form index 1.
void StageScene::updateBossFight()
{
    if (m_bossForms.empty())
        return;
    int hpLeft = 0;
    int form = -1;
    int phase = 0;
    bool allReleased = true;
    for (size_t i = 0; i < m_bossForms.size(); ++i) {
        const Airframe& boss = *m_bossForms[i];
        allReleased = allReleased && boss.isReleased();
        if (boss.isDead() || boss.isReleased())
            continue;
        // Clamped so that a hit below zero in one form does not eat into the total of the others.
        hpLeft += std::clamp(boss.getHP(), 0, boss.getFullHP());
        if (form < 0) {
            form = static_cast<int>(i);
            phase = boss.getPhase();
        }
    }
    // The bar goes only when the last form is released, not when it dies, so it stays up through
    // the death throes.
    if (allReleased) {
        m_bossForms.clear();
        if (m_events)
            m_events->hideBossBar();
        return;
    }
    if (form < 0)
        form = static_cast<int>(m_bossForms.size()); // every form down: its throes
    // The HUD is called only when one of the three values has changed since it was last told.
    if (hpLeft == m_bossShownHP && form == m_bossShownForm && phase == m_bossShownPhase)
        return;
    m_bossShownHP = hpLeft;
    m_bossShownForm = form;
    m_bossShownPhase = phase;
    if (m_events)
        m_events->setBossProgress(hpLeft, form, phase);
}

// Runs each frame for the camera's row, so objects already activated are skipped and those whose
// activateDecision() says no are asked again next frame.
void StageScene::activateRow(int row)
{
    // Index loop: activating a group may end the stage, but rows never change.
    const std::vector<vx::Node*>& objects = m_rows[static_cast<size_t>(row)];
    for (size_t i = 0; i < objects.size(); ++i) {
        vx::Node* node = objects[i];
        auto* object = dynamic_cast<IActivateProtocol*>(node);
        if (!object || object->isActivated() || !object->activateDecision(static_cast<int>(m_cameraPosition)))
            continue;
        activeObject(object);
        if (auto* group = dynamic_cast<AirframeGroup*>(node)) {
            // battleLineHolds() measures a timed hold from this moment, on the stage's own clock.
            group->setActivateTime(m_stageTime);
            // Keep type -1 means the group does not hold the camera. Any other type puts it in
            // m_battleLines, and the camera stands still from the next frame.
            if (group->getData()->getKeepType() != -1)
                m_battleLines.emplace_back(group);
            else
                releaseDoneGroup(group); // its links are awake: nothing is left for it to do
        }
    }
}

// Rebuilds the table of living enemies inside the window, edges included, and notes each as seen.
// isLeaving() uses the same bounds; if they differed, an enemy at the edge could be judged
// differently by the two.
void StageScene::refreshInScreenTable()
{
    m_inScreen.clear();
    for (Airframe* airframe : m_objectLayer->getEnemies()) {
        if (airframe->isDead())
            continue;
        const vx::Point p = airframe->getPosition();
        if (p.x >= 0 && p.x <= m_windowSize.width && p.y >= 0 && p.y <= m_windowSize.height) {
            m_inScreen.emplace_back(airframe);
            noteSeen(airframe);
        }
    }
}

// Keeps the list sorted by address and free of duplicates, which the binary search in isLeaving()
// depends on. The addresses are compared and not followed.
void StageScene::noteSeen(const Airframe* airframe)
{
    const auto at = std::lower_bound(m_seenEnemies.begin(), m_seenEnemies.end(), airframe);
    if (at == m_seenEnemies.end() || *at != airframe)
        m_seenEnemies.insert(at, airframe); // within the room reserved for every enemy of the level
}

// True for a living enemy that has been on screen and is now outside it. One still on its way in
// is not in the seen list, so it keeps the stage going.
bool StageScene::isLeaving(const Airframe* airframe) const
{
    if (airframe->isDead())
        return false; // a boss's throes, or a wreck released next frame: not gone yet
    const vx::Point p = airframe->getPosition();
    const bool onScreen = p.x >= 0 && p.x <= m_windowSize.width && p.y >= 0 && p.y <= m_windowSize.height;
    return !onScreen && std::binary_search(m_seenEnemies.begin(), m_seenEnemies.end(), airframe);
}

// Decides whether a group still holds the camera. Type 0 holds for a time: activated at 12 with a
// duration of 5, it lets go once the stage time reaches 17. Type 1 waits for the group's own
// nodes, type 2 for all enemies in the layer, and another type holds on.
bool StageScene::battleLineHolds(vx::Node* entry)
{
    auto* group = dynamic_cast<AirframeGroup*>(entry);
    VX_ASSERT(group != nullptr, "not is group!");
    if (!group)
        return true; // left alone
    switch (group->getData()->getKeepType()) {
    case 0: return m_stageTime - group->getActivateTime() < group->getData()->getKeepDuration();
    case 1: return !group->isAllNodeDied();
    case 2: return !isAllAirframeDied();
    default: return true;
    }
}

// The camera moves only while the list is empty. On the frame the last group lets go it still
// stands, and it moves again on the next.
void StageScene::updateBattleLine(float dt)
{
    if (m_battleLines.empty()) {
        // Beyond every map's top (or below its bottom) nothing is left to
        // activate; the bound keeps the position a value an int can hold.
        m_cameraPosition = std::clamp(m_cameraPosition + dt * m_cameraSpeed, -kMaxLevelHeight, 2 * kMaxLevelHeight);
        return;
    }
    // A group whose line no longer holds has done its work: it leaves the
    // layer once it has left the list.
    m_leftBattleLines.clear();
    // Groups that let go are gathered first and released after the erase, so closing a group does
    // not run while remove_if is rearranging the list. The gathered references keep them alive in
    // between.
    m_battleLines.erase(std::remove_if(m_battleLines.begin(), m_battleLines.end(),
                                       [this](const vx::RefPtr<vx::Node>& g) {
                                           if (battleLineHolds(g.get()))
                                               return false;
                                           m_leftBattleLines.push_back(g);
                                           return true;
                                       }),
                        m_battleLines.end());
    for (const auto& left : m_leftBattleLines)
        if (auto* group = dynamic_cast<AirframeGroup*>(left.get()))
            releaseDoneGroup(group);
    m_leftBattleLines.clear();
}

// ---- score, money, medals -------------------------------------------------------

void StageScene::updateTargetScore()
{
    // The record keeps ratings in 0..3; an index outside the thresholds has no next medal.
    const int next = std::max(0, m_ownedMedals) + m_earnedMedals + 1;
    m_nextMedalScore = next <= kMedalScoreCount ? m_medalScores[next - 1] : INT_MAX;
}

// Reaching the target exactly is enough for the medal. The target is worked out again afterwards,
// as it depends on the medals just earned.
void StageScene::addScore(int points)
{
    m_score += points;
    if (m_events)
        m_events->setScoreNumber(m_score, false);
    if (m_score < m_nextMedalScore)
        return;
    m_earnedMedals += 1;
    if (m_events)
        m_events->setMedalCount(m_ownedMedals + m_earnedMedals, false);
    updateTargetScore();
}

void StageScene::addMoney(int amount)
{
    m_money += amount;
    if (m_events)
        m_events->setGoldNumber(m_money, false);
}

// ---- skills, pause, fire ------------------------------------------------------

void StageScene::useSkill1(bool on)
{
    m_bombActive = on;
    if (!on)
        return;
    if (m_bombSkill)
        m_bombSkill->start();
    ++m_runStats.bombsUsed;
    PlayerDatas* record = PlayerDatas::shared();
    record->setItemCount(PlayerDatas::kItemBomb, record->getItemCount(PlayerDatas::kItemBomb) - 1, true);
    if (m_events)
        m_events->setSkill1Count(record->getItemCount(PlayerDatas::kItemBomb), true);
    GameSound::playEffect(GameSound::kEffectBomb);
}

// Works like the bomb, with one difference: switching off also plays the shield's end sound.
void StageScene::useSkill2(bool on)
{
    m_shieldActive = on;
    if (!on) {
        GameSound::playEffect(GameSound::kEffectShieldEnd);
        return;
    }
    if (m_shieldSkill)
        m_shieldSkill->start();
    PlayerDatas* record = PlayerDatas::shared();
    record->setItemCount(PlayerDatas::kItemShield, record->getItemCount(PlayerDatas::kItemShield) - 1, true);
    if (m_events)
        m_events->setSkill2Count(record->getItemCount(PlayerDatas::kItemShield), true);
    GameSound::playEffect(GameSound::kEffectShieldStart);
}

// Stops or restarts everything under the gaming layer without removing it, by leaving and entering
// it directly. The calls have to come in pairs, as there is no running check here.
void StageScene::biShaFreeze(bool on)
{
    if (on)
        m_gamingLayer->onExit();
    else
        m_gamingLayer->onEnter();
    if (m_events)
        m_events->freezeCDT(on);
}

// While a bomb runs, the gaming layer is already frozen, so a pause has to stop the bomb itself.
// Resuming the gaming layer instead would set the enemies moving beneath the bomb.
vx::Node* StageScene::getPauseTarget() const
{
    return m_bombActive && m_bombSkill ? m_bombSkill.get() : m_gamingLayer.get();
}

// The isRunning() test makes a second pause harmless: the target is not made to leave twice.
// gameResume() has the matching test and asks for the target again, so the bomb flag should not
// change during a pause.
void StageScene::gamePause()
{
    if (vx::Node* target = getPauseTarget(); target && target->isRunning())
        target->onExit();
    if (m_events)
        m_events->freezeCDT(true);
}

void StageScene::gameResume()
{
    if (vx::Node* target = getPauseTarget(); target && !target->isRunning())
        target->onEnter();
    if (m_events)
        m_events->freezeCDT(false);
}

void StageScene::openHeroFire()
{
    if (m_player)
        m_player->openFire();
    for (Guarder* guarder : {m_guarder1.get(), m_guarder2.get()})
        if (guarder)
            guarder->setAttack(true);
}

void StageScene::ceaseHeroFire()
{
    if (m_player)
        m_player->ceasefire();
    for (Guarder* guarder : {m_guarder1.get(), m_guarder2.get()})
        if (guarder)
            guarder->setAttack(false);
}

void StageScene::stopGuarder()
{
    for (Guarder* guarder : {m_guarder1.get(), m_guarder2.get()})
        if (guarder)
            guarder->setVisible(false);
}

// Shows the guarders again and places them anew. heroDied() calls it after moving the fighter, so
// they line up with the revival point and not with where it died.
void StageScene::resetGuard()
{
    for (Guarder* guarder : {m_guarder1.get(), m_guarder2.get()}) {
        if (!guarder)
            continue;
        guarder->setVisible(true);
        guarder->refreshPosition();
    }
}

void StageScene::setGamingBtnPressedEnable(bool on)
{
    if (vx::ui::Button* pause = m_hud ? m_hud->getPauseButton() : nullptr)
        pause->setTouchEnabled(on);
}

// ---- the end ------------------------------------------------------------------

void StageScene::heroDied()
{
    PlayerDatas* record = PlayerDatas::shared();
    const int lives = record->getItemCount(PlayerDatas::kItemLife);
    if (lives > 0) {
        record->setItemCount(PlayerDatas::kItemLife, lives - 1, true);
        if (m_player) {
            m_player->setPosition(m_windowSize.width * 0.5f, kReviveY);
            m_player->revive();
        }
        resetGuard();
        if (m_events)
            m_events->setLifeNumber(lives - 1, true);
        return;
    }
    record->setGamePass(false);
    onGameOver();
}

// Stops the fire and the music and shows the clear tips, but does not end the run; that is left to
// stageClear().
void StageScene::bossDied(vx::Node*)
{
    ceaseHeroFire();
    vx::AudioEngine::shared().stopBackgroundMusic();
    if (m_events)
        m_events->showStageClearTips();
    GameSound::playEffect(GameSound::kEffectWin);
}

void StageScene::stageClear()
{
    // handleGameOver() reads this flag after the delay to choose between levelPassed() and
    // levelFailed().
    PlayerDatas::shared()->setGamePass(true);
    if (m_gameOver)
        return;
    ceaseHeroFire();
    // The result comes on the stage's own clock: a pause now would not hold it.
    setGamingBtnPressedEnable(false);
    if (m_events)
        m_events->showStageClearTips();
    endRun(kStageClearDelay);
}

void StageScene::onGameOver() { endRun(kGameOverDelay); }

// The one place that ends a run. The flag lets the first caller through and turns later ones away,
// so one result screen is made. The delay runs on the stage, not on the gaming layer, so a frozen
// gaming layer does not hold it.
void StageScene::endRun(float delay)
{
    if (m_gameOver)
        return;
    m_gameOver = true;
    runAction(vx::Sequence::create({vx::DelayTime::create(delay), vx::CallFunc::create([this] { handleGameOver(); })}));
}

// Gathers the result from the run and the values kept since the start, stores it, and replaces the
// scene with the result screen.
void StageScene::handleGameOver()
{
    GameResult result;
    result.bestScore = m_bestScore;
    result.score = m_score;
    result.maxScore = m_maxScore;
    result.money = m_money;
    // Integer division drops the remainder: a score of 1003 awards 250. Together with 50 collected
    // in play, 300 goes to the record below.
    result.awardMoney = m_score / 4;
    result.spare = 0;
    result.medalCount = m_ownedMedals;
    result.medalScore1 = m_medalScores[0];
    result.medalScore2 = m_medalScores[1];
    result.medalScore3 = m_medalScores[2];

    // A practice run leaves before the player's record is touched: it stores no score, money or
    // medals there and updates only the practice bests.
    if (Practice::current()) {
        endPractice();
        GameWorld* world = GameWorld::shared();
        world->replaceToScene(world->makeScene(world->createGameResult(result, getRunStats())));
        return;
    }
    PlayerDatas* record = PlayerDatas::shared();
    // A lost run keeps its score and medals but passes and unlocks nothing.
    const bool medals = !m_runStats.isAssisted();
    if (record->getGamePass())
        record->levelPassed(m_stageIndex, m_score, medals);
    else
        record->levelFailed(m_stageIndex, m_score, medals);
    record->setMoneyCount(m_money + result.awardMoney, false);
    record->setMedalCount(m_earnedMedals, false);
    GameWorld* world = GameWorld::shared();
    world->replaceToScene(world->makeScene(world->createGameResult(result, getRunStats())));
}

// Takes the level's objects apart in stages: every enemy is destroyed, then every node cleaned up,
// and only then are the lists emptied, so the objects still exist while others are being shut
// down. An empty object list makes it return at once, so a second call does nothing.
void StageScene::destroyStage()
{
    if (m_allObjects.empty())
        return;
    for (auto& object : m_allObjects)
        if (auto* airframe = dynamic_cast<Airframe*>(object.get()))
            airframe->destroy();
    for (auto& object : m_allObjects)
        if (object)
            object->cleanup();
    VX_LOG_DEBUG("destroy current stage!");
    m_bossForms.clear();
    // m_toFight, m_seenEnemies and m_rows hold plain pointers to objects that m_allObjects keeps,
    // so all of them are emptied together and none is left pointing at a freed node.
    m_toFight.clear();
    m_seenEnemies.clear();
    m_allObjects.clear();
    m_rows.clear();
    m_battleLines.clear();
    m_inScreen.clear();
    m_level = nullptr;
}
