/*
 * Sends a log line to stderr and the file on the calling thread, then hands it to listeners on the
 * main thread. One mutex guards the sinks and is released before listeners run, so a listener may
 * itself log or change the sinks without deadlock.
 */
#include "engine/core/Log.h"

#include "engine/core/MainThread.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct Sinks {
    std::mutex mutex;
    LogLevel sinkLevel = LogLevel::Info;
    bool quiet = false;
    std::ofstream file;
};

Sinks& GetSinks() {
    // Built on first use, so logging also works from static initialisers in other source files.
    static Sinks sinks;
    return sinks;
}

void WriteToSinks(LogLevel level, const std::string& message) {
    auto& sinks = GetSinks();
    // One lock covers the level check and both writes, so lines from different threads do not mix
    // and have the same order in each sink.
    std::lock_guard lock(sinks.mutex);
    if (level < sinks.sinkLevel) return;
    if (!sinks.quiet) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
    if (sinks.file.is_open()) {
        sinks.file << '[' << LogLevelName(level) << "] " << message << '\n';
        // Flushed per line, so the text has left the stream's buffer if the program dies right
        // after.
        sinks.file.flush();
    }
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

bool ParseLogLevel(std::string_view text, LogLevel& level) {
    for (auto candidate : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception}) {
        if (text == LogLevelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

void Log::Write(LogLevel level, std::string_view message) {
    // An owned copy, because the posted lambda can outlive the caller's view.
    std::string line(message);
    WriteToSinks(level, line);
    if (MainThread::IsMainThread()) {
        MessageLogged().Raise(level, line);
    } else {
        MainThread::Post([level, line] { MessageLogged().Raise(level, line); });
    }
}

bool Log::Guard(std::string_view where, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        Write(LogLevel::Exception, Format("{0}: {1}", where, e.what()));
    } catch (...) {
        // Reached by thrown values not derived from std::exception, which have no what() to
        // report.
        Write(LogLevel::Exception, Format("{0}: unknown exception", where));
    }
    return false;
}

Signal<LogLevel, const std::string&>& Log::MessageLogged() {
    static Signal<LogLevel, const std::string&> signal;
    return signal;
}

void Log::SetSinkLevel(LogLevel level) {
    std::lock_guard lock(GetSinks().mutex);
    GetSinks().sinkLevel = level;
}

void Log::SetFile(const std::filesystem::path& path) {
    auto& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    // Closed first, since opening a stream that is already open fails.
    if (sinks.file.is_open()) sinks.file.close();
    if (!path.empty()) sinks.file.open(path, std::ios::app);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(GetSinks().mutex);
    GetSinks().quiet = quiet;
}

}  // namespace engine
