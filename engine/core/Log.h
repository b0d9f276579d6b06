#pragma once

#include "engine/core/Signal.h"

#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

// Name of a level as written in log lines ("info", "warning", "error", "exception").
const char* LogLevelName(LogLevel level);
// Reads a level name; false when the text names none.
bool ParseLogLevel(std::string_view text, LogLevel& level);

// The program's log. Writes are thread-safe and go to stderr (and a file when one is set) at
// once; listeners of MessageLogged are called on the main thread: synchronously for lines
// written there, posted to it for lines written on other threads.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Exception(std::string_view message) { Write(LogLevel::Exception, message); }
    static void Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }

    static void Write(LogLevel level, std::string_view message);

    // Runs `work`, logging anything it throws as an exception line that names `where`.
    // This is the boundary every engine callback goes through. Returns false when it threw.
    static bool Guard(std::string_view where, const std::function<void()>& work);

    // Raised on the main thread with every line logged, whatever the sink level.
    static Signal<LogLevel, const std::string&>& MessageLogged();

    // Lines below this level are not written to stderr or the file (listeners still get them).
    static void SetSinkLevel(LogLevel level);
    // Also appends every line to `path`; an empty path stops the file sink.
    static void SetFile(const std::filesystem::path& path);
    // Stops writing to stderr (tests keep their output readable); listeners still get lines.
    static void SetQuiet(bool quiet);
};

// C#-style positional formatting: Format("{0} and {1}", a, b). A format that does not fit its
// arguments gives the format text itself rather than throwing.
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    try {
        return fmt::vformat(format, fmt::make_format_args(args...));
    } catch (const fmt::format_error&) {
        return std::string(format);
    }
}

}  // namespace engine
