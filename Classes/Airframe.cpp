/*
 * Builds an enemy from its placement and model, flies it, lets it shoot and be hit, and plays out
 * its death. After activation, excuteTraceNode starts a path leg together with a timed action that
 * calls onTraceNodeOver, which starts the next leg or ends the path; excuteAILogic then takes
 * over. Path stops and AI loops choose a pattern name, and onTraceShoot looks it up and deals its
 * bullet models out to the emitters. Damage lowers m_HP until onDie sets m_dead, after which
 * update() runs the death steps instead of the margin check. Placement data must be set through
 * initWithData before activation, since later steps read m_data unchecked.
 */
#include "Airframe.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Bullet.hpp"
#include "BulletEmitter.hpp"
#include "Danmaku.hpp"
#include "DropGoodsPool.hpp"
#include "Explode.hpp"
#include "GameSound.hpp"
#include "RemoveSelfAndClean.hpp"
#include "StageScene.hpp"
#include "TraceGroup.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/director/Director.hpp"
#include "engine/sprites/SpriteFrame.hpp"

namespace {

// Stars an enemy drops, times two: its model's, unless its placement says otherwise.
constexpr const char* kAddScoreKey = "add_score";
constexpr const char* kDropMoneyKey = "drop_money";

constexpr float kFullTurn = 360;

struct AIEntry {
    const char* name;
    int code;
};

// The AI table: hover (0..7), swing (8..15), leave the screen (16..19).
constexpr AIEntry kAITable[] = {
    {"Static", 0},
    {"Static_Attack5", 1},
    {"Static_Attack3", 2},
    {"Static_Attack1", 3},
    {"Static_FaceToTarget", 4},
    {"Static_FaceToTarget_Attack5", 5},
    {"Static_FaceToTarget_Attack3", 6},
    {"Static_FaceToTarget_Attack1", 7},
    {"Swing", 8},
    {"Swing_Attack5", 9},
    {"Swing_Attack3", 10},
    {"Swing_Attack1", 11},
    {"Swing_FaceToTarget", 12},
    {"Swing_FaceToTarget_Attack5", 13},
    {"Swing_FaceToTarget_Attack3", 14},
    {"Swing_FaceToTarget_Attack1", 15},
    {"Upwards_Out", 16},
    {"Downwards_OutScene", 17},
    {"Leftwards_OutScene", 18},
    {"Rightwards_OutScene", 19},
};

// Shot interval of each attack variant within a block of four codes:
// none, 5 s, 3 s, 1 s. "Swing_Attack5" fires every second like "Swing_Attack1".
constexpr float kAttackIntervals[] = {0, 5, 3, 1};
constexpr int kSwingAttack5 = 9;
constexpr float kSwingAttack5Interval = 1;

// Scale change of each trace node scale type.
float scaleChange(int scaleType)
{
    switch (scaleType) {
    case 1: return -1.0f;
    case 2: return -0.5f;
    case 3: return 1.0f;
    case 4: return 0.5f;
    default: return 0;
    }
}

// Seconds to wait at a node after its leg.
float nodeWait(const TraceNode& node)
{
    // Type 0 takes the node's own delay and an unlisted type waits not at all. The wait is added
    // to the leg time, so type 2 after a 2 s leg starts the next node at 5 s.
    switch (node.getDelayType()) {
    case 0: return node.getSpecialDelay();
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    default: return 0;
    }
}

vx::ActionInterval* eased(vx::ActionInterval* move, bool smoothStart, bool smoothEnd)
{
    // With neither flag the move itself is returned, so the caller can tag and run the result the
    // same way in all four cases.
    if (smoothStart && smoothEnd)
        return vx::EaseSineInOut::create(move);
    if (smoothStart)
        return vx::EaseSineIn::create(move);
    if (smoothEnd)
        return vx::EaseSineOut::create(move);
    return move;
}

float length(vx::Point d) { return std::sqrt(d.x * d.x + d.y * d.y); }

float signedUniform() { return static_cast<float>(2 * vx::random01() - 1); }

} // namespace

Airframe* Airframe::create(AirframeData* data) { return vx::createAutoreleased<Airframe>(data); }

// Defined here because the header only forward-declares BulletEmitter, while destroying m_emitters
// needs its full type.
Airframe::~Airframe() = default;

bool Airframe::init()
{
    if (!vx::Sprite::init())
        return false;
    // update() does the margin check, the lock cooldown and the death steps, so it has to be
    // scheduled for the enemy to be released at all.
    scheduleUpdate();
    return true;
}

void Airframe::onEnter() { vx::Sprite::onEnter(); }

int Airframe::aiCodeOfName(const std::string& name)
{
    for (const AIEntry& entry : kAITable)
        if (name == entry.name)
            return entry.code;
    // An unknown name is not an error: excuteAILogic sends such an enemy down and off the screen.
    return kAIUnknown;
}

bool Airframe::aiShoots(int code)
{
    // Codes come in blocks of four whose first entry does not shoot: 6 % 4 = 2 shoots, 12 % 4 = 0
    // does not. The range check keeps out the exits, where 17 % 4 = 1 would otherwise count as
    // shooting.
    const bool behaves = code >= kAIStatic && code < kAIUpwardsOut;
    return behaves && code % 4 != 0;
}

Trace* Airframe::findTrace(const std::string& group, const std::string& trace)
{
    // The pointer returned is borrowed from the registry; excuteTrace puts it in m_currentTrace to
    // keep the path alive while it is flown.
    const auto& groups = TraceGroup::getGroups();
    const auto g = groups.find(group);
    if (g == groups.end() || !g->second)
        return nullptr;
    const auto& traces = g->second->getTraces();
    const auto t = traces.find(trace);
    return t != traces.end() ? t->second.get() : nullptr;
}

int Airframe::countPhases(const AirframeData& data)
{
    // Must agree with the places that raise m_phase, excuteTraceNode and startShooting. A path
    // with two attack stops followed by "Swing_Attack3" and a bullet name gives 3 phases.
    int phases = 0;
    if (const Trace* trace = findTrace(data.getTraceGroupName(), data.getTraceName()))
        for (const auto& node : trace->getChildren())
            if (const auto* stop = dynamic_cast<const TraceNode*>(node.get()); stop && stop->getAttackMark())
                ++phases;
    if (aiShoots(aiCodeOfName(data.getAiName())) && !data.getBulletName().empty())
        ++phases;
    // At least one phase, because getPhase clamps to 0..m_phaseCount - 1 and that range must not
    // be empty.
    return std::max(1, phases);
}

float Airframe::textureBaseAngle() const { return m_model ? m_model->getTextureBaseAngle() : 0; }

// ---- building --------------------------------------------------------------------

bool Airframe::initWithData(AirframeData* data)
{
    if (!data)
        return false;
    m_data = data;
    m_name = data->getName();
    setName(m_name);
    setTag(data->getTag());
    setPosition(data->getPosition());
    m_speed = data->getSpeed();
    m_HP = data->getHP();
    const int id = data->getModelID();
    // A placement without a model still flies: no picture, guns or hit rectangles.
    if (id >= 0 && id < static_cast<int>(AirframeModel::Models.size()))
        m_model = AirframeModel::Models[static_cast<size_t>(id)];
    if (m_model) {
        const vx::PlistValue& property = m_model->getProperty();
        m_dieEffect = property.intForKey("die_effect");
        m_addScore = property.intForKey(kAddScoreKey);
        m_dropMoney = property.intForKey(kDropMoneyKey);
    }
    // A placement may carry more stars than its model (a harder stage pays more).
    const vx::PlistValue& own = data->getProperty();
    // The key is looked up before the field is overwritten, so a placement that states 0 removes
    // the model's stars, while one without the key keeps them.
    for (auto [key, field] : {std::pair{kAddScoreKey, &m_addScore}, std::pair{kDropMoneyKey, &m_dropMoney}})
        if (own.find(key))
            *field = own.intForKey(key);
    m_boss = data->getProperty().intForKey("boss") > 0;
    m_phaseCount = countPhases(*data);
    // A model without a picture (a preview's stand-in) shows none, quietly.
    if (m_model && !m_model->getTextureName().empty())
        if (vx::SpriteFrame* frame = vx::SpriteFrameCache::shared().spriteFrameByName(m_model->getTextureName()))
            setDisplayFrame(frame);

    // Read after the display frame is set, because guns and hit rectangles are placed from the
    // centre of the picture.
    const vx::Size size = getContentSize();
    if (m_model) {
        m_emitters.reserve(m_model->getShootPoints().size());
        for (const auto& point : m_model->getShootPoints()) {
            // Emitters are created in the order of the model's shoot points, and shoot() pairs
            // them by index with the pattern's bullet models. Model offsets count y downwards: on
            // a 100 x 80 picture the point (10, 20) lands at (50 + 10, 40 - 20) = (60, 20).
            BulletEmitter* emitter = BulletEmitter::create();
            emitter->setPosition({size.width / 2 + static_cast<float>(point->getX()),
                                  size.height / 2 - static_cast<float>(point->getY())});
            m_emitters.emplace_back(emitter);
            addChild(emitter);
        }
        m_hitRects.reserve(m_model->getCollideRects().size());
        for (const auto& rect : m_model->getCollideRects()) {
            vx::LayerColor* box = vx::LayerColor::create({255, 255, 255, 255}, static_cast<float>(rect->getWidth()),
                                                         static_cast<float>(rect->getHeight()));
            box->ignoreAnchorPointForPosition(false);
            // The top-left anchor makes the model's x and y name the top-left corner. On a 100 x
            // 80 picture a 40 x 30 rectangle at (-20, -10) is placed at (30, 50) and covers x
            // 30..70 and y 20..50.
            box->setAnchorPoint({0, 1});
            box->setPosition({size.width / 2 + static_cast<float>(rect->getX()),
                              size.height / 2 - static_cast<float>(rect->getY())});
            // The box is there for its geometry, which the hit tests read through its transform;
            // it is not meant to be seen.
            box->setVisible(false);
            box->prepareWorldTransform(); // every hit test asks it
            m_hitRects.emplace_back(box);
            addChild(box);
        }
    }
    // Made with the enemy, so that a hit or a lock during play allocates
    // nothing: its flash, its marker and room for its running actions.
    makeHurtFlash();
    makeLockMarker();
    runningActions().reserve(kReservedActions);

    // Needs m_model to be set already, since the texture's base angle is subtracted from the
    // placement's angle.
    setFaceRotate(data->getRotate());
    setScaleX(data->getScaleX());
    setScaleY(data->getScaleY());
    // Only the low eight bits are kept: 255 stays opaque, while 256 would wrap to 0.
    setOpacity(static_cast<uint8_t>(data->getOpacity() & 0xff));
    setVisible(true);
    m_bulletLayer = vx::Layer::create();
    addChild(m_bulletLayer.get());
    return true;
}

// ---- activation ------------------------------------------------------------------

bool Airframe::activateDecision(int cameraPosition)
{
    // Linked and unused placements do not come due through the camera, wherever it stands.
    if (m_data->getLinked() || m_data->getDontUsed())
        return false;
    // The comparison is strict: an enemy at y 1000 is due once the camera passes 950, not at 950
    // itself.
    return static_cast<float>(cameraPosition) > getPositionY() - kActivateLead;
}

void Airframe::onActivate()
{
    const float delay = m_data->getActivateDelay();
    if (delay <= 0) {
        activateHandle();
        return;
    }
    // The wait is an ordinary action of the enemy, so stopAllActions, as in onDie, also cancels an
    // activation still pending.
    runAction(vx::Sequence::create({vx::DelayTime::create(delay), vx::CallFunc::create([this] { activateHandle(); })}));
}

void Airframe::activateHandle()
{
    setVisible(true);
    const std::string& group = m_data->getTraceGroupName();
    const std::string& trace = m_data->getTraceName();
    // Both names are needed for a path. With either one empty the AI starts at once, without the
    // warning that excuteTrace logs for a path it cannot find.
    if (!group.empty() && !trace.empty()) {
        excuteTrace(group.c_str(), trace.c_str(), m_data->getRunTraceWithRelative());
        return;
    }
    excuteAILogic();
}

void Airframe::onClose()
{
    stopAndClearTrace();
    cleanup();
}

void Airframe::destroy()
{
    // Can be called repeatedly: stopAndRelease accepts actions that are already null or finished.
    stopAndClearTrace();
    faceToTarget(false);
}

// ---- facing ----------------------------------------------------------------------

void Airframe::setFaceRotate(float rotate) { setRotation(rotate - textureBaseAngle()); }

// Undoes setFaceRotate. With a base angle of 90, facing 90 is stored as node rotation 0, and 90 is
// added back here.
float Airframe::getFaceRotate() { return getRotation() + textureBaseAngle(); }

void Airframe::faceToTarget(bool on)
{
    // Stops the old loop even when turning facing on, so two loops never steer the enemy at once.
    stopAndRelease(m_faceAction);
    if (!on)
        return;
    // Aims afresh every 0.2 s with a turn that also lasts 0.2 s, so one turn is ending about when
    // the next begins and the enemy follows a moving player smoothly.
    m_faceAction = vx::RepeatForever::create(
        vx::Sequence::create({vx::CallFunc::create([this] { faceToTarget(); }), vx::DelayTime::create(kFaceInterval)}));
    m_faceAction->setTag(kTagFace);
    runAction(m_faceAction.get());
}

void Airframe::faceToTarget()
{
    StageScene* stage = StageScene::current();
    if (!stage)
        return;
    const vx::Point d = stage->getPlayerPosition() - getPosition();
    // atan2 counts counterclockwise and node rotation clockwise, hence the minus. A player
    // straight below gives atan2 = -90, so the facing is 90, the same value as kFaceDown, less the
    // base angle.
    runAction(vx::RotateTo::create(kFaceInterval, -textureBaseAngle() - vx::radiansToDegrees(std::atan2(d.y, d.x))));
}

// ---- moving ----------------------------------------------------------------------

void Airframe::moveTo(const vx::Point& point)
{
    // Speed divides the distance below, so an enemy without speed stays put instead of getting an
    // endless move.
    if (m_speed <= 0)
        return;
    const float t = length(point - getPosition()) / m_speed;
    runAction(vx::EaseSineInOut::create(vx::MoveTo::create(t, point)));
}

void Airframe::moveBy(const vx::Point& delta)
{
    if (m_speed <= 0)
        return;
    runAction(vx::EaseSineInOut::create(vx::MoveBy::create(length(delta) / m_speed, delta)));
}

void Airframe::moveBy(int distance, float angle)
{
    if (m_speed <= 0)
        return;
    const float a = std::fmod(angle, kFullTurn);
    // Turns the clockwise angle into a counterclockwise one for cos and sin. Angle 90 gives 360 -
    // 90 = 270, which is straight down; -90 gives 90, straight up.
    const float ccw = -a >= 0 ? -a : kFullTurn - a;
    const float rad = vx::degreesToRadians(ccw);
    const auto d = static_cast<float>(distance);
    const vx::Point delta{d * std::cos(rad), d * std::sin(rad)};
    // The time uses the absolute distance, so a negative distance moves the opposite way in a
    // positive time.
    runAction(vx::EaseSineInOut::create(vx::MoveBy::create(std::fabs(d) / m_speed, delta)));
}

// ---- traces ----------------------------------------------------------------------

void Airframe::stopAndRelease(vx::RefPtr<vx::Action>& action)
{
    // An action that has ended has no target any more, so only one still running is stopped; the
    // reference is dropped either way.
    if (isRunning(action.get()))
        stopAction(action.get());
    action = nullptr;
}

void Airframe::stopAndClearTrace()
{
    // Ends the current leg only. m_currentTrace and the node index stay as they are, because
    // excuteTraceNode calls this between two nodes of the same path.
    stopAndRelease(m_moveAction);
    stopAndRelease(m_scaleAction);
    stopAndRelease(m_rotateAction);
    stopAndRelease(m_fadeAction);
}

void Airframe::excuteTrace(const char* group, const char* trace, bool relative)
{
    // Null names become empty strings first, since a std::string cannot be built from a null
    // pointer.
    Trace* found = findTrace(group ? group : "", trace ? trace : "");
    if (!found) {
        VX_LOG_WARN("airframe %s: trace %s/%s is not registered, using its AI", m_name.c_str(), group ? group : "",
                    trace ? trace : "");
        excuteAILogic();
        return;
    }
    // An absolute path moves the enemy to the path's start; a relative one is flown from where the
    // enemy stands. The legs suit both, being differences between node positions.
    if (!relative)
        setPosition(found->getPosition());
    m_currentTrace = found;
    // A path without nodes has no leg whose end could call onTraceNodeOver, so it is finished here
    // and the AI begins.
    if (found->getChildrenCount() == 0) {
        onTraceFinished();
        return;
    }
    excuteTraceNode(found, 0);
}

void Airframe::excuteTraceNode(Trace* trace, int index)
{
    if (!trace) {
        VX_ASSERT(false, "trace is null!");
        excuteAILogic();
        return;
    }
    // The last leg and its facing are ended before new ones start. This also leaves the action
    // members null, which the fade test further down relies on.
    stopAndClearTrace();
    faceToTarget(false);
    const auto& nodes = trace->getChildren();
    if (index < 0 || static_cast<size_t>(index) >= nodes.size()) {
        onTraceFinished();
        return;
    }
    // The cast is unchecked, so the children of a path that is flown must be TraceNode objects.
    auto* node = static_cast<TraceNode*>(nodes[static_cast<size_t>(index)].get());
    // Node positions count from the path's start, so the first leg begins at (0, 0). Nodes at (0,
    // -200) and (100, -200) give the legs (0, -200) and (100, 0).
    const vx::Point previous = index > 0 ? nodes[static_cast<size_t>(index) - 1]->getPosition() : vx::Point{};
    m_currentNode = node;
    m_currentNodeIndex = index;

    const vx::Point d = node->getPosition() - previous;
    // Clockwise degrees like the node's rotation: the leg (0, -200) gives atan2 = -90 and so a
    // direction of 90, downwards.
    m_speedDirection = -vx::radiansToDegrees(std::atan2(d.y, d.x));
    // At speed 0 the leg would never end: the enemy stays where it is.
    if (m_speed <= 0)
        return;
    // One duration serves the move, fade, scale and turn, so they end together. A 200 unit leg at
    // speed 100 takes 2 s.
    const float t = length(d) / m_speed;

    m_moveAction = eased(vx::MoveBy::create(t, d), node->getSmoothStart(), node->getSmoothEnd());
    m_moveAction->setTag(kTagMove);
    runAction(m_moveAction.get());

    if (node->getFadeType() == 1)
        m_fadeAction = vx::FadeIn::create(t);
    else if (node->getFadeType() == 2)
        m_fadeAction = vx::FadeOut::create(t);
    if (m_fadeAction)
        runAction(m_fadeAction.get());

    // The target starts from the scale at the beginning of the leg, so changes add up along the
    // path: two legs of type 4 take scale 1 to 1.5 and then 2.
    m_scaleAction = vx::ScaleTo::create(t, getScale() + scaleChange(node->getScaleType()));
    runAction(m_scaleAction.get());

    // Type 2 follows the player, 1 turns to face down, and 3 turns along the leg. Other types
    // start no turn.
    const int direction = node->getDirectionType();
    if (direction == 2) {
        faceToTarget(true);
    } else if (direction == 1 || direction == 3) {
        const float facing = direction == 1 ? kFaceDown : m_speedDirection;
        const float rotation = facing - textureBaseAngle();
        if (rotation != 0) {
            m_rotateAction = vx::RotateTo::create(t, rotation);
            runAction(m_rotateAction.get());
        }
    }

    if (node->getAttackMark()) {
        // Raised when the leg to the stop begins, not when the shot is fired. m_phase starts at
        // -1, so the first attack stop is phase 0.
        ++m_phase;
        m_danmakuName.clear();
        // A pattern named by the node wins over the placement's own. onTraceShoot reads the name
        // only when the timer ends.
        m_danmakuName = node->getSpecialDanmakuName().empty() ? m_data->getBulletName() : node->getSpecialDanmakuName();
        // The shot's delay counts from arrival, not from the start of the leg. The action is not
        // held in a member, so stopAndClearTrace does not stop it.
        vx::Action* shot = vx::Sequence::create(
            {vx::DelayTime::create(t + node->getAttackDelay()), vx::CallFunc::create([this] { onTraceShoot(); })});
        shot->setTag(kTagTraceShoot);
        runAction(shot);
    }

    // This timer is what carries the path forward; without it the enemy would stay at the node and
    // reach neither the next leg nor its AI.
    vx::Action* over = vx::Sequence::create(
        {vx::DelayTime::create(t + nodeWait(*node)), vx::CallFunc::create([this] { onTraceNodeOver(); })});
    over->setTag(kTagNodeOver);
    runAction(over);
}

void Airframe::onTraceNodeOver()
{
    if (!m_currentTrace) {
        VX_ASSERT(false, "current trace is null!");
        excuteAILogic();
        return;
    }
    const int next = m_currentNodeIndex + 1;
    if (static_cast<size_t>(next) < m_currentTrace->getChildrenCount()) {
        excuteTraceNode(m_currentTrace.get(), next);
        return;
    }
    onTraceFinished();
}

void Airframe::onTraceFinished()
{
    // The node pointer is weak and belongs to the path, so both are cleared together before the AI
    // takes over.
    stopAndClearTrace();
    m_currentTrace = nullptr;
    m_currentNode = nullptr;
    excuteAILogic();
}

// ---- behaviours ------------------------------------------------------------------

void Airframe::excuteAILogic()
{
    // Taken where the path ended, as the fixed centre that randomMove hovers around.
    m_homePosition = getPosition();
    m_AICode = aiCodeOfName(m_data->getAiName());
    if (m_AICode >= kAIStatic && m_AICode < kAISwing) {
        // The remainder picks the interval and the upper half of the block turns to the player:
        // code 6 faces the player and fires every 3 s.
        const int variant = m_AICode % 4;
        excuteStaticAI(m_AICode >= 4, variant > 0, kAttackIntervals[variant]);
        return;
    }
    if (m_AICode >= kAISwing && m_AICode < kAIUpwardsOut) {
        const int variant = m_AICode % 4;
        const float interval = m_AICode == kSwingAttack5 ? kSwingAttack5Interval : kAttackIntervals[variant];
        excuteSwingAI(m_AICode >= 12, variant > 0, interval);
        return;
    }
    // Angles are clockwise, so 90 is down; the default serves both the downward exit and unknown
    // names. From inside the release margins 4096 units always ends beyond them, where update()
    // releases the enemy.
    switch (m_AICode) {
    case kAIUpwardsOut: moveBy(static_cast<int>(kOutDistance), -90); return;
    case kAILeftwardsOut: moveBy(static_cast<int>(kOutDistance), 180); return;
    case kAIRightwardsOut: moveBy(static_cast<int>(kOutDistance), 0); return;
    default: moveBy(static_cast<int>(kOutDistance), 90); return;
    }
}

void Airframe::startShooting(float interval)
{
    // Counts as a further phase after the path's attack stops, matching the extra one in
    // countPhases. The loop fires first and waits afterwards, so the first shot comes at once.
    ++m_phase;
    m_danmakuName = m_data->getBulletName();
    runAction(vx::RepeatForever::create(
        vx::Sequence::create({vx::CallFunc::create([this] { onTraceShoot(); }), vx::DelayTime::create(interval)})));
}

void Airframe::excuteStaticAI(bool face, bool shoot, float interval)
{
    faceToTarget(face);
    if (shoot)
        startShooting(interval);
    randomMove();
}

void Airframe::randomMove()
{
    const float u = signedUniform();
    const float v = signedUniform();
    // The target is chosen around home, not around the present position, so repeated moves stay
    // within 64 units of home on each axis instead of wandering off.
    const vx::Point target = m_homePosition + vx::Point{u * kHoverRange, v * kHoverRange};
    // Hovering has its own speed and works even when m_speed is 0; a move of 32 units takes 0.5 s.
    // Its end calls randomMove again, which keeps the hover going.
    const float t = length(target - getPosition()) / kHoverSpeed;
    runAction(vx::Sequence::create({vx::MoveTo::create(t, target), vx::CallFunc::create([this] { randomMove(); })}));
}

void Airframe::excuteSwingAI(bool face, bool shoot, float interval)
{
    faceToTarget(face);
    if (shoot)
        startShooting(interval);
    vx::seedRandomFromClock();
    const vx::Point p = getPosition();
    const float width = vx::Director::shared().getWinSize().width;
    // The far end mirrors x across the window: at width 640, x 100 swings to 540. The height
    // shifts by up to 16 units either way, chosen once for the whole swing.
    const vx::Point target{width - p.x, p.y + signedUniform() * kSwingDrift};
    // At speed 0 the swing would never arrive: the enemy stays where it is.
    if (m_speed <= 0)
        return;
    // The extra second is added to both directions: 440 units at speed 220 take 2 + 1 = 3 s.
    const float g = length(target - p) / m_speed + kSwingExtraTime;
    // Both ends are fixed points, so the loop returns to the same place however often it runs.
    runAction(vx::RepeatForever::create(vx::Sequence::create(
        {vx::EaseSineInOut::create(vx::MoveTo::create(g, target)), vx::DelayTime::create(kSwingWait),
         vx::EaseSineInOut::create(vx::MoveTo::create(g, p)), vx::DelayTime::create(kSwingWait)})));
}

// ---- shooting --------------------------------------------------------------------

void Airframe::onTraceShoot()
{
    if (m_danmakuName.empty())
        return;
    if (Danmaku* pattern = Danmaku::get(m_danmakuName.c_str()))
        shoot(pattern);
}

void Airframe::shoot(Danmaku* pattern)
{
    if (m_dead || !pattern)
        return;
    const auto& models = pattern->getBulletModels();
    // Guns and bullet models are paired by index up to the shorter list: with three emitters and
    // two models the third gun stays silent.
    for (size_t i = 0; i < m_emitters.size() && i < models.size(); ++i)
        m_emitters[i]->shoot(this, models[i].get());
}

// ---- per frame -------------------------------------------------------------------

void Airframe::update(float dt)
{
    if (isReleased())
        return;
    if (m_lockCooldown > 0)
        m_lockCooldown -= dt;
    // A dying enemy skips the margin check; its release comes from handleDie, so a boss can finish
    // its death sequence first.
    if (m_dead) {
        updateDied(dt);
        return;
    }
    const vx::Point p = getPosition();
    if (p.x < kReleaseMin || p.x > kReleaseMax || p.y < kReleaseMin || p.y > kReleaseMax)
        if (StageScene* stage = StageScene::current())
            stage->releaseObject(this);
}

// ---- damage ----------------------------------------------------------------------

bool Airframe::isHurt(Bullet* /*bullet*/, const vx::Point& point)
{
    // A rectangle for which HitRect::of gives nothing is passed over, and collectHitRects skips
    // the same ones, so both work from one set.
    for (const auto& rect : m_hitRects)
        if (const std::optional<HitRect> r = HitRect::of(*rect); r && r->contains(point))
            return true;
    return false;
}

vx::Rect Airframe::hitBounds(const vx::AffineTransform& parentToWorld, bool watch) const
{
    // Slack: the corners go through transforms multiplied in another order
    // than the node's own, the test through the node's inverse, and the two
    // may round a point on an edge apart (a unit, and a few float steps of
    // the coordinates far from the origin).
    constexpr float kSlack = 1;
    // Float steps grow with the coordinates, so the slack does too: at 100000 this adds 1 to the
    // fixed 1.
    constexpr float kRelativeSlack = 1e-5f;
    if (m_hitRects.empty())
        return kNowhere;
    // The enemy's own transform is applied first and its parent's second. The product is computed
    // once and shared by the rectangles below.
    const vx::AffineTransform toWorld = nodeToParentTransform().concat(parentToWorld);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Starting from inverted infinities lets the first rectangle set all four limits.
    float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    float sum = 0; // not a number when any transform or size is not one (or they are infinities apart)
    for (const auto& rect : m_hitRects) {
        if (watch)
            rect->watchTransform();
        // The short product holds only for a direct child of this enemy; a rectangle under another
        // parent gets its full world transform.
        const vx::AffineTransform t =
            rect->getParent() == this ? rect->nodeToParentTransform().concat(toWorld) : rect->nodeToWorldTransform();
        const vx::Size size = rect->getContentSize();
        // The corners' extent along each axis, from the origin's image.
        const float ax = t.a * size.width, cx = t.c * size.height;
        const float bx = t.b * size.width, dx = t.d * size.height;
        // std::min and std::max can silently drop a value that is not a number, so the sum carries
        // it along for the test after the loop.
        sum += t.a + t.b + t.c + t.d + t.tx + t.ty + size.width + size.height;
        // The four corners are the image of the origin plus either, both or neither of the two
        // side vectors, so taking the negative parts gives the minimum. With t.tx = 100, ax = 40
        // and cx = -10, x runs from 90 to 140.
        minX = std::min(minX, t.tx + std::min(ax, 0.0f) + std::min(cx, 0.0f));
        maxX = std::max(maxX, t.tx + std::max(ax, 0.0f) + std::max(cx, 0.0f));
        minY = std::min(minY, t.ty + std::min(bx, 0.0f) + std::min(dx, 0.0f));
        maxY = std::max(maxY, t.ty + std::max(bx, 0.0f) + std::max(dx, 0.0f));
    }
    if (std::isnan(sum)) {
        constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
        return {kNaN, kNaN, kNaN, kNaN}; // rules nothing out
    }
    const float slack =
        kSlack + kRelativeSlack * std::max({std::abs(minX), std::abs(minY), std::abs(maxX), std::abs(maxY)});
    // The origin moves out by one slack, so the size grows by two to widen the far sides as well.
    return {minX - slack, minY - slack, maxX - minX + 2 * slack, maxY - minY + 2 * slack};
}

void Airframe::collectHitRects(std::vector<HitRect>& out) const
{
    for (const auto& rect : m_hitRects)
        if (const std::optional<HitRect> r = HitRect::of(*rect))
            out.push_back(*r);
}

void Airframe::hurtByBullet(Bullet* bullet)
{
    if (bullet)
        hurtByPower(static_cast<int>(bullet->getPower()));
}

bool Airframe::isHurtFlashRunning() const { return isRunning(m_hurtFlash.get()); }

void Airframe::hurtByPower(int power)
{
    if (power < 0)
        VX_ASSERT(false, "power cannot be small then 0.");
    // Hits after death are ignored, so onDie runs once and the stage counts the enemy once.
    if (m_dead)
        return;
    m_HP -= power;
    // Hit points are whole numbers, so below 1 means none left: 10 points and a hit of 10 give 0
    // and death. No flash is started then, as onDie has just stopped the actions.
    if (m_HP < 1) {
        onDie();
        return;
    }
    // A hit during a flash still costs hit points but does not restart it, so the 0.2 s pulse to
    // red and back to white plays to its end under steady fire.
    if (isHurtFlashRunning())
        return;
    makeHurtFlash();
    runAction(m_hurtFlash.get());
}

void Airframe::makeHurtFlash()
{
    // The same action object is run again for later flashes, which is why hurtByPower must first
    // see that it is not running.
    if (!m_hurtFlash)
        m_hurtFlash = vx::Sequence::create(
            {vx::TintTo::create(kHurtFlashTime, 255, 0, 0), vx::TintTo::create(kHurtFlashTime, 255, 255, 255)});
}

void Airframe::makeLockMarker()
{
    if (m_lockMarker)
        return;
    m_lockMarker = vx::Sprite::createWithSpriteFrameName(kLockFrame);
    if (!m_lockMarker)
        return;
    m_lockMarker->runningActions().reserve(1); // its one show, run without allocating
    // The show lasts 0.5 + 1 + 1 = 2.5 s, half the 5 s cooldown, and ends by taking the marker off
    // the enemy, ready for the next lock.
    m_lockShow = vx::Sequence::create(
        {vx::Spawn::create({vx::RotateTo::create(kLockInTime, kLockTurn),
                            vx::ScaleTo::create(kLockInTime, kLockEndScale), vx::FadeTo::create(kLockInTime, 255)}),
         vx::DelayTime::create(kLockHold), vx::FadeOut::create(kLockFadeOut), RemoveSelfAndClean::create()});
}

void Airframe::showLocked()
{
    if (m_lockCooldown > 0)
        return;
    // Set before the marker is checked, so the cooldown also runs when there is no marker to show.
    m_lockCooldown = kLockCooldown;
    makeLockMarker();
    vx::Sprite* marker = m_lockMarker.get();
    if (!marker)
        return;
    if (marker->getParent())
        marker->removeFromParentAndCleanup(true);
    const vx::Size size = getContentSize();
    marker->setPosition({size.width / 2, size.height / 2});
    // The last show left the marker turned, shrunk and faded out, so its starting state is
    // restored before the shared action runs again.
    marker->setRotation(0);
    marker->setScale(kLockStartScale);
    marker->setOpacity(0);
    addChild(marker, kLockZ);
    marker->runAction(m_lockShow.get());
}

// ---- death -----------------------------------------------------------------------

void Airframe::onDie()
{
    // Death is only marked here; the explosion and the stars follow from updateDied, which
    // update() calls while m_dead is set.
    m_dead = true;
    if (StageScene* stage = StageScene::current())
        stage->noteEnemyDestroyed();
    for (auto& emitter : m_emitters)
        emitter->stop();
    // Ends movement, facing and firing loops. It must come before updateDied starts the boss's
    // death sequence, which is itself an action of this enemy.
    stopAllActions();
}

void Airframe::updateDied(float dt)
{
    if (!m_boss) {
        // A death time of 0 marks the first dying frame, so the explosion and the stars come once.
        // An ordinary enemy is handed back for release in that same frame.
        if (m_deathTime == 0)
            explode();
        m_deathTime += dt;
        handleDie();
        return;
    }
    // The sequence is started in the first dying frame. Ten blasts 0.3 s apart put bossDieFinish
    // about 3 s after it begins.
    if (m_deathTime == 0) {
        vx::Action* throes = vx::Sequence::create(
            {vx::Repeat::create(vx::Sequence::create({vx::CallFunc::create([this] { bossExplode(); }),
                                                      vx::DelayTime::create(kBossBlastGap)}),
                                kBossBlasts),
             vx::CallFunc::create([this] { bossDieFinish(); })});
        runAction(throes);
    }
    m_deathTime += dt;
}

void Airframe::dropGoods()
{
    // The stored amounts are twice the stars to drop, and whole-number division rounds down: 7
    // gives 3.
    DropGoodsPool::dropGoods(getPosition(), kDropScore, m_addScore / 2);
    DropGoodsPool::dropGoods(getPosition(), kDropMoney, m_dropMoney / 2);
}

void Airframe::explode()
{
    Explode::explode(getPosition(), m_dieEffect);
    dropGoods();
    GameSound::playEffect(GameSound::kEffectExplosion);
}

void Airframe::bossExplode()
{
    // The fraction is cut off, so a draw of 0.4 gives level 2 and one of 0.7 gives level 3.
    const int level = kBossBlastLevel + static_cast<int>(vx::random01() * 2);
    const float dx = signedUniform() * kBossBlastRange;
    const float dy = signedUniform() * kBossBlastRange;
    Explode::explode(getPosition() + vx::Point{dx, dy}, level);
    GameSound::playEffect(GameSound::kEffectExplosion);
    if (StageScene* stage = StageScene::current())
        stage->setGamingBtnPressedEnable(false);
}

void Airframe::bossDieFinish()
{
    Explode::explode(getPosition(), kBossFinalLevel);
    vx::Node* parent = getParent();
    // Without a parent or the flash picture the boss still goes through handleDie at once, so its
    // release does not depend on the effect.
    vx::Sprite* flash = parent ? vx::Sprite::createWithSpriteFrameName(kBossFlashFrame) : nullptr;
    if (!flash) {
        handleDie();
        return;
    }
    flash->setBlendFunc(vx::BlendFunc::add());
    flash->setPosition(getPosition());
    // The flash is a sibling of the boss, not a child, so it can go on playing after the boss has
    // been released.
    parent->addChild(flash, getZOrder() + 1);
    // The flash holds the boss until it has handed it to the stage.
    vx::RefPtr<Airframe> self(this);
    // The order matters: the flash grows for 0.5 s and holds for 1 s, the boss is released at 1.5
    // s, and then the stage is told with the flash node still in place. Only after that does the
    // flash fade and remove itself.
    flash->runAction(vx::Sequence::create(
        {vx::ScaleTo::create(kBossFlashGrow, kBossFlashScale), vx::DelayTime::create(kBossFlashHold),
         vx::CallFunc::create([self] { self->handleDie(); }), vx::CallFuncN::create([](vx::Node* node) {
             if (StageScene* stage = StageScene::current())
                 stage->bossDied(node);
         }),
         vx::FadeTo::create(kBossFlashFade, 0), RemoveSelfAndClean::create()}));
}

void Airframe::handleDie()
{
    // The leg and the facing are stopped before the stage is asked to let go of the enemy.
    destroy();
    if (StageScene* stage = StageScene::current())
        stage->releaseObject(this);
}
