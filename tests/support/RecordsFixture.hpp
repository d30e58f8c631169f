/*
 * Runs record tests against a scratch save folder and the catalogues in the source tree. SetUp
 * redirects the writable path and the search paths first and purges the singletons last, so
 * whatever a test then loads comes from the new places. TearDown purges, clears the commit hook
 * and puts the search paths back. The free functions read and write raw files directly, which lets
 * a test inspect or replace a save without going through the record classes.
 */
#pragma once
// A temporary writable directory and search paths on the shipped catalogues;
// every singleton of the records is dropped before and after each test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ContentLifetime.hpp"
#include "Classes/FighterDatas.hpp"
#include "Classes/PlayerDatas.hpp"
#include "Classes/RecordStore.hpp"
#include "Classes/StageDatas.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/platform/ScratchDir.hpp"

namespace recordstest {

namespace fs = std::filesystem;

inline std::string staticContentDir() { return std::string(VEXARIS_SOURCE_DIR) + "/content/static"; }

// A file that cannot be opened gives an empty vector, just as an empty file does, so check for
// existence separately where the difference matters.
inline std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content and reports no failure; the parent folder must already exist.
inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::trunc);
    out << text;
}

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the scratch folder is checked, because TearDown restores the paths even
        // when that check ends SetUp early.
        m_savedPaths = vx::FileUtils::shared().getSearchPaths();
        m_scratch = std::make_unique<vx::ScratchDir>("vexaris-records-");
        ASSERT_TRUE(m_scratch->ok()) << m_scratch->error();
        dir = m_scratch->path();
        vx::FileUtils::shared().setWritablePath(dir);
        vx::FileUtils::shared().setSearchPaths({staticContentDir()});
        purgeAll();
    }
    void TearDown() override
    {
        purgeAll();
        // The hook is static state of the store, so one left in place would carry over into the
        // next test.
        RecordStore::setCommitHook({});
        vx::FileUtils::shared().setWritablePath("");
        vx::FileUtils::shared().setSearchPaths(m_savedPaths);
        m_scratch.reset();
    }
    static void purgeAll() { ContentLifetime::purge(ContentLifetime::kRecord | ContentLifetime::kCatalogues); }
    // Search paths on a folder of the test's own property lists.
    std::string useFixtureFolder()
    {
        const std::string folder = dir + "/fixture";
        fs::create_directories(folder);
        // This replaces the search list instead of adding to it, so the shipped catalogues are no
        // longer on it and the test must supply the lists it needs. The purge that follows drops
        // catalogues already loaded from the old paths. The writable folder stays as it was.
        vx::FileUtils::shared().setSearchPaths({folder});
        purgeAll();
        return folder;
    }
    std::string recordPath() const { return recordPath(dir); }
    // Takes the folder as an argument so that a test can also name the save of a directory other
    // than its own.
    static std::string recordPath(const std::string& in) { return in + "/" + PlayerDatas::kRecordName + "_db"; }

    std::string dir;

private:
    std::vector<std::string> m_savedPaths;
    std::unique_ptr<vx::ScratchDir> m_scratch;
};

} // namespace recordstest
