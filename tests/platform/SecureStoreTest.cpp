#include "platform/secure/SecureStore.h"

#include "engine/core/ProcessState.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using platform::ISecureStore;

// What every secure store must do; run against the in-memory store here and against the real
// Secret Service by run_secret_store_test.sh.
void ExpectStoreContract(ISecureStore& store, const std::string& prefix) {
    EXPECT_EQ(store.Load(prefix + "user_password"), std::nullopt);
    EXPECT_TRUE(store.Delete(prefix + "user_password"));  // nothing there: no harm

    ASSERT_TRUE(store.Store(prefix + "user_password", "first"));
    EXPECT_EQ(store.Load(prefix + "user_password"), "first");
    ASSERT_TRUE(store.Store(prefix + "user_password", "pässwörd \"quoted\" ; $(x)"));
    EXPECT_EQ(store.Load(prefix + "user_password"), "pässwörd \"quoted\" ; $(x)");

    ASSERT_TRUE(store.Store(prefix + "other", "second"));
    EXPECT_TRUE(store.Delete(prefix + "user_password"));
    EXPECT_EQ(store.Load(prefix + "user_password"), std::nullopt);
    EXPECT_EQ(store.Load(prefix + "other"), "second");
    EXPECT_TRUE(store.Delete(prefix + "other"));
}

TEST(MemorySecureStoreTest, KeepsAndForgetsSecrets) {
    platform::MemorySecureStore store;
    ExpectStoreContract(store, "");
}

TEST(SecureStoreTest, TheCurrentStoreIsTheSecretServiceUnlessReplaced) {
    engine::ProcessState::Reset();
    EXPECT_NE(dynamic_cast<platform::SecretServiceStore*>(platform::SecureStore::Current().get()), nullptr);
    auto memory = std::make_shared<platform::MemorySecureStore>();
    platform::SecureStore::SetCurrent(memory);
    EXPECT_EQ(platform::SecureStore::Current(), memory);
    engine::ProcessState::Reset();
    EXPECT_NE(platform::SecureStore::Current(), memory);
}

TEST(SecretServiceStoreTest, WithoutASecretServiceNothingIsKeptAndOneWarningIsLogged) {
    // A session bus address that nothing listens on; each test runs in its own process, so the
    // bus connection of this one is made here.
    testsupport::TempFolder folder;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder.Path() / "no-bus").string()).c_str(), 1);
    engine::ProcessState::Reset();
    testsupport::LogCapture log;
    platform::DataFolder::SetPath(folder.Path());

    platform::SecretServiceStore store;
    EXPECT_FALSE(store.Store("user_password", "hunter2"));
    EXPECT_EQ(store.Load("user_password"), std::nullopt);
    EXPECT_FALSE(store.Delete("user_password"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Secret Service"), 1);
    EXPECT_EQ(log.Errors(), 0);
    // Nor was it put anywhere else.
    EXPECT_TRUE(testsupport::FilesHolding(folder.Path(), "hunter2").empty());
    platform::DataFolder::SetPath({});
}

// The real keyring: registered only when run_secret_store_test.sh runs this program inside a
// private D-Bus session with an unlocked keyring (DOMINOES_SECRET_SERVICE_TEST=live), or to
// report that it could not (=missing).
class SecretServiceLiveTest : public ::testing::Test {
public:
    void TestBody() override {
        if (std::string(std::getenv("DOMINOES_SECRET_SERVICE_TEST")) != "live")
            GTEST_SKIP() << "dbus-run-session is not installed";
        engine::ProcessState::Reset();
        testsupport::LogCapture log;
        testsupport::TempFolder data;
        platform::DataFolder::SetPath(data.Path());

        platform::SecretServiceStore store;
        ExpectStoreContract(store, "");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

        // Each data folder has its own secrets; a new store object finds what an earlier one kept.
        ASSERT_TRUE(platform::SecretServiceStore().Store("user_password", "kept-secret-4711"));
        EXPECT_EQ(platform::SecretServiceStore().Load("user_password"), "kept-secret-4711");
        EXPECT_EQ(platform::SecretServiceStore("another profile").Load("user_password"), std::nullopt);

        // The keyring keeps it encrypted, and nothing else on disk holds it.
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(dataHome, nullptr);
        for (const auto& root : {std::filesystem::path(dataHome), data.Path()})
            EXPECT_TRUE(testsupport::FilesHolding(root, "kept-secret-4711").empty()) << root;
        EXPECT_GE(testsupport::CountFiles(dataHome, ".keyring"), 1);
        EXPECT_TRUE(store.Delete("user_password"));
        EXPECT_EQ(store.Load("user_password"), std::nullopt);
        platform::DataFolder::SetPath({});
    }
};

const bool liveRegistered = [] {
    if (std::getenv("DOMINOES_SECRET_SERVICE_TEST") == nullptr) return false;
    ::testing::RegisterTest("SecretServiceLiveTest", "KeepsSecretsInTheKeyringOnly", nullptr, nullptr, __FILE__,
                            __LINE__, []() -> ::testing::Test* { return new SecretServiceLiveTest; });
    return true;
}();

}  // namespace
