#pragma once
// The audio engine: one background music track and any number of effects.
// Backends: SDL2_mixer on the desktop; a silent one for headless runs and
// tests that records every call, so that a test asserts what would play.
//
// Volumes are on a 0..100 scale (the game sets 80 for music, 100 for
// effects); values outside it are clamped, and the mixer maps 100 to its
// full volume. Both volumes start at 100.
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vx {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    // Returns an id for the playing effect (0 when it could not play).
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

// The SDL2_mixer backend. Opens SDL audio and the mixer (44.1 kHz stereo);
// null, with one log line, when no audio device can be opened. The backend
// closes the mixer when destroyed.
std::unique_ptr<AudioBackend> createMixerBackend();

constexpr float kMinVolume = 0.0f;
constexpr float kMaxVolume = 100.0f;
float clampVolume(float volume);

// One recorded call of the silent backend: the operation's name
// ("playBackgroundMusic", "playEffect", ...) and its file argument, if any.
struct AudioCall {
    std::string op;
    std::string path;
    bool operator==(const AudioCall&) const = default;
};

class AudioEngine {
public:
    static AudioEngine& shared();

    // Takes ownership. Null restores the silent backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }

    // The calls the silent backend recorded (empty for other backends). The
    // silent backend records file names as the caller gave them, once they
    // resolve to an existing file; volume setters record an empty path.
    const std::vector<AudioCall>& recordedCalls() const;
    void clearRecordedCalls();

    // File names are resolved through the file utilities; a missing file is
    // one log line (the first time it is asked for) and nothing plays.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;
    unsigned playEffect(const std::string& file, bool loop = false);
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;

private:
    AudioEngine();
    // The path handed to the backend, or empty (logged) when the file is missing.
    std::string resolve(const std::string& file, const char* what);
    std::unique_ptr<AudioBackend> m_backend;
    // Missing files already reported: an effect played every frame must not
    // repeat its warning every frame. Forgotten with a new backend.
    std::set<std::string> m_reported;
    bool m_recording = true; // the backend is the silent, recording one
};

} // namespace vx
