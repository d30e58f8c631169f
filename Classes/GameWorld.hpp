#pragma once
// The application-wide game world: switches whole scenes, owns the cached
// menu layers for the whole run, keeps the sound flag and shuts the game down.
//
// Ownership: each cached layer is held by a RefPtr from its first request
// until purgeShared(); the menu screens that are not cached (main menu,
// pause, result, dialogs) are new autoreleased layers on every request.
#include <functional>

#include "engine/base/RefPtr.hpp"
#include "engine/base/Selector.hpp"
#include "engine/scene/Scene.hpp"

#include "GameOptions.hpp"
#include "GameResult.hpp"
#include "RunStats.hpp"

// The screens its factories hand out, each as its own type.
class StageScene;
class UIChoicePlaneDetailInfo;
class UIDialog;
class UIGameResultLayer;
class UILevelChoice;
class UIMainMenu;
class UIMaterialsSuply;
class UIOptions;
class UIPause;
class UIPlaneChoice;
class UITitle;
class UIWeaponChoice;

class GameWorld : public vx::Ref {
public:
    static GameWorld* shared();
    // Whether shared() has made the world (and destroyGame has not ended it).
    static bool exists();
    static void purgeShared();

    void loadingData();
    // The loading's pictures: the sprite sheets, then the two whole pictures
    // as frames of their own name (what a stage needs to show everything).
    static void loadPictures();
    void initShared();

    vx::Scene* makeScene(vx::Layer* layer);
    // The result screen in a scene, for the stage, which ends in it without
    // knowing the screen's type (the runtime sits below the screens).
    vx::Scene* makeScene(UIGameResultLayer* layer);
    void replaceToScene(vx::Scene* scene);

    UIMainMenu* createMainMenu();
    // A new options screen for every visit; its back button returns to the main menu.
    UIOptions* createOptions();
    void autoChangeToMainMenu();
    UITitle* createTitleLayer(vx::Ref* target, vx::ObjectSelector selectorA, vx::ObjectSelector selectorB);
    UILevelChoice* createLevelChoice();
    UIPlaneChoice* createPlaneChoice();
    UIChoicePlaneDetailInfo* createPlaneDetailInfo();
    UIWeaponChoice* createWeaponChoice();
    UIMaterialsSuply* createMeterialSuply();
    void createAllUILayer();
    StageScene* createGaming();
    int getCurrentStageIndex();
    UIPause* createPauseLayer();
    UIGameResultLayer* createGameResult();
    UIGameResultLayer* createGameResult(const GameResult& result, const RunStats& stats = {});
    UIDialog* createDialog(int type, vx::Ref* target, vx::ObjectSelector selectorA, vx::ObjectSelector selectorB);
    void gotoUIPlaneLayer();
    void gotoUIWeaponLayer();
    void restartStage();
    vx::Scene* createLogoScene();

    bool isSoundOn() const { return m_soundOn; }
    void setSoundOn(bool on);
    // Told of every setSoundOn (the player's switch), so that a desktop host
    // can keep the choice across runs. Empty: nobody is told.
    void setSoundChangeHandler(std::function<void(bool)> handler) { m_onSoundChange = std::move(handler); }
    void checkSoundOn();

    // The player's options in force. setOptions applies them at once (the
    // sound levels here, the rest where they are read) and tells the handler,
    // so that a host keeps them; applyOptions is the same without telling
    // (a host handing over what it kept).
    const GameOptions& options() const { return m_options; }
    // The world's options, or the defaults where no world exists (tools, tests).
    static const GameOptions& currentOptions();
    void setOptions(const GameOptions& options);
    void applyOptions(const GameOptions& options);
    void setOptionsChangeHandler(std::function<void(const GameOptions&)> handler)
    {
        m_onOptionsChange = std::move(handler);
    }
    // The volumes the audio engine plays at: the game's levels scaled by the options.
    float musicVolume() const;
    float effectsVolume() const;
    void onPause();
    void onResume();
    // The host's window focus: every host reports it here.
    void onFocusChanged(bool focused);
    // The one shut-down: saves the record (once loading has read it), then
    // frees everything and ends the director. Every host ends through it.
    void destroyGame();
    // initShared() has read the record, so a save keeps the player's progress.
    bool isRecordLoaded() const { return m_recordLoaded; }
    // The window lost the focus: a running, unpaused stage pauses with its
    // pause panel, as its pause button would. True when it paused.
    bool pauseStageForFocusLoss();

    // The last result of a stage, kept until the result screen exists to take it.
    bool hasLastResult() const { return m_hasLastResult; }
    const GameResult& lastResult() const { return m_lastResult; }
    void setLastResult(const GameResult& result);

    // Sprite sheets loaded at start-up, in order.
    static const char* const kSpriteSheets[];
    static const int kSpriteSheetCount;

    GameWorld();

protected:
    ~GameWorld() override;

private:
    vx::RefPtr<vx::Layer> m_titleLayer;
    vx::RefPtr<vx::Layer> m_levelChoice;
    vx::RefPtr<vx::Layer> m_planeChoice;
    vx::RefPtr<vx::Layer> m_planeDetailInfo;
    vx::RefPtr<vx::Layer> m_weaponChoice;
    vx::RefPtr<vx::Layer> m_meterialSuply;
    bool m_soundOn = true;
    bool m_recordLoaded = false;
    std::function<void(bool)> m_onSoundChange;
    GameOptions m_options;
    std::function<void(const GameOptions&)> m_onOptionsChange;
    bool m_hasLastResult = false;
    GameResult m_lastResult;
};
