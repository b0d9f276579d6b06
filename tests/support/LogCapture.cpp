/*
 * Gathers engine log messages in a vector through a subscription made in the constructor; each
 * query scans that vector afresh.
 */
#include "tests/support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    engine::Log::SetQuiet(true);
    // Held in a member because the handler captures `this`.
    connection = engine::Log::MessageLogged().Add(
        [this](engine::LogLevel level, const std::string& text) { lines.push_back({level, text}); });
}

LogCapture::~LogCapture() { engine::Log::SetQuiet(false); }

std::vector<std::string> LogCapture::At(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.level == level) out.push_back(line.text);
    return out;
}

// An empty `fragment` is found in any text, so the default counts the whole level.
int LogCapture::Count(engine::LogLevel level, const std::string& fragment) const {
    int n = 0;
    for (const auto& line : lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::Errors() const {
    int n = 0;
    // Relies on the enumerators being ordered by severity.
    for (const auto& line : lines)
        if (line.level >= engine::LogLevel::Error) ++n;
    return n;
}

}  // namespace testsupport
