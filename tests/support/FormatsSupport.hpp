/*
 * Builds binary input in memory and offers it as a FILE stream, so the format readers can be
 * tested without files on disk. Bytes appends values through chained calls, MemFile opens a stream
 * over a copy of the result, and FormatsTest clears the registries on both sides of a test.
 */
#pragma once
// Helpers for the format tests: hand-made little-endian bytes, a memory
// stream over them, and a fixture that empties the registries around a test.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AirframeModel.hpp"
#include "ContentLifetime.hpp"
#include "Danmaku.hpp"
#include "TraceGroup.hpp"
#include "extension/io/IOHelper.hpp"
#include "support/EngineFixture.hpp"

namespace vxtest {

struct Bytes {
    std::vector<uint8_t> data;

    Bytes& i(int v)
    {
        // Shifting an unsigned copy puts the lowest byte first on any machine: 0x01020304 becomes
        // 04 03 02 01.
        const auto u = uint32_t(v);
        for (int k = 0; k < 4; ++k)
            data.push_back(uint8_t(u >> (8 * k)));
        return *this;
    }
    Bytes& f(float v)
    {
        int bits;
        // Copying the bits keeps the float's exact pattern, where a cast would round 1.5 to 1.
        std::memcpy(&bits, &v, 4);
        return i(bits);
    }
    Bytes& b(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& s(const std::string& text)
    {
        // A string is its length as four bytes, then its characters without a terminating zero.
        i(int(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& raw(std::initializer_list<uint8_t> bytes)
    {
        data.insert(data.end(), bytes);
        return *this;
    }
    Bytes& append(const Bytes& o)
    {
        data.insert(data.end(), o.data.begin(), o.data.end());
        return *this;
    }
    size_t size() const { return data.size(); }
};

// A read stream over bytes; closed with the object.
class MemFile {
public:
    // The stream is opened over the member's copy, so a temporary may be passed in.
    explicit MemFile(const std::vector<uint8_t>& bytes) : m_bytes(bytes)
    {
        m_file = IOHelper::openMemory(m_bytes.data(), m_bytes.size());
    }
    explicit MemFile(const Bytes& bytes) : MemFile(bytes.data) {}
    ~MemFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    // A copy would close the same stream twice.
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    FILE* get() const { return m_file; }
    operator FILE*() const { return m_file; }
    long position() const { return std::ftell(m_file); }

private:
    std::vector<uint8_t> m_bytes;
    FILE* m_file = nullptr;
};

inline void purgeRegistries()
{
    ContentLifetime::purge(ContentLifetime::kRegistries);
    TraceGroup::setWidthModulus(0);
    TraceGroup::setHeightModulus(0);
}

class FormatsTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Purging first keeps leftovers out of the base class's starting object count.
        purgeRegistries();
        EngineTest::SetUp();
    }
    void TearDown() override
    {
        // Registered objects must be gone before the base class checks for leaks.
        purgeRegistries();
        EngineTest::TearDown();
    }
};

} // namespace vxtest
