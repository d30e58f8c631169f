/*
 * Shows the game options and edits them in place. Two tables tie widget names to fields of
 * GameOptions, so that setup, display and handlers can walk them in loops. A button's tag tells
 * the shared handler of its group which entry was pressed. Each edit goes through change(), after
 * which updateLayer() reads the options back from GameWorld. Binding a key takes two steps: a key
 * button sets m_waiting, and a later press in onKeyDown() completes it.
 */
#include "UIOptions.hpp"

#include <algorithm>
#include <cctype>

#include "GameSound.hpp"
#include "GameWorld.hpp"
#include "UIMainMenu.hpp"

// The name is a stem for three widgets: "music" stands for musicDown, musicUp and musicValue. The
// row's position sets its tags and its slot in m_values.
const std::array<UIOptions::Level, 4> UIOptions::kLevels{{
    {"music", &GameOptions::musicVolume, GameOptions::kMinVolume, GameOptions::kMaxVolume},
    {"effects", &GameOptions::effectVolume, GameOptions::kMinVolume, GameOptions::kMaxVolume},
    {"dim", &GameOptions::backgroundDim, GameOptions::kMinDim, GameOptions::kMaxDim},
    {"speed", &GameOptions::gameSpeed, GameOptions::kMinSpeed, GameOptions::kMaxSpeed},
}};

const std::array<UIOptions::Switch, 4> UIOptions::kSwitches{{
    {"fullscreen", &GameOptions::fullscreen},
    {"pauseOnFocusLoss", &GameOptions::pauseOnFocusLoss},
    {"hitBox", &GameOptions::hitBox},
    {"reducedFlash", &GameOptions::reducedFlash},
}};

namespace {

// "keyLeft" for the action "left".
std::string keyWidgetName(int action)
{
    std::string name = KeyBindings::kActionNames[static_cast<size_t>(action)];
    // toupper() is undefined for most negative values, hence the step through unsigned char.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "key" + name;
}

// The menus' font has capitals only.
std::string shown(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

int tagOf(vx::Ref* sender)
{
    const auto* node = dynamic_cast<vx::Node*>(sender);
    return node ? node->getTag() : -1;
}

} // namespace

UIOptions* UIOptions::create() { return vx::createAutoreleased<UIOptions>(); }

UIOptions::~UIOptions() { layerLog("UIOptions destroy"); }

void UIOptions::wire(const std::string& name, void (UIOptions::*handler)(vx::Ref*), int tag)
{
    auto* button = requireWidgetAs<vx::ui::Button>(name.c_str());
    if (!button)
        return;
    button->setTag(tag);
    button->setPressedActionEnabled(true);
    button->setReleaseHandler(this, vx::objectSelector(handler));
}

// A missing label still takes up a slot, as null; without it, every later value would land on the
// wrong label.
void UIOptions::retainValue(const std::string& name)
{
    m_values.emplace_back(requireWidgetAs<vx::ui::LabelAtlasWidget>((name + "Value").c_str()));
}

bool UIOptions::init()
{
    if (!UIBLayer::init())
        return false;
    setKeysEnabled(true);
    loadWidgetLayout(kLayoutFile);
    for (size_t i = 0; i < kLevels.size(); ++i) {
        const std::string name = kLevels[i].name;
        // Down gets the even offset and up the odd one. Effects is row 1, so its buttons carry the
        // base plus 2 and plus 3.
        wire(name + "Down", &UIOptions::onLevelBtnPressed, kLevelTagBase + static_cast<int>(i) * 2);
        wire(name + "Up", &UIOptions::onLevelBtnPressed, kLevelTagBase + static_cast<int>(i) * 2 + 1);
    }
    for (size_t i = 0; i < kSwitches.size(); ++i)
        wire(kSwitches[i].name, &UIOptions::onSwitchBtnPressed, kSwitchTagBase + static_cast<int>(i));
    for (int i = 0; i < KeyBindings::kCount; ++i)
        wire(keyWidgetName(i), &UIOptions::onKeyBtnPressed, kKeyTagBase + i);
    wire("keysReset", &UIOptions::onKeysResetBtnPressed, 0);
    wire("back", &UIOptions::onBackBtnPressed, 0);
    // Kept in the order updateLayer fills them: levels, switches, keys.
    for (const Level& level : kLevels)
        retainValue(level.name);
    for (const Switch& option : kSwitches)
        retainValue(option.name);
    for (int i = 0; i < KeyBindings::kCount; ++i)
        retainValue(keyWidgetName(i));
    return true;
}

void UIOptions::initLayer()
{
    m_waiting.reset();
    GameSound::playMenuMusic();
    updateLayer();
}

void UIOptions::updateLayer()
{
    const GameOptions& options = GameWorld::shared()->options();
    size_t next = 0;
    // Each call uses up the next slot, so the loops below must match the retainValue() calls in
    // init() in order and number.
    auto show = [&](const std::string& text) {
        if (vx::ui::LabelAtlasWidget* label = m_values[next++].get())
            label->setStringValue(text);
    };
    for (const Level& level : kLevels)
        show(std::to_string(options.*level.field) + "%");
    for (const Switch& option : kSwitches)
        show(options.*option.field ? "ON" : "OFF");
    for (int i = 0; i < KeyBindings::kCount; ++i)
        show(m_waiting && static_cast<int>(*m_waiting) == i ? kWaitingForKey
                                                            : shown(options.keys.keys[static_cast<size_t>(i)]));
}

vx::ui::LabelAtlasWidget* UIOptions::valueLabel(const std::string& name) const
{
    for (const auto& label : m_values)
        if (label && label->getName() == name + "Value")
            return label.get();
    return nullptr;
}

// Edits a copy, so that GameWorld receives the finished set in one call. The labels are not
// refreshed here; callers do that afterwards.
void UIOptions::change(const std::function<void(GameOptions&)>& edit)
{
    GameOptions options = GameWorld::shared()->options();
    edit(options);
    GameWorld::shared()->setOptions(options);
}

// ---- handlers -------------------------------------------------------------------

void UIOptions::onLevelBtnPressed(vx::Ref* sender)
{
    // Reverses the tags given in init(): an offset of 3 yields index 1, effects, and its odd
    // remainder means up.
    const int index = (tagOf(sender) - kLevelTagBase) / 2;
    if (index < 0 || index >= static_cast<int>(kLevels.size()))
        return;
    const Level& level = kLevels[static_cast<size_t>(index)];
    const int step = (tagOf(sender) - kLevelTagBase) % 2 == 1 ? kLevelStep : -kLevelStep;
    change([&](GameOptions& o) { o.*level.field = std::clamp(o.*level.field + step, level.min, level.max); });
    updateLayer();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIOptions::onSwitchBtnPressed(vx::Ref* sender)
{
    const int index = tagOf(sender) - kSwitchTagBase;
    if (index < 0 || index >= static_cast<int>(kSwitches.size()))
        return;
    const Switch& option = kSwitches[static_cast<size_t>(index)];
    change([&](GameOptions& o) { o.*option.field = !(o.*option.field); });
    updateLayer();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIOptions::onKeyBtnPressed(vx::Ref* sender)
{
    const int index = tagOf(sender) - kKeyTagBase;
    if (index < 0 || index >= KeyBindings::kCount)
        return;
    // Nothing is bound yet, and the old key stays in force. Pressing another key button moves the
    // wait to that action.
    m_waiting = static_cast<KeyAction>(index);
    updateLayer();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIOptions::onKeysResetBtnPressed(vx::Ref*)
{
    // Ends a pending wait as well, or the next key press would overwrite one of the restored
    // bindings.
    m_waiting.reset();
    change([](GameOptions& o) { o.keys.reset(); });
    updateLayer();
    GameSound::playEffect(GameSound::kEffectButton);
}

void UIOptions::onBackBtnPressed(vx::Ref*)
{
    if (isSceneChanging())
        return;
    replaceScene(GameWorld::shared()->createMainMenu());
    GameSound::playEffect(GameSound::kEffectButtonBack);
}

// Escape leaves the screen when no key is awaited. During a wait it only cancels, so it cannot be
// bound from here.
void UIOptions::onKeyDown(const std::string& key)
{
    if (!isRunning())
        return;
    if (!m_waiting) {
        if (key == "escape")
            onBackBtnPressed(nullptr);
        return;
    }
    if (key == "escape") {
        m_waiting.reset();
        updateLayer();
        return;
    }
    // An unusable key leaves the wait open, so the player can simply press another.
    if (!KeyBindings::isBindable(key))
        return;
    const KeyAction action = *m_waiting;
    // Cleared before updateLayer() runs, so that the label shows the new key and not the prompt.
    m_waiting.reset();
    change([&](GameOptions& o) { o.keys.bind(action, key); });
    updateLayer();
}
