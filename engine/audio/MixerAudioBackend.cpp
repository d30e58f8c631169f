// The SDL2_mixer backend: music through Mix_Music, effects as cached
// Mix_Chunks on mixer channels. An effect's id is its channel + 1.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>

#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/SoundFileCheck.hpp"
#include "engine/base/Log.hpp"

namespace vx {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kEffectChannels = 32;
constexpr int kLoopForever = -1;

// The volume is clamped to 0..max, so adding a half and truncating rounds to nearest.
int toMixerVolume(float volume)
{
    // The mixer's full volume is 128, so 80 on the 0..100 scale becomes 102.4, and the half added
    // before the cast leaves 102.
    const float level = clampVolume(volume) / kMaxVolume * MIX_MAX_VOLUME;
    return static_cast<int>(level + 0.5f); // NOLINT(bugprone-incorrect-roundings)
}

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() { Mix_AllocateChannels(kEffectChannels); }
    ~MixerAudioBackend() override
    {
        // The order matters: playback stops before the chunks and the music it reads are freed,
        // and these are freed before the device closes.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : m_chunks)
            Mix_FreeChunk(chunk);
        if (m_music)
            Mix_FreeMusic(m_music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The last user of SDL frees its globals too.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }

    void playBackgroundMusic(const std::string& path, bool loop) override
    {
        // Frees the previous track first, so a file that then fails to load leaves silence, not
        // the old music. Asking for the track already playing starts it again from the beginning.
        stopBackgroundMusic();
        if (m_badMusic.count(path))
            return;
        if (const std::string problem = soundFileProblem(path); !problem.empty()) {
            m_badMusic.insert(path);
            VX_LOG_WARN("AudioEngine: cannot load music \"%s\": %s", path.c_str(), problem.c_str());
            return;
        }
        // Played all the same, but not without a word (once per file).
        if (const std::string cut = musicCutProblem(path); !cut.empty() && m_cutMusic.insert(path).second)
            VX_LOG_WARN("AudioEngine: music \"%s\" is %s", path.c_str(), cut.c_str());
        m_music = Mix_LoadMUS(path.c_str());
        if (!m_music) {
            m_badMusic.insert(path);
            VX_LOG_WARN("AudioEngine: cannot load music \"%s\": %s", path.c_str(), Mix_GetError());
            return;
        }
        Mix_VolumeMusic(toMixerVolume(m_musicVolume));
        // Mix_PlayMusic counts plays, so 1 means once; Mix_PlayChannel in playEffect counts extra
        // repeats, so there 0 means once. A failure here does not put the file in m_badMusic, so
        // the next call tries it again.
        if (Mix_PlayMusic(m_music, loop ? kLoopForever : 1) != 0)
            VX_LOG_WARN("AudioEngine: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
    }

    void stopBackgroundMusic() override
    {
        Mix_HaltMusic();
        if (m_music)
            Mix_FreeMusic(m_music);
        m_music = nullptr;
    }

    void pauseBackgroundMusic() override { Mix_PauseMusic(); }
    void resumeBackgroundMusic() override { Mix_ResumeMusic(); }
    // Mix_PlayingMusic stays true for a paused track, hence the second test.
    bool isBackgroundMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

    void setBackgroundMusicVolume(float volume) override
    {
        m_musicVolume = clampVolume(volume);
        Mix_VolumeMusic(toMixerVolume(m_musicVolume));
    }
    float getBackgroundMusicVolume() const override { return m_musicVolume; }

    unsigned playEffect(const std::string& path, bool loop) override
    {
        Mix_Chunk* chunk = load(path);
        if (!chunk)
            return 0;
        // Channel -1 takes the first free one. With all 32 busy the call fails, so the new effect
        // is dropped and no playing one is cut off.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? kLoopForever : 0);
        if (channel < 0) {
            VX_LOG_WARN("AudioEngine: cannot play effect \"%s\": %s", path.c_str(), Mix_GetError());
            return 0;
        }
        Mix_Volume(channel, toMixerVolume(m_effectsVolume));
        // Channel 0 gives id 1 and channel 31 gives id 32, which leaves 0 free to mean failure.
        return static_cast<unsigned>(channel) + 1;
    }

    void preloadEffect(const std::string& path) override { load(path); }

    // Passing -1 to Mix_AllocateChannels only asks for the channel count. The next play of an
    // unloaded effect reads its file again.
    void unloadEffect(const std::string& path) override
    {
        const auto it = m_chunks.find(path);
        if (it == m_chunks.end())
            return;
        // A chunk still on a channel must not be freed under it.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_GetChunk(channel) == it->second)
                Mix_HaltChannel(channel);
        Mix_FreeChunk(it->second);
        m_chunks.erase(it);
    }

    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void stopAllEffects() override { Mix_HaltChannel(-1); }

    void setEffectsVolume(float volume) override
    {
        m_effectsVolume = clampVolume(volume);
        // Channel -1 means all channels, so effects already sounding change volume too.
        Mix_Volume(-1, toMixerVolume(m_effectsVolume));
    }
    float getEffectsVolume() const override { return m_effectsVolume; }

    size_t cachedEffects() const { return m_chunks.size(); }

private:
    // Returns the cached chunk or decodes the file on first use; null when it cannot be loaded.
    // The chunk stays owned by m_chunks, so callers must not free it or keep it past unloadEffect.
    Mix_Chunk* load(const std::string& path)
    {
        if (const auto it = m_chunks.find(path); it != m_chunks.end())
            return it->second;
        if (m_badEffects.count(path))
            return nullptr;
        if (const std::string problem = soundFileProblem(path); !problem.empty()) {
            m_badEffects.insert(path);
            VX_LOG_WARN("AudioEngine: cannot load effect \"%s\": %s", path.c_str(), problem.c_str());
            return nullptr;
        }
        // We close the stream ourselves: the mixer leaks it when it cannot
        // decode the file and was asked to free it.
        SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
        Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
        if (stream)
            SDL_RWclose(stream);
        if (!chunk) {
            m_badEffects.insert(path);
            VX_LOG_WARN("AudioEngine: cannot load effect \"%s\": %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        m_chunks.emplace(path, chunk);
        return chunk;
    }

    // Owned; stays set after a track ends by itself, until the next stop or play frees it.
    Mix_Music* m_music = nullptr;
    std::map<std::string, Mix_Chunk*> m_chunks;
    // Files that would not decode: reported once, not read again.
    std::set<std::string> m_badEffects, m_badMusic, m_cutMusic;
    float m_musicVolume = kMaxVolume;
    float m_effectsVolume = kMaxVolume;
};

} // namespace

std::unique_ptr<AudioBackend> createMixerBackend()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        VX_LOG_WARN("AudioEngine: no sound: SDL audio cannot start: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        VX_LOG_WARN("AudioEngine: no sound: the mixer cannot open: %s", Mix_GetError());
        // Undoes the subsystem start above, since no backend will exist to do it in its
        // destructor.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerAudioBackend>();
}

} // namespace vx
