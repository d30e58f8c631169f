/*
 * Runs one star from its burst to a catch or an exit at the bottom. init builds the actions once,
 * createFromPool takes a pooled star and starts its spin, and the callback at the end of the
 * scale-in moves it from appearing to falling. update moves the star, then tests its distance to
 * the player and its height. Both endings go through onFinished, which detaches the star and frees
 * it in the pool; a catch first credits the stage.
 */
#include "DropGoods.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DropGoodsPool.hpp"
#include "Fighter.hpp"
#include "StageScene.hpp"
#include "engine/base/Random.hpp"
#include "engine/math/Types.hpp"

namespace {

constexpr uint8_t kOpaque = 255;
constexpr size_t kFrameNameSize = 32;

// u in [0, 1) mapped to [-1, 1).
float randomSpread() { return static_cast<float>(2 * vx::random01() - 1); }

// Four frames of one colour, starting at a random one: j -> ((k + j) mod 4) + 1.
std::vector<vx::RefPtr<vx::SpriteFrame>> spinFrames(const char* pattern)
{
    // random01 stays below 1, so k is 0 to 3. With k = 2 the frame numbers run 3, 4, 1, 2.
    const int k = static_cast<int>(vx::random01() * DropGoods::kSpinFrames);
    std::vector<vx::RefPtr<vx::SpriteFrame>> frames;
    frames.reserve(DropGoods::kSpinFrames);
    vx::SpriteFrameCache& cache = vx::SpriteFrameCache::shared();
    for (int j = 0; j < DropGoods::kSpinFrames; ++j) {
        char name[kFrameNameSize];
        std::snprintf(name, sizeof name, pattern, (k + j) % DropGoods::kSpinFrames + 1);
        // A missing sheet leaves the star without a spin rather than logging per star.
        if (cache.hasFrame(name))
            frames.emplace_back(cache.spriteFrameByName(name));
    }
    return frames;
}

} // namespace

// ---- DropGoodsAnimation -------------------------------------------------------

DropGoodsAnimation* DropGoodsAnimation::create(std::vector<vx::RefPtr<vx::SpriteFrame>> frames, float delayPerFrame)
{
    return vx::createAutoreleased<DropGoodsAnimation>(std::move(frames), delayPerFrame);
}

bool DropGoodsAnimation::init(std::vector<vx::RefPtr<vx::SpriteFrame>> frames, float delayPerFrame)
{
    // An empty list still counts as one frame, which keeps the duration above zero when
    // RepeatForever loops it.
    const size_t count = std::max<size_t>(1, frames.size());
    m_frames = std::move(frames);
    return ActionInterval::init(static_cast<float>(count) * delayPerFrame);
}

void DropGoodsAnimation::startWithTarget(vx::Node* target)
{
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update after a start sets a frame even if the last run
    // ended on the same one.
    m_shown = -1;
}

void DropGoodsAnimation::update(float t)
{
    if (m_frames.empty() || !m_target)
        return;
    const int last = static_cast<int>(m_frames.size()) - 1;
    // With 4 frames, t = 0.6 gives 2.4 and so index 2; t = 1 gives 4, which min brings back to 3.
    const int index = std::min(last, static_cast<int>(t * static_cast<float>(m_frames.size())));
    if (index == m_shown)
        return;
    m_shown = index;
    static_cast<vx::Sprite*>(m_target)->setDisplayFrame(m_frames[static_cast<size_t>(index)].get());
}

// ---- DropGoods ----------------------------------------------------------------

DropGoods* DropGoods::create() { return vx::createAutoreleased<DropGoods>(); }

bool DropGoods::init()
{
    if (!vx::Sprite::init())
        return false;
    scheduleUpdate();
    m_blueSpin = DropGoodsAnimation::create(spinFrames("starblue%d.png"), kSpinFrameDelay);
    m_yellowSpin = DropGoodsAnimation::create(spinFrames("staryellow%d.png"), kSpinFrameDelay);
    m_blueLoop = vx::RepeatForever::create(m_blueSpin.get());
    m_yellowLoop = vx::RepeatForever::create(m_yellowSpin.get());
    // The callback holds a plain this. The star owns the sequence, so a retaining reference here
    // would form a cycle and keep the star alive.
    m_appearScale = vx::Sequence::create(
        {vx::ScaleTo::create(kAppearTime, 1), vx::CallFunc::create([this] { changeToNextState(); })});
    m_appearFade = vx::FadeTo::create(kAppearTime, kOpaque);
    m_fallScale = vx::ScaleTo::create(kFallScaleTime, kFallScale);
    m_fallFade = vx::FadeTo::create(kFallFadeTime, kOpaque);
    return m_blueLoop && m_yellowLoop && m_appearScale && m_appearFade && m_fallScale && m_fallFade;
}

DropGoods* DropGoods::createFromPool(const char* frame, int type)
{
    DropGoods* star = DropGoodsPool::shared()->getDropGoods();
    if (!star)
        return nullptr;
    star->setType(type);
    star->showFrame(frame);
    star->reset();
    // This also stops the appear actions that reset has just started, so the star leaves with only
    // its spin running and with scale and opacity at 0. The caller has to reset it again once it
    // is placed, as DropGoodsPool::dropGoods does.
    star->stopAllActions();
    star->runAction(type == kTypeMoney ? star->m_yellowLoop.get() : star->m_blueLoop.get());
    return star;
}

void DropGoods::showFrame(const char* name)
{
    vx::SpriteFrameCache& cache = vx::SpriteFrameCache::shared();
    if (name && cache.hasFrame(name))
        setDisplayFrame(cache.spriteFrameByName(name));
}

// The same action objects serve every use: stop one if it still runs, then run it afresh.
void DropGoods::restart(vx::Action* action)
{
    stopAction(action);
    runAction(action);
}

void DropGoods::reset()
{
    // The appearing state leaves m_angle alone, so a direction set before the reset is kept for
    // the burst.
    setState(kStateAppearing);
    m_clock = 0;
    m_caught = false;
}

void DropGoods::setState(int state)
{
    if (state == kStateAppearing) {
        setScale(0);
        setOpacity(0);
        m_speed = kAppearSpeed;
        m_aSpeed = 0;
        restart(m_appearScale.get());
        restart(m_appearFade.get());
    } else if (state == kStateFalling) {
        m_speed = kFallSpeed;
        // Gives 90 up to just under 110, so stars from one burst drift apart as they fall.
        m_aSpeed = kFallASpeed + randomSpread() * kFallASpeedSpread;
        m_angle = kFallAngle;
        restart(m_fallScale.get());
        restart(m_fallFade.get());
        if (m_type == kTypeScore)
            showFrame("starblue1.png");
        else if (m_type == kTypeMoney)
            showFrame("staryellow1.png");
    }
    m_state = state;
}

// The appear sequence calls this at its end, taking state 0 to 1; setState has no branch beyond 1.
void DropGoods::changeToNextState() { setState(m_state + 1); }

bool DropGoods::isPlayerNear() const
{
    const StageScene* stage = StageScene::current();
    // Without a stage or a player the star counts as not near and keeps moving.
    const Fighter* player = stage ? stage->getPlayer() : nullptr;
    return player && player->getPosition().distance(getPosition()) < kCatchDistance;
}

void DropGoods::update(float dt)
{
    m_clock += dt;
    if (m_caught)
        return;
    if (m_speed > 0) {
        const float radians = vx::degreesToRadians(m_angle);
        const float step = m_speed * dt;
        setPosition(getPosition() + vx::Point{std::cos(radians) * step, std::sin(radians) * step});
    }
    // The speed grows after the move, so the gain shows from the next frame on. A fall that starts
    // at 50 and gains 100 a second reaches 150 after one second.
    if (m_aSpeed > 0)
        m_speed += m_aSpeed * dt;
    // Tested in both states, so a star can be caught while it is still bursting outward.
    if (isPlayerNear()) {
        onCatchByPlayer();
        m_caught = true;
        // Already back in the pool: it must not be finished a second time below.
        return;
    }
    if (getPosition().y < kFinishY)
        onFinished();
}

void DropGoods::onCatchByPlayer()
{
    StageScene* stage = StageScene::current();
    // The stage and the pool's counters get the same amount. With no stage, or another type,
    // nothing is credited, but the star still goes back to the pool.
    if (stage && m_type == kTypeScore) {
        stage->addScore(kScorePerStar);
        DropGoodsPool::shared()->addCaught(kScorePerStar, 0);
    } else if (stage && m_type == kTypeMoney) {
        stage->addMoney(kMoneyPerStar);
        DropGoodsPool::shared()->addCaught(0, kMoneyPerStar);
    }
    onFinished();
}

void DropGoods::onFinished()
{
    // Detaching comes first because the pool takes a star without a parent to be free. Passing
    // false keeps the actions attached.
    removeFromParentAndCleanup(false);
    DropGoodsPool::shared()->freeDropGoods(this);
}
