/*
 * Puts one shared front over a replaceable backend: file names are resolved and volumes clamped
 * here, while the volumes and the music state live in the backend. Play and preload calls go
 * through resolve(), which stops a missing file before the backend sees it; pause, resume and stop
 * are forwarded as they are. m_recording says whether this class built the current backend itself,
 * and so decides which form of a name is passed on and whether recorded calls can be read.
 */
#include "engine/audio/AudioEngine.hpp"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/FileUtils.hpp"

namespace vx {

float clampVolume(float volume) { return std::clamp(volume, kMinVolume, kMaxVolume); }

AudioEngine& AudioEngine::shared()
{
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<SilentAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // Read before the move below empties the parameter; after it, the test would be true for a
    // real backend too.
    m_recording = !backend;
    m_backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    m_reported.clear();
}

// The static cast holds because m_recording is true only while the backend is one this class
// built. The reference points into that backend, so it must not be kept across setBackend().
const std::vector<AudioCall>& AudioEngine::recordedCalls() const
{
    static const std::vector<AudioCall> none;
    const auto* silent = m_recording ? static_cast<const SilentAudioBackend*>(m_backend.get()) : nullptr;
    return silent ? silent->calls() : none;
}

void AudioEngine::clearRecordedCalls()
{
    if (m_recording)
        static_cast<SilentAudioBackend*>(m_backend.get())->clear();
}

std::string AudioEngine::resolve(const std::string& file, const char* what)
{
    const std::string full = file.empty() ? std::string() : FileUtils::shared().fullPathForFilename(file);
    if (full.empty()) {
        // One report per name, not per operation: after a failed preload, playing the same file
        // logs nothing more.
        if (m_reported.insert(file).second)
            VX_LOG_WARN("AudioEngine: cannot %s \"%s\": file not found", what, file.c_str());
        return {};
    }
    // The recording backend keeps the caller's names, which is what tests compare.
    return m_recording ? file : full;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    const std::string path = resolve(file, "play music");
    if (!path.empty())
        m_backend->playBackgroundMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic() { m_backend->stopBackgroundMusic(); }
void AudioEngine::pauseBackgroundMusic() { m_backend->pauseBackgroundMusic(); }
void AudioEngine::resumeBackgroundMusic() { m_backend->resumeBackgroundMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return m_backend->isBackgroundMusicPlaying(); }
void AudioEngine::setBackgroundMusicVolume(float volume) { m_backend->setBackgroundMusicVolume(clampVolume(volume)); }
float AudioEngine::getBackgroundMusicVolume() const { return m_backend->getBackgroundMusicVolume(); }

unsigned AudioEngine::playEffect(const std::string& file, bool loop)
{
    const std::string path = resolve(file, "play effect");
    return path.empty() ? 0 : m_backend->playEffect(path, loop);
}

void AudioEngine::preloadEffect(const std::string& file)
{
    const std::string path = resolve(file, "preload effect");
    if (!path.empty())
        m_backend->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& file)
{
    // Unloading a file that is gone is harmless: pass the name through quietly.
    const std::string full = FileUtils::shared().fullPathForFilename(file);
    // The mixer backend caches effects under the full path, so the same form must be passed here
    // to find the entry.
    m_backend->unloadEffect(m_recording || full.empty() ? file : full);
}

void AudioEngine::pauseAllEffects() { m_backend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { m_backend->resumeAllEffects(); }
void AudioEngine::stopAllEffects() { m_backend->stopAllEffects(); }
void AudioEngine::setEffectsVolume(float volume) { m_backend->setEffectsVolume(clampVolume(volume)); }
float AudioEngine::getEffectsVolume() const { return m_backend->getEffectsVolume(); }

} // namespace vx
