/*
 * Makes the optional nodes from GameOptions and moves the dot. If an option is off or a parent is
 * null the member stays empty, which follow() allows for.
 */
#include "SightAids.hpp"

#include <algorithm>

#include "GameOptions.hpp"

// Multiplies before dividing to keep the fraction: 50 gives 12750 / 100 = 127.
uint8_t SightAids::dimOpacity(int percent) { return static_cast<uint8_t>(std::clamp(percent, 0, 100) * 255 / 100); }

void SightAids::addDim(const GameOptions& options, vx::Node* backdrop)
{
    if (options.backgroundDim <= 0 || !backdrop)
        return;
    m_dim = vx::LayerColor::create({kDimColor.r, kDimColor.g, kDimColor.b, dimOpacity(options.backgroundDim)});
    if (!m_dim)
        return;
    m_dim->setName("sightDim");
    backdrop->addChild(m_dim.get());
}

void SightAids::addHitBox(const GameOptions& options, vx::Node* overBullets)
{
    if (!options.hitBox || !overBullets)
        return;
    m_dot = vx::LayerColor::create(kDotRim, kDotSize, kDotSize);
    if (!m_dot)
        return;
    m_dot->setName("sightHitBox");
    // The anchor must count here, so that setPosition() in follow() places the dot's centre.
    m_dot->ignoreAnchorPointForPosition(false);
    m_dot->setAnchorPoint({0.5f, 0.5f});
    if (vx::LayerColor* core = vx::LayerColor::create(kDotCore, kDotCoreSize, kDotCoreSize)) {
        // (9 - 5) / 2 leaves a rim of 2 on each side.
        core->setPosition({(kDotSize - kDotCoreSize) / 2, (kDotSize - kDotCoreSize) / 2});
        m_dot->addChild(core);
    }
    overBullets->addChild(m_dot.get(), kDotZ);
}

void SightAids::follow(vx::Point hitPoint)
{
    if (m_dot)
        m_dot->setPosition(hitPoint);
}
