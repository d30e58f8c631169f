/*
 * Stands between the game and a real audio backend and holds back sounds whose files are still
 * empty. One music request at most waits, as path, loop and pause state; filesArrived() finds the
 * live backend through a static pointer and starts that request. Until then each music call
 * updates the waiting state as well as the inner backend, so a later play, stop or pause decides
 * what is heard.
 */
#include "host/web/LateSound.hpp"

#include <sys/stat.h>

#include <utility>

namespace vxweb {

namespace {

LateSoundBackend*& current()
{
    static LateSoundBackend* backend = nullptr;
    return backend;
}

} // namespace

LateSoundBackend::LateSoundBackend(std::unique_ptr<vx::AudioBackend> inner) : m_inner(std::move(inner))
{
    current() = this;
}

LateSoundBackend::~LateSoundBackend()
{
    // A newer backend may have registered itself since; its pointer must stay.
    if (current() == this)
        current() = nullptr;
}

void LateSoundBackend::filesArrived()
{
    if (current())
        current()->arrived();
}

bool LateSoundBackend::musicWaiting() { return current() && !current()->m_pendingMusic.empty(); }

void LateSoundBackend::arrived()
{
    m_arrived = true;
    if (m_pendingMusic.empty())
        return;
    // The path is emptied before playing, so isBackgroundMusicPlaying() asks the inner backend
    // from here on.
    const std::string path = std::exchange(m_pendingMusic, {});
    m_inner->playBackgroundMusic(path, m_pendingLoop);
    // A pause that came during the wait reached the inner backend before this music did, so it is
    // repeated now.
    if (m_pendingPaused)
        m_inner->pauseBackgroundMusic();
}

// An empty file is one of the late ones, not yet here.
bool LateSoundBackend::waiting(const std::string& path) const
{
    // After the arrival an empty file no longer counts as late and goes to the inner backend like
    // any other. So does a missing file at any time, because stat fails for it.
    if (m_arrived)
        return false;
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && info.st_size == 0;
}

void LateSoundBackend::playBackgroundMusic(const std::string& path, bool loop)
{
    m_pendingMusic.clear();
    if (!waiting(path)) {
        m_inner->playBackgroundMusic(path, loop);
        return;
    }
    // The previous track would otherwise play on while the new one waits.
    m_inner->stopBackgroundMusic();
    m_pendingMusic = path;
    m_pendingLoop = loop;
    m_pendingPaused = false;
}

void LateSoundBackend::stopBackgroundMusic()
{
    m_pendingMusic.clear();
    m_inner->stopBackgroundMusic();
}

void LateSoundBackend::pauseBackgroundMusic()
{
    m_pendingPaused = true;
    m_inner->pauseBackgroundMusic();
}

void LateSoundBackend::resumeBackgroundMusic()
{
    m_pendingPaused = false;
    m_inner->resumeBackgroundMusic();
}

bool LateSoundBackend::isBackgroundMusicPlaying() const
{
    // Waiting music reports itself as playing unless paused, so callers see the state they asked
    // for.
    return !m_pendingMusic.empty() ? !m_pendingPaused : m_inner->isBackgroundMusicPlaying();
}

void LateSoundBackend::setBackgroundMusicVolume(float volume) { m_inner->setBackgroundMusicVolume(volume); }
float LateSoundBackend::getBackgroundMusicVolume() const { return m_inner->getBackgroundMusicVolume(); }

unsigned LateSoundBackend::playEffect(const std::string& path, bool loop)
{
    return waiting(path) ? 0 : m_inner->playEffect(path, loop);
}

void LateSoundBackend::preloadEffect(const std::string& path)
{
    if (!waiting(path))
        m_inner->preloadEffect(path);
}

void LateSoundBackend::unloadEffect(const std::string& path) { m_inner->unloadEffect(path); }
void LateSoundBackend::pauseAllEffects() { m_inner->pauseAllEffects(); }
void LateSoundBackend::resumeAllEffects() { m_inner->resumeAllEffects(); }
void LateSoundBackend::stopAllEffects() { m_inner->stopAllEffects(); }
void LateSoundBackend::setEffectsVolume(float volume) { m_inner->setEffectsVolume(volume); }
float LateSoundBackend::getEffectsVolume() const { return m_inner->getEffectsVolume(); }

} // namespace vxweb
