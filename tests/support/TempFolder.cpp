#include "tests/support/TempFolder.h"

#include "platform/files/DataFolder.h"
#include "platform/secure/SecureStore.h"
#include "platform/storage/KeyValueStore.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dominoes-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

TempDataFolder::TempDataFolder() {
    platform::DataFolder::SetPath(folder.Path());
    platform::KeyValueStore::OpenCurrent(folder.Path());
    platform::SecureStore::SetCurrent(std::make_shared<platform::MemorySecureStore>());
}

TempDataFolder::~TempDataFolder() {
    platform::KeyValueStore::CloseCurrent();
    platform::SecureStore::SetCurrent(nullptr);
    platform::DataFolder::SetPath({});
}

}  // namespace testsupport
