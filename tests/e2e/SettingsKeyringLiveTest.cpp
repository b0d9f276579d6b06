// Sign-out and deletion on the account page with the real keyring: registered only when
// run_secret_store_test.sh runs this program inside a private D-Bus session with an unlocked
// keyring (DOMINOES_SECRET_SERVICE_TEST=live), or to report that it could not (=missing).
#include "platform/secure/SecureStore.h"
#include "server/link/ServerBase.h"
#include "server/signin/AuthorizationState.h"
#include "tests/e2e/SettingsEndToEnd.h"
#include "tools/testserver/src/AccountBook.h"

#include <cstdlib>

namespace {

using Tessary::Application::Install::States::AuthorizationState;

class SettingsKeyringLiveTest : public testsupport::SettingsEndToEnd {
public:
    void TestBody() override {
        if (std::string(std::getenv("DOMINOES_SECRET_SERVICE_TEST")) != "live")
            GTEST_SKIP() << "dbus-run-session is not installed";
        ASSERT_TRUE(reached) << server.RecordJson();
        // The Secret Service from here on, not the in-memory store.
        platform::SecureStore::SetCurrent(nullptr);
        testserver::Account lena;
        lena.email = "lena@example.com";
        lena.password = "keyring-secret-8128";
        lena.userName = "Lena";
        int id = accounts->AddAccount(lena);
        auto keyring = [] { return platform::SecretServiceStore().Load(AuthorizationState::USER_PASSWORD_KEY); };

        for (const char* leave : {"SignOut", "DeleteAccount"}) {
            SCOPED_TRACE(leave);
            SignInOnTheAccountPage("lena@example.com", "keyring-secret-8128");
            // Signed in, and the connection open again with the new token.
            ASSERT_TRUE(RunUntil([&] {
                auto* link = Service<Tessary::Server::ServerBase>();
                return MenuReady() && PlayerId() == id && link && link->IsConnected() && link->Held().Count() == 0;
            })) << server.RecordJson();
            EXPECT_EQ(keyring(), "keyring-secret-8128");
            OpenAccountPage();
            Tap(Page("AccountPage", leave));
            if (std::string(leave) == "DeleteAccount") Tap(Page("AccountPage", "DeleteConfirmation/Box/Yes"));
            ASSERT_TRUE(RunUntil([&] { return MenuReady() && PlayerId() != id && Manager().PlayerAccount()->IsGuest; }))
                << server.RecordJson();
            EXPECT_EQ(keyring(), std::nullopt) << "gone from the keyring";
        }
        EXPECT_TRUE(server.Accounts().Deleted(id));
        EXPECT_EQ(log.Errors(), 0);
    }
};

const bool liveRegistered = [] {
    if (std::getenv("DOMINOES_SECRET_SERVICE_TEST") == nullptr) return false;
    ::testing::RegisterTest("SettingsKeyringLiveTest", "ForgetsThePasswordOnSignOutAndDeletion", nullptr, nullptr, __FILE__,
                            __LINE__, []() -> ::testing::Test* { return new SettingsKeyringLiveTest; });
    return true;
}();

}  // namespace
