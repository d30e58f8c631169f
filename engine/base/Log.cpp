/*
 * Formats messages and sends them to the installed sink or, when there is none, to stderr, where
 * the minimum level and the repeat filter apply. A failed assertion takes the same path as two
 * error messages, the second naming its source by a shortened path.
 */
#include "engine/base/Log.hpp"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace vx {

namespace {

// A local static is built on first use, so a message logged from another file's static constructor
// finds it ready.
LogSink& sink()
{
    static LogSink s;
    return s;
}

LogLevel g_minLevel = LogLevel::Debug;

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// The cast keeps bytes above 127 from being sign-extended into the high bits where char is signed.
uint64_t hashOf(const std::string& text)
{
    uint64_t h = kFnvOffset;
    for (const char c : text)
        h = (h ^ static_cast<uint8_t>(c)) * kFnvPrime;
    return h;
}

// Divides the base out: 100 goes to 10, then 1, and passes; 20 stops at 2 and fails. n must not be
// 0, which would never leave the loop; admit() passes 2 or more.
bool isPowerOf(uint64_t n, uint64_t base)
{
    while (n % base == 0)
        n /= base;
    return n == 1;
}

} // namespace

std::string LogRepeats::admit(const std::string& text)
{
    const uint64_t key = hashOf(text);
    auto found = m_seen.find(key);
    if (found == m_seen.end()) {
        if (m_seen.size() < kRemembered)
            m_seen.emplace(key, 1);
        return text;
    }
    // The first sighting was stored as 1, so the second makes 2 and is held back, and the tenth is
    // printed with its count.
    const uint64_t times = ++found->second;
    if (!isPowerOf(times, kSayEvery))
        return {};
    return "(" + std::to_string(times) + " times so far) " + text;
}

const char* logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void setLogSink(LogSink s) { sink() = std::move(s); }

void setMinLogLevel(LogLevel level) { g_minLevel = level; }

void logMessage(LogLevel level, const char* fmt, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, fmt);
    // Text beyond 2047 characters is cut off; the last byte holds the terminator.
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    // Comes before the level test, so the minimum level does not affect what a sink receives.
    if (sink()) {
        sink()(level, buffer);
        return;
    }
    if (level < g_minLevel)
        return;
    if (level < LogLevel::Warning) {
        std::fprintf(stderr, "[%s] %s\n", logLevelName(level), buffer);
        return;
    }
    static std::mutex guard;
    static LogRepeats repeats;
    const std::lock_guard<std::mutex> lock(guard);
    // The level is not part of the text, so the same words as a warning and as an error share one
    // count.
    const std::string line = repeats.admit(buffer);
    if (!line.empty())
        std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.c_str());
}

// The rightmost root wins, then a "/tests" just before it is kept: "/w/tests/engine/a/B.cpp" is
// first cut at "/engine/", moved back to "/tests", and ends as "tests/engine/a/B". A path with no
// known root loses only its extension.
std::string sourcePathOf(const char* file)
{
    std::string path = file ? file : "";
    // The build maps the source root away; strip what a build without the
    // mapping leaves in front of the source trees. A path that already starts
    // at a tree is kept whole ("tests/engine/..." is not "engine/...").
    static const char* const kRoots[] = {"Classes/", "engine/", "host/", "tools/", "tests/"};
    bool relative = false;
    for (const char* root : kRoots)
        relative = relative || path.rfind(root, 0) == 0;
    size_t cut = std::string::npos;
    for (const char* root : kRoots) {
        const size_t at = relative ? std::string::npos : path.rfind(std::string("/") + root);
        if (at != std::string::npos && (cut == std::string::npos || at > cut))
            cut = at;
    }
    // The test trees mirror the others: keep "tests/" in front of them.
    static const std::string kTests = "/tests";
    if (cut != std::string::npos && cut >= kTests.size() &&
        path.compare(cut - kTests.size(), kTests.size(), kTests) == 0)
        cut -= kTests.size();
    if (cut != std::string::npos)
        path.erase(0, cut + 1);
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // Only a dot after the last slash starts an extension; one in a directory name stays.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path;
}

void assertFailed(const char* message, const char* file, const char* function, int line)
{
    // The message goes in as an argument, not as the format, so a percent sign in it is printed as
    // it is.
    logMessage(LogLevel::Error, "Assert failed: %s", message ? message : "");
    logMessage(LogLevel::Error, "%s function:%s line:%d", sourcePathOf(file).c_str(), function, line);
}

} // namespace vx
