#pragma once

#include "platform/secure/SecureStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
// engine::ProcessState::Reset keeps that wiring (the store reopens from the folder, the in-memory
// secrets stay, as a keyring would). On destruction the store is closed, the settings go back to
// their defaults and the folder is removed. One at a time.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return folder.Path(); }
    const std::shared_ptr<platform::MemorySecureStore>& Secrets() const { return secrets; }

private:
    void Wire();

    TempFolder folder;
    std::shared_ptr<platform::MemorySecureStore> secrets;
};

// The regular files below `folder` whose bytes contain `text` (a secret must be in none of them).
std::vector<std::filesystem::path> FilesHolding(const std::filesystem::path& folder, const std::string& text);
// The number of regular files below `folder` with this extension (".keyring").
int CountFiles(const std::filesystem::path& folder, const std::string& extension);

}  // namespace testsupport
