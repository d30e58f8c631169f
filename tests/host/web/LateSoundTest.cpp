/*
 * Drives a wrapper that sits in front of an audio backend and holds back sounds whose file is
 * still empty. The inner backend records the calls that reach it, so a test asks the wrapper for
 * sounds, announces the files' arrival and compares the record with the calls it expects. Clearing
 * the record before the announcement separates what the arrival causes from what was asked for
 * earlier.
 */
#include "host/web/LateSound.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.hpp"

namespace {

using vx::AudioCall;

// An empty file stands for music still on its way; a file with bytes has come.
class LateSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string dir = ::testing::TempDir() + "late-sound";
        std::filesystem::create_directories(dir);
        waiting = dir + "/menu.mp3";
        here = dir + "/click.ogg";
        std::ofstream(waiting, std::ios::trunc).close();
        std::ofstream(here, std::ios::trunc) << "OggS";
        auto inner = std::make_unique<vx::SilentAudioBackend>();
        // Taken before the move, which leaves inner empty. The wrapper holds the backend from then
        // on, so this pointer is good only as long as late is.
        silent = inner.get();
        late = std::make_unique<vxweb::LateSoundBackend>(std::move(inner));
    }

    std::vector<AudioCall> calls() const { return silent->calls(); }

    std::string waiting;
    std::string here;
    vx::SilentAudioBackend* silent = nullptr;
    std::unique_ptr<vxweb::LateSoundBackend> late;
};

TEST_F(LateSoundTest, MusicWaitingForItsFileStartsWhenTheFilesArrive)
{
    late->playBackgroundMusic(waiting, true);
    EXPECT_TRUE(vxweb::LateSoundBackend::musicWaiting());
    EXPECT_TRUE(late->isBackgroundMusicPlaying()) << "the game must not ask again";
    // A stop does get through, so music already playing ends while the new one is awaited.
    EXPECT_EQ(calls(), (std::vector<AudioCall>{{"stopBackgroundMusic", ""}}))
        << "the empty file never reaches the mixer";

    silent->clear();
    // Nothing has written to the file: it is still empty on disk, and the announcement alone
    // releases the music.
    vxweb::LateSoundBackend::filesArrived();
    EXPECT_FALSE(vxweb::LateSoundBackend::musicWaiting());
    EXPECT_EQ(calls(), (std::vector<AudioCall>{{"playBackgroundMusic", waiting}}));

    silent->clear();
    vxweb::LateSoundBackend::filesArrived();
    EXPECT_TRUE(calls().empty()) << "it starts once";
}

TEST_F(LateSoundTest, WhatWasAskedForSinceDecidesWhatPlaysOnArrival)
{
    const struct {
        const char* what;
        void (*since)(vxweb::LateSoundBackend&, const std::string& here);
        std::vector<AudioCall> (*onArrival)(const std::string& waiting);
    } cases[] = {
        {"stopped since: nothing", [](vxweb::LateSoundBackend& b, const std::string&) { b.stopBackgroundMusic(); },
         [](const std::string&) { return std::vector<AudioCall>{}; }},
        {"other music since: that one alone",
         [](vxweb::LateSoundBackend& b, const std::string& h) { b.playBackgroundMusic(h, true); },
         [](const std::string&) { return std::vector<AudioCall>{}; }},
        {"paused since: played and paused",
         [](vxweb::LateSoundBackend& b, const std::string&) { b.pauseBackgroundMusic(); },
         [](const std::string& w) {
             return std::vector<AudioCall>{{"playBackgroundMusic", w}, {"pauseBackgroundMusic", ""}};
         }},
    };
    for (const auto& c : cases) {
        // Run again by hand for each case: the case before has announced the arrival, and the
        // music must be waiting anew.
        SetUp();
        late->playBackgroundMusic(waiting, true);
        c.since(*late, here);
        // Drops what since() itself sent on, such as the other music's own start in the second
        // case.
        silent->clear();
        vxweb::LateSoundBackend::filesArrived();
        EXPECT_EQ(calls(), c.onArrival(waiting)) << c.what;
    }
}

TEST_F(LateSoundTest, EffectsOfLateFilesAreSkippedUntilTheyArriveAndOthersPassStraightThrough)
{
    EXPECT_EQ(late->playEffect(waiting, false), 0u);
    late->preloadEffect(waiting);
    EXPECT_TRUE(calls().empty());

    late->playEffect(here, false);
    late->playBackgroundMusic(here, false);
    EXPECT_EQ(calls(), (std::vector<AudioCall>{{"playEffect", here}, {"playBackgroundMusic", here}}));

    silent->clear();
    vxweb::LateSoundBackend::filesArrived();
    // Just this request is recorded: the effect and the preload held back above are dropped, not
    // kept for later as music is.
    late->playEffect(waiting, false);
    EXPECT_EQ(calls(), (std::vector<AudioCall>{{"playEffect", waiting}}));
}

} // namespace
