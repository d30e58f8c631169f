// Feeds arbitrary bytes to the save-record reader. Whatever it reads must
// write back as a whole 562-byte record that reads and writes back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/PlayerDatas.hpp"
#include "Classes/extension/io/IOHelper.hpp"
#include "engine/base/Log.hpp"

namespace {

std::string writeOut(const PlayerDatas& record)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (!out)
        std::abort();
    record.writeRecord(out);
    std::fclose(out);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

void readIn(PlayerDatas& record, const void* data, size_t size)
{
    FILE* in = IOHelper::openMemory(data, size);
    if (!in)
        return; // no stream: nothing to read
    record.readRecord(in, "fuzz input");
    std::fclose(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (vx::setLogSink([](vx::LogLevel, const std::string&) {}), true);
    (void)quiet;
    PlayerDatas first; // no init(): the defaults need the stage catalogue
    readIn(first, data, size);
    const std::string written = writeOut(first);
    if (written.size() != size_t(PlayerDatas::kRecordSize))
        std::abort();
    PlayerDatas second;
    readIn(second, written.data(), written.size());
    if (writeOut(second) != written)
        std::abort();
    return 0;
}
