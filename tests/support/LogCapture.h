#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace testsupport {

// Records every log line raised on the main thread while it lives, and keeps stderr quiet.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();

    const std::vector<Line>& Lines() const { return lines; }
    // Lines of exactly this level.
    std::vector<std::string> At(engine::LogLevel level) const;
    // Number of lines at this level whose text contains `fragment`.
    int Count(engine::LogLevel level, const std::string& fragment = "") const;
    // Lines at error level or above.
    int Errors() const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    engine::ScopedConnection connection;
};

}  // namespace testsupport
