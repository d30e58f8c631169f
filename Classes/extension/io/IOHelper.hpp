#pragma once
// Stateless little-endian read and write primitives for the game's binary
// files (editor project, level files, save record), on stdio streams.
//
// Every read checks what is left in the stream: past the end a value reads as
// 0 (0.0, false, ""), and a string length or a count larger than the bytes
// that are left reads as empty or 0 without allocating. The caller owns the
// FILE*; nothing here closes it.
#include <cstddef>
#include <cstdio>
#include <string>

class IOHelper {
public:
    IOHelper() = delete;

    // An int byte count, then that many bytes of UTF-8; the text ends before
    // an embedded NUL, but all bytes are consumed. Bytes that are not UTF-8
    // come back as U+FFFD (and are counted, badTexts()), so that a damaged
    // name never reaches a JSON writer that would refuse it.
    static std::string readUTF8String(FILE* pfile);
    static int readInt(FILE* pfile);
    static float readFloat(FILE* pfile);
    // Any non-zero byte is true.
    static bool readBool(FILE* pfile);

    static void writeInt(FILE* pfile, const int& value);
    static void writeBool(FILE* pfile, const bool& value);

    // Copies the packaged file `name` into the writable directory ('/'
    // becomes '_') and returns the copy's full path; overwritten every call.
    // The copy is written beside its place and renamed over it only once it
    // is whole, so a failed copy never truncates a good one. When the
    // packaged file cannot be read the result is empty (nothing is touched);
    // when the copy cannot be written (no writable directory, a read-only or
    // full disk) the failure is logged with the path and the reason and the
    // packaged file's own path is returned, so that the content is still read.
    static std::string copyData2WriteablePath(const char* name);

    // Bytes between the stream's position and its end; 0 for a null or
    // unseekable stream.
    static long bytesLeft(FILE* pfile);
    // True when no byte is left to read.
    static bool atEnd(FILE* pfile);
    // The loop test of a counted list: index < count and data left. A list
    // that ends with the data before its count is reached counts as a short read.
    static bool hasMore(FILE* pfile, int index, int count);
    // A count int, read as 0 when negative or larger than the bytes left:
    // every counted record takes at least one byte, so a larger count cannot
    // be real and must not drive an allocation.
    static int readCount(FILE* pfile);

    // How many reads so far found the data too short: a value past the end,
    // a negative count, or a count or string length larger than the bytes
    // left. A loader
    // compares it before and after a file to tell a whole file from a cut or
    // damaged one. Per thread.
    static unsigned long shortReads();
    // How many texts were not UTF-8 and were read with U+FFFD in place of
    // the bad bytes. Per thread, compared like shortReads().
    static unsigned long badTexts();

    // A read-only stream over a memory buffer (for fuzzing and tests); the
    // buffer must outlive the stream. Close it with fclose.
    static FILE* openMemory(const void* data, size_t size);
};
