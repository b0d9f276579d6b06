// The remembered password in the real keyring: registered only when run_secret_store_test.sh runs
// this program inside a private D-Bus session with an unlocked keyring
// (DOMINOES_SECRET_SERVICE_TEST=live), or to report that it could not (=missing).
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/files/Files.h"
#include "platform/net/TlsTrust.h"
#include "platform/secure/SecureStore.h"
#include "server/account/ApplicationManager.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "server/signin/AuthorizationState.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using Container::ContainerManager;
using Tessary::Application::ApplicationManager;
using Tessary::Application::Install::States::AuthorizationState;
using testserver::AccountService;

class SignInKeyringLiveTest : public testsupport::EngineFixture {
public:
    void TestBody() override {
        if (std::string(std::getenv("DOMINOES_SECRET_SERVICE_TEST")) != "live")
            GTEST_SKIP() << "dbus-run-session is not installed";
        testsupport::TempDataFolder data;
        platform::SecureStore::SetCurrent(nullptr);  // the Secret Service, not the in-memory store
        testserver::TestServer server;
        server.Start();
        auto accounts = AccountService::Install(server);
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        Tessary::Server::GoConnector::IP() = server.TlsAddress();
        ContainerManager::Add<ApplicationManager>(std::make_shared<ApplicationManager>());
        auto go = std::make_shared<Tessary::Server::GoServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(std::static_pointer_cast<Tessary::Server::ServerBase>(go));

        testserver::Account account;
        account.email = "Keyring@Example.com";
        account.password = "keyring-secret-8128";
        account.userName = "Keeper";
        accounts->AddAccount(account);
        std::vector<std::string> errors;
        auto handler = [&](AuthorizationState&, const std::string& e) { errors.push_back(e); };
        {
            AuthorizationState state(handler);
            state.OnEnterState();
            state.OnUserLoginRequest("keyring@example.com", "keyring-secret-8128", "keyring@example.com");
        }
        ASSERT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

        // What the next start reads back: the replied address and the typed password, the
        // latter from the keyring (a fresh store object finds it).
        EXPECT_EQ(AuthorizationState::RememberedEmail(), "Keyring@Example.com");
        EXPECT_EQ(platform::SecretServiceStore().Load(AuthorizationState::USER_PASSWORD_KEY), "keyring-secret-8128");
        EXPECT_EQ(AuthorizationState::RememberedPassword(), "keyring-secret-8128");

        // The keyring keeps it encrypted, and nothing else on disk holds it.
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(dataHome, nullptr);
        for (const auto& root : {std::filesystem::path(dataHome), data.Path()})
            EXPECT_TRUE(testsupport::FilesHolding(root, "keyring-secret-8128").empty()) << root;
        EXPECT_GE(testsupport::CountFiles(dataHome, ".keyring"), 1);

        // A stale password is forgotten in the keyring too, and a guest takes over.
        accounts->SetFault(AccountService::SIGN_IN_PATH, testserver::AccountFault{401, "\"Invalid login\""});
        {
            AuthorizationState state(handler);
            state.OnEnterState();
            state.OnUserLoginRequest("Keyring@Example.com", "keyring-secret-8128", "Keyring@Example.com");
        }
        EXPECT_EQ(errors, (std::vector<std::string>{"Invalid login"}));
        EXPECT_EQ(platform::SecretServiceStore().Load(AuthorizationState::USER_PASSWORD_KEY), std::nullopt);
        EXPECT_EQ(accounts->Count(AccountService::GUEST_PATH), 1);
        EXPECT_EQ(log.Errors(), 0);

        go->Disconnect();
        ContainerManager::Clear();
        server.Stop();
    }
};

const bool liveRegistered = [] {
    if (std::getenv("DOMINOES_SECRET_SERVICE_TEST") == nullptr) return false;
    ::testing::RegisterTest("SignInKeyringLiveTest", "RemembersThePasswordInTheKeyringOnly", nullptr, nullptr,
                            __FILE__, __LINE__, []() -> ::testing::Test* { return new SignInKeyringLiveTest; });
    return true;
}();

}  // namespace
