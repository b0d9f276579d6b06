/*
 * Keeps a small process-wide state, guarded by one mutex, and builds the device services on it: a
 * cached id per data folder, the opener program, two hooks and the screen wish. Hooks are copied
 * out under the lock and called after it is released. OpenUrl filters the address, finds the
 * program and starts it through two forks and a pipe that brings back a start failure. The reset
 * hook returns the shared state to its starting values.
 */
#include "platform/device/Device.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#ifndef DOMINOES_VERSION
#define DOMINOES_VERSION "0.0.0"
#endif

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    std::map<std::filesystem::path, std::string> ids;  // by data folder
    std::filesystem::path opener = "xdg-open";
    std::function<void()> quitHook;
    std::function<void(bool)> awakeHook;
    bool awake = false;
};

State& GetState() {
    static State state;
    // The static's initialiser registers the reset hook once, on the first call, however often
    // GetState runs.
    static const bool registered = [] {
        engine::ProcessState::AddResetHook("platform::Device", [] {
            std::lock_guard lock(GetState().mutex);
            GetState().ids.clear();
            GetState().opener = "xdg-open";
            GetState().quitHook = nullptr;
            GetState().awakeHook = nullptr;
            GetState().awake = false;
        });
        return true;
    }();
    (void)registered;
    return state;
}

// Upper-case digits are refused, as NewDeviceId writes only lower-case ones; surrounding space
// must be trimmed first.
bool IsDeviceId(const std::string& text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)); });
}

std::string NewDeviceId() {
    std::random_device source;
    static const char* digits = "0123456789abcdef";
    std::string id;
    // Four words of eight digits give the 32 that IsDeviceId expects. Each word is written lowest
    // digit first: 0x1234abcd becomes dcba4321.
    for (int i = 0; i < 4; ++i) {
        auto word = source();
        for (int j = 0; j < 8; ++j, word >>= 4) id += digits[word & 0xf];
    }
    return id;
}

// Strips the end only, which is where LoadOrCreateId puts a newline after the id.
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Reads the kept id, or makes one and keeps it. Two processes starting at once agree: the new id
// is linked into place only when no id is there yet, and the loser reads the winner's.
std::string LoadOrCreateId(const std::filesystem::path& file) {
    try {
        auto kept = Trimmed(Files::ReadAllText(file));
        if (IsDeviceId(kept)) return kept;
        engine::Log::Warning(engine::Format("the device id in {0} is unreadable; making a new one", file.string()));
    } catch (const FileError&) {
        // First run with this data folder.
    }
    auto id = NewDeviceId();
    // The new id in the temporary name keeps two starting processes from writing to the same one.
    auto temp = file;
    temp += ".new-" + id;
    try {
        Files::WriteAllTextAtomic(temp, id + "\n");
        // link fails when the target exists, unlike rename, which would replace another process's
        // id.
        if (::link(temp.c_str(), file.c_str()) != 0) {
            int error = errno;
            ::unlink(temp.c_str());
            if (error != EEXIST) {
                // A file system without hard links: plain replacement, the race is only lost there.
                Files::WriteAllTextAtomic(file, id + "\n");
                return id;
            }
            // Either another process won or the damaged file read above is still there; only
            // content that is no id is overwritten.
            auto kept = Trimmed(Files::ReadAllText(file));
            if (IsDeviceId(kept)) return kept;
            Files::WriteAllTextAtomic(file, id + "\n");
            return id;
        }
        ::unlink(temp.c_str());
    } catch (const FileError& e) {
        ::unlink(temp.c_str());
        engine::Log::Warning(engine::Format("the device id could not be kept: {0}", e.what()));
    }
    return id;
}

bool IsOpenableUrl(std::string_view url) {
    if (url.empty()) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("https://") || starts("http://") || starts("mailto:");
}

// The opener's full path: as given when it holds a slash, else the first executable in PATH.
std::string ResolveProgram(const std::filesystem::path& program) {
    auto text = program.string();
    if (text.find('/') != std::string::npos) return ::access(text.c_str(), X_OK) == 0 ? text : std::string();
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        auto end = dirs.find(':');
        auto dir = dirs.substr(0, end);
        // Empty PATH entries, which a shell would take as the working folder, are skipped: /a::/b
        // tries only /a and /b.
        if (!dir.empty()) {
            auto candidate = std::string(dir) + "/" + text;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // not end.
        if (end == std::string_view::npos) break;
        dirs.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace

std::string Device::DeviceId() {
    auto folder = DataFolder::Path();
    // Held through the creation as well, so two threads cannot each make an id. The id is cached
    // even when it could not be written, which keeps it the same for the run.
    std::lock_guard lock(GetState().mutex);
    auto& ids = GetState().ids;
    if (auto it = ids.find(folder); it != ids.end()) return it->second;
    auto id = LoadOrCreateId(folder / "platform" / "device-id");
    ids.emplace(folder, id);
    return id;
}

std::string Device::ApplicationVersion() { return DOMINOES_VERSION; }

void Device::SetUrlOpener(const std::filesystem::path& program) {
    // An empty program brings back the default rather than leaving nothing to run.
    std::lock_guard lock(GetState().mutex);
    GetState().opener = program.empty() ? std::filesystem::path("xdg-open") : program;
}

std::filesystem::path Device::UrlOpener() {
    std::lock_guard lock(GetState().mutex);
    return GetState().opener;
}

bool Device::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning(engine::Format("refused to open the address \"{0}\"", url));
        return false;
    }
    auto opener = UrlOpener();
    auto program = ResolveProgram(opener);
    if (program.empty()) {
        engine::Log::Warning(engine::Format("cannot open {0}: no program {1}", url, opener.string()));
        return false;
    }

    // Everything the child needs is made before forking: after fork only async-signal-safe calls.
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    int report[2];
    // Close-on-exec makes a successful execv close the grandchild's write end, which the parent
    // sees as end of file.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        engine::Log::Warning(engine::Format("cannot open {0}: {1}", url, std::strerror(errno)));
        return false;
    }
    // The opener runs as a grandchild, so nothing is left to reap when it ends: the child only
    // forks it and exits at once. The grandchild reports a failed exec through the pipe, which
    // otherwise closes on exec.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        // In the grandchild, descriptors from 3 up are marked close-on-exec rather than closed, as
        // report[1] is still needed if execv fails.
        if (grandchild == 0) {
            // The opener (and the browser it may start) must not hold the program's sockets and files.
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            ::execv(argv[0], argv);
            int error = errno;
            [[maybe_unused]] auto written = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        if (grandchild < 0) {
            int error = errno;
            [[maybe_unused]] auto written = ::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    if (child < 0) {
        int error = errno;
        ::close(report[0]);
        engine::Log::Warning(engine::Format("cannot open {0}: {1}", url, std::strerror(error)));
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    // End of file comes only once no write end is open, which is why the parent closed its own. 0
    // bytes are taken as a started program; a whole int is the errno of a failed fork or exec.
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof error)) {
        engine::Log::Warning(engine::Format("cannot open {0}: {1} did not start: {2}", url, program, std::strerror(error)));
        return false;
    }
    return true;
}

void Device::Quit() {
    std::function<void()> hook;
    {
        // Copied out so the hook runs without the lock; a hook that called back into Device would
        // otherwise block on the mutex.
        std::lock_guard lock(GetState().mutex);
        hook = GetState().quitHook;
    }
    if (hook) {
        hook();
    } else {
        engine::Log::Info("quit asked, but no quit hook is installed");
    }
}

void Device::SetQuitHook(std::function<void()> hook) {
    std::lock_guard lock(GetState().mutex);
    GetState().quitHook = std::move(hook);
}

void Device::SetKeepScreenAwake(bool awake) {
    std::function<void(bool)> hook;
    {
        std::lock_guard lock(GetState().mutex);
        GetState().awake = awake;
        hook = GetState().awakeHook;
    }
    if (hook) hook(awake);
}

bool Device::KeepScreenAwake() {
    std::lock_guard lock(GetState().mutex);
    return GetState().awake;
}

// Storing the hook does not call it: it hears of the next SetKeepScreenAwake, and the present wish
// is read with KeepScreenAwake.
void Device::SetKeepScreenAwakeHook(std::function<void(bool)> hook) {
    std::lock_guard lock(GetState().mutex);
    GetState().awakeHook = std::move(hook);
}

}  // namespace platform
