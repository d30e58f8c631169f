#pragma once
// The default backend: plays nothing, records the calls in order and keeps
// the state a caller can query (music playing, volumes), so that headless
// runs and tests behave as if sound were there. Only the most recent
// kMaxRecordedCalls calls are kept: a long headless run (a soak, a replay)
// makes millions, and the record must not grow with them.
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.hpp"

namespace vx {

class SilentAudioBackend : public AudioBackend {
public:
    static constexpr size_t kMaxRecordedCalls = 4096;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return m_musicPlaying; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    unsigned playEffect(const std::string& path, bool loop) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }

    const std::vector<AudioCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    void record(const char* op, const std::string& path = {});

    std::vector<AudioCall> m_calls;
    bool m_hasMusic = false;
    bool m_musicPlaying = false;
    float m_musicVolume = kMaxVolume;
    float m_effectsVolume = kMaxVolume;
    unsigned m_nextEffectId = 1;
};

} // namespace vx
