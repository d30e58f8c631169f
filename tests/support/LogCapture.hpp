#pragma once
// Captures the engine log for the life of the object, so a test can assert
// the exact lines a failure writes.
#include <string>
#include <vector>

#include "engine/base/Log.hpp"

namespace vxtest {

class LogCapture {
public:
    LogCapture()
    {
        vx::setLogSink([this](vx::LogLevel level, const std::string& line) { lines.push_back({level, line}); });
    }
    ~LogCapture() { vx::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        vx::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    bool contains(const std::string& text) const
    {
        for (const Line& l : lines)
            if (l.text == text)
                return true;
        return false;
    }
    bool containsSubstring(const std::string& text) const
    {
        for (const Line& l : lines)
            if (l.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Line& l : lines)
            out.push_back(l.text);
        return out;
    }
};

} // namespace vxtest
