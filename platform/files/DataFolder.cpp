/*
 * Answers where the application's data lives. A folder given to SetPath wins; otherwise each call
 * works the default out again from the environment, so a later change of XDG_DATA_HOME or HOME
 * shows up. Only the set folder is shared state, and the mutex covers just that.
 */
#include "platform/files/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
};

State& GetState() {
    static State state;
    return state;
}

std::filesystem::path HomeFolder() {
    // A relative HOME is passed over in favour of the password entry.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    // No home at all (a bare service account): the working folder is the only place left.
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataFolder::Path() {
    {
        std::lock_guard lock(GetState().mutex);
        if (GetState().folder) return *GetState().folder;
    }
    return DefaultPath();
}

void DataFolder::SetPath(const std::filesystem::path& folder) {
    std::lock_guard lock(GetState().mutex);
    if (folder.empty()) {
        GetState().folder.reset();
    } else {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(folder, ec);
        // Made absolute now, so a later change of working folder does not move it; /tmp/a/../b is
        // kept as /tmp/b, without looking at links.
        GetState().folder = (ec ? folder : absolute).lexically_normal();
    }
}

std::filesystem::path DataFolder::DefaultPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "dominoes";
    return HomeFolder() / ".local" / "share" / "dominoes";
}

std::filesystem::path DataFolder::PlatformPath() { return Path() / "platform"; }

}  // namespace platform
