/*
 * Answers like a real device without one: each command adds an entry to the call list through
 * record(), and those that affect music or volume also update the state the getters report.
 * Nothing is decoded or timed, so music counts as playing until it is paused or stopped, even when
 * not looped.
 */
#include "engine/audio/SilentAudioBackend.hpp"

namespace vx {

// At 4096 entries the oldest 2048 go and the new call makes 2049, so the erase recurs once per
// 2048 calls.
void SilentAudioBackend::record(const char* op, const std::string& path)
{
    // Dropping the older half at once keeps the cost of a call constant.
    if (m_calls.size() >= kMaxRecordedCalls)
        m_calls.erase(m_calls.begin(), m_calls.begin() + long(kMaxRecordedCalls / 2));
    m_calls.push_back({op, path});
}

void SilentAudioBackend::playBackgroundMusic(const std::string& path, bool /*loop*/)
{
    record("playBackgroundMusic", path);
    m_hasMusic = true;
    m_musicPlaying = true;
}

void SilentAudioBackend::stopBackgroundMusic()
{
    record("stopBackgroundMusic");
    m_hasMusic = false;
    m_musicPlaying = false;
}

void SilentAudioBackend::pauseBackgroundMusic()
{
    record("pauseBackgroundMusic");
    m_musicPlaying = false;
}

void SilentAudioBackend::resumeBackgroundMusic()
{
    record("resumeBackgroundMusic");
    // After a stop there is no music to resume, so the flag stays false.
    m_musicPlaying = m_hasMusic;
}

void SilentAudioBackend::setBackgroundMusicVolume(float volume)
{
    record("setBackgroundMusicVolume");
    m_musicVolume = clampVolume(volume);
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool /*loop*/)
{
    record("playEffect", path);
    // Ids start at 1 because 0 means the effect could not play.
    return m_nextEffectId++;
}

void SilentAudioBackend::preloadEffect(const std::string& path) { record("preloadEffect", path); }
void SilentAudioBackend::unloadEffect(const std::string& path) { record("unloadEffect", path); }
void SilentAudioBackend::pauseAllEffects() { record("pauseAllEffects"); }
void SilentAudioBackend::resumeAllEffects() { record("resumeAllEffects"); }
void SilentAudioBackend::stopAllEffects() { record("stopAllEffects"); }

void SilentAudioBackend::setEffectsVolume(float volume)
{
    record("setEffectsVolume");
    m_effectsVolume = clampVolume(volume);
}

} // namespace vx
