#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// What the program asks of the device: its identity, its version, leaving the program, the
// desktop's web browser and the screen. Process-wide; main thread.
class Device {
public:
    // The device's unique identifier: 32 lower-case hex digits, made at random the first time and
    // kept in the data folder, so every run with the same data folder gives the same one. When it
    // cannot be kept, this run still gives one id throughout (with a warning).
    static std::string DeviceId();

    // The application's version, as the build was given it ("1.0.0").
    static std::string ApplicationVersion();

    // Asks the desktop to open `url` by running the opener program with the URL as its only
    // argument (never through a shell) and without waiting for it. Only http, https and mailto
    // addresses are passed on. False, with a warning, when the URL is refused or the opener could
    // not be started.
    static bool OpenUrl(std::string_view url);
    // The opener program: a path, or a name looked up in PATH. Default "xdg-open".
    static void SetUrlOpener(const std::filesystem::path& program);
    static std::filesystem::path UrlOpener();

    // Ends the program through the hook the engine installed; without one, logs that nothing quit.
    static void Quit();
    static void SetQuitHook(std::function<void()> hook);

    // Whether the screen should stay on; a desktop has no such switch, so this only keeps the wish
    // and tells the hook when one is installed.
    static void SetKeepScreenAwake(bool awake);
    static bool KeepScreenAwake();
    static void SetKeepScreenAwakeHook(std::function<void(bool)> hook);
};

}  // namespace platform
