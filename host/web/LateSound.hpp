#pragma once
// Sound that arrives after the game starts: the page's first load leaves the
// music out (host/web/CMakeLists.txt) and fetches it in the background, with
// an empty file standing in for each until it is there (shell.html). This
// backend wraps the real one: music asked for while its file is still empty
// waits and starts when the files arrive (unless something else was asked
// for since); an effect whose file is empty is skipped. Everything else goes
// straight through. Plain C++ (no emscripten): the host tests build it.
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.hpp"

namespace vxweb {

class LateSoundBackend final : public vx::AudioBackend {
public:
    explicit LateSoundBackend(std::unique_ptr<vx::AudioBackend> inner);
    ~LateSoundBackend() override;

    // The page has written every late file: the waiting music starts.
    static void filesArrived();
    // Music asked for is waiting for its file.
    static bool musicWaiting();

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;

private:
    void arrived();
    bool waiting(const std::string& path) const;

    std::unique_ptr<vx::AudioBackend> m_inner;
    bool m_arrived = false;
    std::string m_pendingMusic;
    bool m_pendingLoop = false;
    bool m_pendingPaused = false;
};

} // namespace vxweb
