#pragma once
// The engine's log and its assertion.
//
// Messages are printf-formatted (the game's texts are printf formats). They
// go to a sink: stderr by default, replaceable so that tests can capture the
// exact lines. The assertion never aborts: it logs "Assert failed: <msg>" and
// an error line naming the source (as "Classes/StageScene"), the function and
// the line, and execution goes on.
//
// On stderr a warning or an error is printed once, word for word: its
// repeats are counted and said again at the 10th, 100th, 1000th... time, so
// that a fault met at every bullet or frame cannot flood the log (a sink
// sees every line).
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace vx {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string&)>;

void logMessage(LogLevel level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void setLogSink(LogSink sink); // empty sink restores stderr
void setMinLogLevel(LogLevel level);
const char* logLevelName(LogLevel level);

// "engine/base/Ref.cpp" -> "engine/base/Ref": the form the assertion reports.
std::string sourcePathOf(const char* file);

void assertFailed(const char* message, const char* file, const char* function, int line);

// What of a repeated text is printed: the first time the text itself, then
// only at each power of ten, with the count in front. Remembers at most
// kRemembered texts (by hash); texts beyond those are printed every time.
class LogRepeats {
public:
    static constexpr size_t kRemembered = 4096;
    static constexpr uint64_t kSayEvery = 10;

    // The line to print for `text`; empty when it is held back.
    std::string admit(const std::string& text);

private:
    std::unordered_map<uint64_t, uint64_t> m_seen; // text hash -> times seen
};

} // namespace vx

#define VX_LOG_DEBUG(...) ::vx::logMessage(::vx::LogLevel::Debug, __VA_ARGS__)
#define VX_LOG_INFO(...) ::vx::logMessage(::vx::LogLevel::Info, __VA_ARGS__)
#define VX_LOG_WARN(...) ::vx::logMessage(::vx::LogLevel::Warning, __VA_ARGS__)
#define VX_LOG_ERROR(...) ::vx::logMessage(::vx::LogLevel::Error, __VA_ARGS__)

#define VX_ASSERT(cond, msg)                                                                                           \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::vx::assertFailed((msg), __FILE__, __func__, __LINE__);                                                   \
    } while (0)
