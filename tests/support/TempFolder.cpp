/*
 * Gives a test its own folder on disk and points the platform's global storage at it. TempFolder
 * owns the directory; TempDataFolder builds on it, and its Wire sets the data folder and secure
 * store both at construction and after each process reset. The reset hook reaches the living
 * object through the Active pointer. Two helpers search a folder tree for bytes and count files by
 * extension.
 */
#include "tests/support/TempFolder.h"

#include "engine/core/ProcessState.h"
#include "platform/files/DataFolder.h"
#include "platform/secure/SecureStore.h"
#include "platform/storage/KeyValueStore.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dominoes-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name only
    // after this call.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

namespace {

TempDataFolder*& Active() {
    static TempDataFolder* active = nullptr;
    return active;
}

}  // namespace

TempDataFolder::TempDataFolder() : secrets(std::make_shared<platform::MemorySecureStore>()) {
    Wire();
    platform::KeyValueStore::OpenCurrent(folder.Path());
    Active() = this;
    // Registered after the platform's own hooks, so it runs after them and wires this folder again.
    engine::ProcessState::AddResetHook("testsupport::TempDataFolder", [] {
        // The hook captures nothing and asks Active at run time, so it does nothing once the
        // destructor has cleared the pointer.
        if (Active() != nullptr) Active()->Wire();
    });
}

TempDataFolder::~TempDataFolder() {
    if (Active() == this) Active() = nullptr;
    // The store is closed in the destructor body because the folder member deletes the directory
    // right afterwards.
    platform::KeyValueStore::CloseCurrent();
    platform::SecureStore::SetCurrent(nullptr);
    platform::DataFolder::SetPath({});
}

void TempDataFolder::Wire() {
    platform::DataFolder::SetPath(folder.Path());
    platform::SecureStore::SetCurrent(secrets);
}

std::vector<std::filesystem::path> FilesHolding(const std::filesystem::path& folder, const std::string& text) {
    std::vector<std::filesystem::path> holding;
    if (!std::filesystem::exists(folder)) return holding;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos) holding.push_back(entry.path());
    }
    return holding;
}

int CountFiles(const std::filesystem::path& folder, const std::string& extension) {
    int count = 0;
    if (!std::filesystem::exists(folder)) return count;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.is_regular_file() && entry.path().extension() == extension;
    return count;
}

}  // namespace testsupport
