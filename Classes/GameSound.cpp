#include "GameSound.hpp"

#include "GameWorld.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"

namespace {

constexpr const char* kMusicFiles[GameSound::kMusicCount] = {
    "sfx/mainmenu.mp3",
    "sfx/stage.mp3",
    "sfx/boss.mp3",
};

constexpr const char* kEffectFiles[GameSound::kEffectCount] = {
    "sfx/title.mp3",       "sfx/warning.ogg",     "sfx/laser1.ogg", "sfx/laser2.ogg", "sfx/power_full.mp3",
    "sfx/power_up.mp3",    "sfx/bullet.mp3",      "sfx/explosion_1.mp3", "sfx/explosion_2.mp3",
    "sfx/button.ogg",      "sfx/button_back.ogg", "sfx/coin.ogg",   "sfx/win.mp3",
};

bool soundOn() { return GameWorld::shared()->isSoundOn(); }

} // namespace

const char* GameSound::musicFile(int id) { return id >= 0 && id < kMusicCount ? kMusicFiles[id] : nullptr; }

const char* GameSound::effectFile(int id) { return id >= 0 && id < kEffectCount ? kEffectFiles[id] : nullptr; }

void GameSound::playBGM(int id)
{
    const bool on = soundOn();
    VX_LOG_DEBUG("sound bg:%s", on ? "true" : "false");
    if (!on)
        return;
    if (const char* file = musicFile(id))
        vx::AudioEngine::shared().playBackgroundMusic(file, true);
}

void GameSound::playEffect(int id)
{
    if (!soundOn())
        return;
    if (const char* file = effectFile(id))
        vx::AudioEngine::shared().playEffect(file, false);
}

void GameSound::preloadAllEffect()
{
    for (const char* file : kEffectFiles)
        vx::AudioEngine::shared().preloadEffect(file);
}

void GameSound::releaseAllEffect()
{
    for (const char* file : kEffectFiles)
        vx::AudioEngine::shared().unloadEffect(file);
}
