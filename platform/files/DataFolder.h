#pragma once

#include <filesystem>

namespace platform {

// The application's data folder: where the key-value store, the device id and the files the
// game writes between runs live. A process-wide setting; the program sets it from its flags before
// anything is stored, tests point it at a temporary folder. Thread-safe.
class DataFolder {
public:
    // The folder in use: the one set last, else DefaultPath().
    static std::filesystem::path Path();
    // Uses `folder` from now on (made absolute); an empty path goes back to the default.
    static void SetPath(const std::filesystem::path& folder);
    // $XDG_DATA_HOME/dominoes when XDG_DATA_HOME is an absolute path, else ~/.local/share/dominoes.
    static std::filesystem::path DefaultPath();

    // The sub-folder that holds the platform's own files (the store, the device id), kept apart so
    // that a listing of the data folder shows only the game's files.
    static std::filesystem::path PlatformPath();
};

}  // namespace platform
