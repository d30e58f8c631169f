#pragma once
// The options screen, opened by the main menu's gear: the sound levels, the
// window, what helps the eye, the game's speed and the keyboard. Every press
// takes effect at once through GameWorld::setOptions (which the host keeps
// across runs). A new one is made for every visit (GameWorld::createOptions).
//
// Widget names: a level has "<name>Down", "<name>Up" and "<name>Value"
// (music, effects, dim, speed); a switch has "<name>" and "<name>Value"
// (fullscreen, pauseOnFocusLoss, hitBox, reducedFlash); a key has
// "key<Action>" and "key<Action>Value" (keyLeft .. keyPause), pressing it
// waits for the next key; "keysReset" restores the keys, "back" returns to
// the main menu.
//
// Ownership: the value labels are retained from init() for the screen's life
// (null where the layout lacks them; one warning names each). While in the
// running scene the screen is a keyboard delegate.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameOptions.hpp"
#include "UIBLayer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/LabelAtlasWidget.hpp"

class UIOptions : public UIBLayer {
public:
    static constexpr const char* kLayoutFile = "UI/UIOptions.ExportJson";
    static constexpr const char* kWaitingForKey = "PRESS KEY";
    static constexpr int kLevelStep = 10;

    // A level: a number between two buttons.
    struct Level {
        const char* name;
        int GameOptions::*field;
        int min;
        int max;
    };
    static const std::array<Level, 4> kLevels;
    // A switch: on or off.
    struct Switch {
        const char* name;
        bool GameOptions::*field;
    };
    static const std::array<Switch, 4> kSwitches;

    static UIOptions* create();
    bool init() override;
    // Shows the options in force.
    void initLayer() override;
    void updateLayer() override;

    void onLevelBtnPressed(vx::Ref* sender);
    void onSwitchBtnPressed(vx::Ref* sender);
    void onKeyBtnPressed(vx::Ref* sender);
    void onKeysResetBtnPressed(vx::Ref* sender);
    void onBackBtnPressed(vx::Ref* sender);

    // Waiting for a key: a bindable one takes the action, escape gives up.
    // Otherwise escape is back.
    void onKeyDown(const std::string& key) override;

    // The action whose key is awaited, if any.
    std::optional<KeyAction> waitingFor() const { return m_waiting; }
    vx::ui::LabelAtlasWidget* valueLabel(const std::string& name) const;

protected:
    ~UIOptions() override;

private:
    static constexpr int kLevelTagBase = 100; // tag: index * 2 + (up ? 1 : 0)
    static constexpr int kSwitchTagBase = 200;
    static constexpr int kKeyTagBase = 300;

    void wire(const std::string& name, void (UIOptions::*handler)(vx::Ref*), int tag);
    void retainValue(const std::string& name);
    static void change(const std::function<void(GameOptions&)>& edit);

    std::vector<vx::RefPtr<vx::ui::LabelAtlasWidget>> m_values;
    std::optional<KeyAction> m_waiting;
};
