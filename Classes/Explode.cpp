/*
 * Shows an explosion by scattering short-lived sprites from a shared pool. explode() draws the
 * random values of each piece through makePiece(), then takes two sprites for it, and runPiece()
 * gives both the same centre and drift but different fade and end times. Each sprite ends its own
 * show: its timed sequence calls onFinished(), which takes it off its layer and returns it to the
 * pool.
 */
#include "Explode.hpp"

#include <cmath>

#include "ExplodePool.hpp"
#include "GameWorld.hpp"
#include "ScrapPool.hpp"
#include "StageScene.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/SpriteFrame.hpp"

namespace {

constexpr float kFullTurn = 360;

float uniform() { return static_cast<float>(vx::random01()); }
float signedUniform() { return 2 * uniform() - 1; }

void showFrame(Explode* sprite, const char* name)
{
    // A missing frame leaves the sprite with the picture it had, which for a pooled sprite may be
    // that of an earlier piece.
    if (vx::SpriteFrame* frame = vx::SpriteFrameCache::shared().spriteFrameByName(name))
        sprite->setDisplayFrame(frame);
}

struct Piece {
    vx::Point centre;
    float rotation = 0;
    bool firstPair = false;
    vx::Point drift;
    float scale = 0;
    float life = 0;
    float smokeRotation = 0;
};

// The random draws of one piece, in the order that fixes a seeded explosion.
Piece makePiece(int i, vx::Point point, const Explode::Level& level)
{
    Piece piece;
    piece.centre = point;
    if (i > 0) {
        // The two offsets are independent, so pieces fill a square, not a disc: with radius 32 a
        // corner piece lies about 45 units out.
        const float dx = signedUniform() * level.radius;
        const float dy = signedUniform() * level.radius;
        piece.centre = point + vx::Point{dx, dy};
    }
    const vx::Point offset = piece.centre - point;
    const float heading = i == 0 ? 0 : std::atan2(offset.y, offset.x);
    piece.rotation = uniform() * kFullTurn;
    piece.firstPair = signedUniform() > 0;
    const float drift = i == 0 ? Explode::kCentreDrift : Explode::kPieceDrift;
    piece.drift = vx::Point{std::cos(heading), std::sin(heading)} * drift;
    piece.scale = level.scale * (1 + Explode::kScaleSpread * signedUniform());
    piece.life = i == 0 ? Explode::kCentreLife : Explode::kPieceLife + Explode::kPieceLifeSpread * uniform();
    // The last draw turns the smoke apart from its flash, so the two
    // pictures of a piece do not line up.
    piece.smokeRotation = uniform() * kFullTurn;
    return piece;
}

void runPiece(Explode* sprite, const Piece& piece, vx::BlendFunc blend, float linger, float fade, float scale)
{
    sprite->reset();
    sprite->setBlendFunc(blend);
    sprite->setScale(0);
    sprite->setPosition(piece.centre);
    sprite->setRotation(piece.rotation);
    sprite->runAction(vx::MoveBy::create(Explode::kDriftTime, piece.drift));
    // For a bright piece with a life of 0.5: full size at 0.125 s, faded out at 0.5 s, gone at 0.7
    // s. The five-second drift is cut short, so 1000 units of drift really means 200 a second.
    sprite->runAction(vx::Sequence::create(
        {vx::DelayTime::create(piece.life + linger), vx::CallFunc::create([sprite] { sprite->onFinished(); })}));
    sprite->runAction(vx::FadeTo::create(fade, 0));
    sprite->runAction(vx::ScaleTo::create(piece.life * Explode::kGrowShare, scale));
}

} // namespace

Explode* Explode::create() { return vx::createAutoreleased<Explode>(); }

bool Explode::init() { return vx::Sprite::init(); }

int Explode::spriteCount(int level) { return level >= 0 && level < kLevelCount ? kLevels[level].sprites : 0; }

void Explode::reset()
{
    // Needed on reuse, since onFinished() detaches without cleanup and the unfinished drift can
    // still be attached.
    stopAllActions();
    setScale(1);
    setOpacity(255);
    setColor({255, 255, 255});
}

void Explode::onFinished()
{
    removeFromParentAndCleanup(false);
    // shared() would make a new pool if there were none, hence the question first.
    if (ExplodePool::exists())
        ExplodePool::shared()->freeExplode(this);
}

void Explode::explode(vx::Point point, int level)
{
    vx::seedRandomFromClock();
    VX_ASSERT(level >= 0, "level error!");
    StageScene* stage = StageScene::current();
    vx::Layer* front = stage ? stage->getForegroundLayer() : nullptr;
    vx::Layer* back = stage ? stage->getBackgroundLayer() : nullptr;
    if (!front || !back)
        return;
    // Zero for a level out of range, so the loop never indexes kLevels outside its bounds.
    const int count = spriteCount(level);
    ExplodePool* pool = ExplodePool::shared();
    // Reduced flash: the bright pieces are laid over, not added up to a white burst.
    const vx::BlendFunc brightBlend =
        GameWorld::currentOptions().reducedFlash ? vx::BlendFunc::alphaPremultiplied() : vx::BlendFunc::add();
    for (int i = 0; i < count; ++i) {
        const Piece piece = makePiece(i, point, kLevels[level]);
        Explode* bright = pool->getExplode();
        showFrame(bright, piece.firstPair ? kBright1 : kBright2);
        runPiece(bright, piece, brightBlend, kBrightLinger, piece.life, piece.scale);
        // Goes in before the next getExplode(): a sprite without a parent counts as free and could
        // be handed out again.
        front->addChild(bright, kBrightZ);
        Explode* dark = pool->getExplode();
        showFrame(dark, piece.firstPair ? kDark1 : kDark2);
        runPiece(dark, piece, vx::BlendFunc::alphaPremultiplied(), kDarkLinger, piece.life + kDarkLinger,
                 piece.scale + kDarkExtraScale);
        // Must follow runPiece(), which has just set the flash's rotation.
        dark->setRotation(piece.smokeRotation);
        back->addChild(dark, kDarkZ);
    }
    ScrapPool::shared()->generateScraps(point, back);
}
