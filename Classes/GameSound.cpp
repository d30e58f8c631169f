#include "GameSound.hpp"

#include "GameWorld.hpp"
#include "PlayerDatas.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"

#include <iterator>

namespace {

constexpr const char* kMusicFiles[GameSound::kMusicCount] = {
    "sfx/mainmenu.mp3",
    "sfx/stage.mp3",
    "sfx/boss.mp3",
};

// One theme per chapter; the first is also the stage music of the table.
constexpr const char* kStageThemes[] = {"sfx/stage.mp3", "sfx/stage_2.mp3", "sfx/stage_3.mp3"};

// Ogg Vorbis, not MP3: an MP3 decoder that ignores the encoder's delay
// plays 10 to 25 ms of silence before the sound, late for a shot.
constexpr const char* kEffectFiles[GameSound::kEffectCount] = {
    "sfx/title.ogg",       "sfx/warning.ogg", "sfx/laser1.ogg",      "sfx/laser2.ogg",      "sfx/power_full.ogg",
    "sfx/power_up.ogg",    "sfx/bullet.ogg",  "sfx/explosion_1.ogg", "sfx/explosion_2.ogg", "sfx/button.ogg",
    "sfx/button_back.ogg", "sfx/coin.ogg",    "sfx/win.ogg",
};

bool soundOn() { return GameWorld::shared()->isSoundOn(); }

// The file last handed to the music channel by the game: a jingle plays on
// that channel too, so "music is playing" alone does not say which.
const char* s_musicPlaying = nullptr;

} // namespace

const char* GameSound::musicFile(int id) { return id >= 0 && id < kMusicCount ? kMusicFiles[id] : nullptr; }

const char* GameSound::effectFile(int id) { return id >= 0 && id < kEffectCount ? kEffectFiles[id] : nullptr; }

const char* GameSound::stageMusicFile(int chapter)
{
    constexpr int kThemes = static_cast<int>(std::size(kStageThemes));
    // Chapter 2 gets the third theme; 3 or -1 falls back to the first.
    return kStageThemes[chapter >= 0 && chapter < kThemes ? chapter : 0];
}

const char* GameSound::jingleFile(bool victory) { return victory ? "sfx/victory.mp3" : "sfx/defeat.mp3"; }

void GameSound::playBGM(int id)
{
    const bool on = soundOn();
    VX_LOG_DEBUG("sound bg:%s", on ? "true" : "false");
    if (!on)
        return;
    const char* file = id == kMusicStage ? stageMusicFile(PlayerDatas::shared()->getChapterIndex()) : musicFile(id);
    if (!file)
        return;
    vx::AudioEngine::shared().playBackgroundMusic(file, true);
    s_musicPlaying = file;
}

void GameSound::playMenuMusic()
{
    if (vx::AudioEngine::shared().isBackgroundMusicPlaying() && s_musicPlaying == musicFile(kMusicMainMenu))
        return;
    playBGM(kMusicMainMenu);
}

void GameSound::playResultJingle(bool victory)
{
    if (!soundOn())
        return;
    vx::AudioEngine::shared().playBackgroundMusic(jingleFile(victory), false);
    s_musicPlaying = jingleFile(victory);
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
