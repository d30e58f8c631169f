/*
 * Builds a sprite whose endless picture loop is started once, in init(), and runs on through every
 * reuse. reset() prepares a piece for its next burst, and onFinished() takes it off its layer and
 * hands it back to the pool.
 */
#include "Scrap.hpp"

#include <array>
#include <cstdio>

#include "ScrapPool.hpp"
#include "engine/base/Random.hpp"
#include "engine/sprites/SpriteFrame.hpp"

Scrap* Scrap::create() { return vx::createAutoreleased<Scrap>(); }

bool Scrap::init()
{
    if (!vx::Sprite::init())
        return false;
    const int k = static_cast<int>(vx::random01() * kFrameCount);
    // A draw of 0.6 gives k = 2, so the loop shows pictures 3, 4, 1, 2. The modulo keeps the
    // result within 1 to 4 even for a draw of exactly 1.
    m_firstFrame = k % kFrameCount + 1;
    std::vector<vx::FiniteTimeAction*> steps;
    for (int j = 0; j < kFrameCount; ++j) {
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), kFrameFormat, (k + j) % kFrameCount + 1);
        vx::RefPtr<vx::SpriteFrame> frame = vx::SpriteFrameCache::shared().spriteFrameByName(name.data());
        if (j == 0 && frame)
            setDisplayFrame(frame.get());
        steps.push_back(vx::CallFunc::create([this, frame] {
            if (frame)
                setDisplayFrame(frame.get());
        }));
        steps.push_back(vx::DelayTime::create(kFrameTime));
    }
    m_animation = vx::RepeatForever::create(vx::Sequence::create(steps));
    runAction(m_animation.get());
    return true;
}

void Scrap::reset()
{
    // A burst puts several actions under this one tag, so stopping repeats until none is left.
    while (getActionByTag(kBurstTag))
        stopActionByTag(kBurstTag);
    setOpacity(255);
    // The pictures' own colours: lit metal with a hot rim (tinted black, the
    // shards read as flat black polygons).
    setColor(vx::Color3B::white());
    setScale(kResetScale);
}

void Scrap::onFinished()
{
    // Without clean-up the picture loop survives the removal; nothing would start it again.
    removeFromParentAndCleanup(false);
    if (ScrapPool::exists())
        ScrapPool::shared()->freeScrap(this);
}
