#pragma once

#include <filesystem>

namespace testsupport {

// A fresh, uniquely named folder under the system's temporary folder, removed with everything in
// it when this goes away. Safe for tests running in parallel.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// A temporary data folder wired into the platform for one test: the data folder setting points at
// it, the current key-value store is opened in it, and the secure store is a fresh in-memory one.
// On destruction the store is closed, the settings go back to their defaults and the folder is
// removed.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return folder.Path(); }

private:
    TempFolder folder;
};

}  // namespace testsupport
