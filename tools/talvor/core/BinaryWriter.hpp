#pragma once
// Writes the primitives of the editor's binary files exactly as IOHelper
// reads them: little-endian ints and floats, one-byte bools, strings as an
// int byte count and the bytes. Used by `talvor build` and the tests only;
// the game itself writes no editor file. The caller owns the FILE*.
#include <cstdio>
#include <string>

namespace talvor {

class BinaryWriter {
public:
    explicit BinaryWriter(FILE* file) : m_file(file) {}

    void writeInt(int value);
    void writeFloat(float value);
    void writeBool(bool value);
    void writeString(const std::string& text);

    // False once any write stored less than asked.
    bool ok() const { return m_ok; }

private:
    FILE* m_file;
    bool m_ok = true;
};

} // namespace talvor
