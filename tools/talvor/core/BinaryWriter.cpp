/*
 * Passes values to IOHelper or fwrite and keeps one success flag that never recovers; ints and
 * bools are checked by how far the file position moved, so the file must be seekable.
 */
#include "tools/talvor/core/BinaryWriter.hpp"

#include <cstdint>
#include <cstring>

#include "extension/io/IOHelper.hpp"

namespace talvor {

void BinaryWriter::writeInt(int value)
{
    const long before = std::ftell(m_file);
    IOHelper::writeInt(m_file, value);
    m_ok = m_ok && std::ftell(m_file) == before + 4;
}

void BinaryWriter::writeFloat(float value)
{
    int bits = 0;
    static_assert(sizeof bits == sizeof value);
    // Copies the bits instead of converting the number, so 1.0f goes out as 0x3F800000.
    std::memcpy(&bits, &value, sizeof bits);
    writeInt(bits);
}

void BinaryWriter::writeBool(bool value)
{
    const long before = std::ftell(m_file);
    IOHelper::writeBool(m_file, value);
    m_ok = m_ok && std::ftell(m_file) == before + 1;
}

void BinaryWriter::writeString(const std::string& text)
{
    writeInt(int(text.size()));
    if (!text.empty())
        m_ok = m_ok && std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
}

} // namespace talvor
