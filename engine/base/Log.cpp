#include "engine/base/Log.hpp"

#include <cstdarg>
#include <cstdio>

namespace vx {

namespace {

LogSink& sink()
{
    static LogSink s;
    return s;
}

LogLevel g_minLevel = LogLevel::Debug;

} // namespace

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
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    if (sink()) {
        sink()(level, buffer);
        return;
    }
    if (level < g_minLevel)
        return;
    std::fprintf(stderr, "[%s] %s\n", logLevelName(level), buffer);
}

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
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path;
}

void assertFailed(const char* message, const char* file, const char* function, int line)
{
    logMessage(LogLevel::Error, "Assert failed: %s", message ? message : "");
    logMessage(LogLevel::Error, "%s function:%s line:%d", sourcePathOf(file).c_str(), function, line);
}

} // namespace vx
