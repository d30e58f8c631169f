#include "UILoading.hpp"

#include "GameWorld.hpp"
#include "JniMethods.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Action.hpp"
#include "engine/sprites/Sprite.hpp"

UILoading* UILoading::create() { return vx::createAutoreleased<UILoading>(); }

bool UILoading::init()
{
    if (!vx::Layer::init())
        return false;
    vx::LayerColor* backdrop = vx::LayerColor::create({kBackdrop.r, kBackdrop.g, kBackdrop.b, 255}, 480, 800);
    if (!backdrop)
        return false;
    addChild(backdrop);
    // A file of its own: no sprite sheet is loaded yet.
    vx::Sprite* picture = vx::Sprite::create(kPicture);
    if (picture) {
        picture->setPosition(240, 400);
        backdrop->addChild(picture, 1);
    }
    // Without its picture the screen is plain dark; the game still loads.
    if (!picture || !picture->getTexture())
        VX_LOG_ERROR("UILoading: the loading picture %s is missing", kPicture);
    vx::Node* timer = picture ? static_cast<vx::Node*>(picture) : backdrop;
    timer->runAction(
        vx::Sequence::create({vx::DelayTime::create(kLoadingDelay), vx::CallFunc::create([this] { beginLoading(); })}));
    return true;
}

void UILoading::beginLoading()
{
    GameWorld::shared()->loadingData();
    endLoading();
}

void UILoading::endLoading()
{
    GameWorld* world = GameWorld::shared();
    // A host that asks for its logo shows it first; the logo scene then
    // leads to the main menu itself.
    if (JniMethods::isEnterLogoScene()) {
        if (vx::Scene* logo = world->createLogoScene()) {
            world->replaceToScene(logo);
            return;
        }
    }
    world->autoChangeToMainMenu();
}
