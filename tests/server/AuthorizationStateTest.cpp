// The sign-in flow against the test server on loopback: real TLS, the real account routes and a
// real game-server socket.
#include "engine/core/Scene.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/economics/ICurrency.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/device/Device.h"
#include "platform/files/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TlsTrust.h"
#include "platform/secure/SecureStore.h"
#include "server/account/ApplicationManager.h"
#include "server/commands/RestAddress.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "server/signin/AuthorizationState.h"
#include "server/transports/WebSocketNative.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace std::chrono_literals;
using Common::Serialization::SaverAndLoader;
using Container::ContainerManager;
using Tessary::Application::ApplicationManager;
using Tessary::Application::Install::States::AuthorizationState;
using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::ProtocolTypes;
using Tessary::Server::ServerBase;
using testserver::AccountFault;
using testserver::AccountService;
using testserver::TestServer;

// Accepts either wording of an expired limit, wherever it stands in the reported text.
bool IsTimeout(const std::string& error) {
    return error.find("timed out") != std::string::npos || error.find("timeout") != std::string::npos;
}

// Fills in an account for AddAccount, with the coins that a sign-in should then bring to the
// player.
testserver::Account Known(const std::string& email, const std::string& password, const std::string& name, int coins) {
    testserver::Account account;
    account.email = email;
    account.password = password;
    account.userName = name;
    account.coins = coins;
    return account;
}

// Sets up the surroundings a sign-in state expects: a server with the account routes, a registered
// manager and game-server link, and overlay hooks. Requests finish before they return, so tests
// can check results right after the call; what the socket does needs the main loop, through Until.
class SignInTest : public testsupport::EngineFixture {
protected:
    SignInTest() {
        server.Start();
        accounts = AccountService::Install(server);
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        GoConnector::IP() = server.TlsAddress();
        GoConnector::PROTOCOL() = ProtocolTypes::WEB_SOCKET2;
        Tessary::Server::WebSocketNative::RetryInterval() = 0.1;
        Tessary::Server::Commands::RestAddress::SetAdminServer("http://127.0.0.1:" +
                                                               std::to_string(server.AdminPort()));
        manager = std::make_shared<ApplicationManager>();
        ContainerManager::Add<ApplicationManager>(manager);
        go = std::make_shared<GoServer>();
        // Registered under the base type, which is the key the tests later remove it by. The
        // fixture keeps its own pointer, so the link outlives its removal from the container.
        ContainerManager::Add<ServerBase>(std::static_pointer_cast<ServerBase>(go));
        // The hooks are shared by all states and capture this fixture. They count how often the
        // overlay came up and remember whether it is still showing.
        AuthorizationState::ShowLoadingOverlay() = [this] {
            ++overlayShown;
            overlayVisible = true;
        };
        AuthorizationState::HideLoadingOverlay() = [this] { overlayVisible = false; };
    }
    ~SignInTest() override {
        // The state goes first, while the link it listens to and the container still exist.
        state.reset();
        go->Disconnect();
        go.reset();
        ContainerManager::Clear();
        server.Stop();
    }

    // A state as its users make one: an error handler, a listener of both completions, entered.
    AuthorizationState& Enter() {
        state = std::make_unique<AuthorizationState>([this](AuthorizationState&, const std::string& error) {
            errors.push_back(error);
            trace.push_back("error: " + error);
        });
        // Must come after the construction above, because building a state empties this shared
        // list of listeners.
        AuthorizationState::StateCompleteGlobal().Add([this] {
            ++globalCompletions;
            trace.push_back("global");
        });
        state->StateComplete.Add([this] {
            ++completions;
            trace.push_back("complete");
        });
        // Entering comes last, so the listeners are in place before any request. From here the
        // state also listens to messages of the game server.
        state->OnEnterState();
        return *state;
    }

    // Plays an earlier successful sign-in: the address goes to the key-value store, the password
    // to the secure store, under the keys the state reads.
    void Remember(const std::string& email, const std::string& password) {
        SaverAndLoader::Save(AuthorizationState::USER_NAME_KEY, email);
        data.Secrets()->Store(AuthorizationState::USER_PASSWORD_KEY, password);
    }
    // Reads the secure store directly, so that a check does not depend on the state's own accessor
    // of the same name.
    std::optional<std::string> RememberedPassword() { return data.Secrets()->Load(AuthorizationState::USER_PASSWORD_KEY); }
    // A missing key reads as 0 and so means not logged in.
    bool IsLogged() { return SaverAndLoader::Load(AuthorizationState::IS_LOGGED_KEY, 0) == 1; }
    // Gives -1 when the account has no coins entry, which keeps that apart from a balance of zero.
    // Fractions are cut off by the return type.
    int Coins() {
        for (const auto& c : *manager->PlayerAccount()->Currencies())
            if (c->CurrencyCode() == Common::Economics::CurrencyCode::coins) return c->Current();
        return -1;
    }

    // Drives the main loop until the condition holds; false means the time ran out first.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        return Runner().RunUntilReal(done, timeout);
    }
    // Opens the game-server socket with the account's current token.
    bool ConnectSocket() {
        // Waits for both ends. The client may already count as connected before the server lists
        // it, and the tests take the server's first client right afterwards.
        go->Connect();
        return Until([this] { return go->IsConnected() && !server.Clients().empty(); });
    }
    // Counts accepted upgrades made with one given token, so a reconnect with a new token can be
    // told from the earlier connection.
    int Upgrades(const std::string& token) {
        auto entries = server.Record();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const testserver::RecordEntry& e) {
            return e.kind == "upgrade" && e.status == 101 && e.tokenTag == TestServer::TokenTag(token);
        }));
    }
    // Sends an "error" envelope from the game server and waits until the pump delivered it.
    void ServerSendsError(const std::string& text) {
        // A failed assertion in here leaves this helper alone and not the calling test, which then
        // goes on. The scoped watch ends with the function, so it does not disturb later counts of
        // listeners.
        int seen = 0;
        engine::ScopedConnection watch = go->MessageGot.Add([&](const std::string& action, const std::string&) {
            if (action == "error") ++seen;
        });
        ASSERT_FALSE(server.Clients().empty());
        ASSERT_TRUE(server.Send(server.Clients().front().id, "error", text));
        ASSERT_TRUE(Until([&] { return seen == 1; }));
    }
    bool LogHolds(const std::string& fragment) const {
        for (const auto& line : log.Lines())
            if (line.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Also holds the secure store that the tests use for the remembered password.
    testsupport::TempDataFolder data;
    TestServer server;
    std::shared_ptr<AccountService> accounts;
    std::shared_ptr<ApplicationManager> manager;
    std::shared_ptr<GoServer> go;
    std::unique_ptr<AuthorizationState> state;
    std::vector<std::string> errors;
    // One list for errors, completions and registrations, so that tests can check their order and
    // not just their number.
    std::vector<std::string> trace;
    int globalCompletions = 0;
    int completions = 0;
    int overlayShown = 0;
    bool overlayVisible = false;
};

// Walks through a guest sign-in from the request to the open socket, and then checks that the
// finished state no longer reacts to the server.
TEST_F(SignInTest, GuestSignInFillsTheAccountAndItsTokenOpensTheSocket) {
    accounts->SetGuestCoins(500);
    Enter().OnGuestCreateRequest();

    auto account = manager->PlayerAccount();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(account->Authenticated);
    EXPECT_TRUE(account->IsGuest);
    EXPECT_EQ(account->PlayerId(), accounts->LastUserId());
    EXPECT_EQ(account->PlayerName(), "Guest" + std::to_string(accounts->LastUserId()));
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(account->Token, accounts->LastToken());
    EXPECT_TRUE(IsLogged());
    // A guest has nothing to type, so neither an address nor a password may be left behind for the
    // next launch.
    EXPECT_FALSE(SaverAndLoader::HasData(AuthorizationState::USER_NAME_KEY));
    EXPECT_EQ(RememberedPassword(), std::nullopt);
    // The shared completion is announced before the state's own, and each exactly once.
    EXPECT_EQ(trace, (std::vector<std::string>{"global", "complete"}));
    EXPECT_EQ(overlayShown, 1);
    // The guest account of this device: the request named it.
    ASSERT_EQ(accounts->Requests().size(), 1u);
    EXPECT_EQ(accounts->Requests()[0].deviceId, platform::Device::DeviceId());

    // Done, the state has left: nobody listens to the server any more, the events are empty.
    EXPECT_EQ(go->MessageGot.Count(), 0u);
    EXPECT_EQ(AuthorizationState::StateCompleteGlobal().Count(), 0u);
    EXPECT_EQ(state->StateComplete.Count(), 0u);

    // The sign-in itself opened no socket; this connects with the token it left in the account.
    ASSERT_TRUE(ConnectSocket());
    EXPECT_EQ(Upgrades(accounts->LastToken()), 1);
    EXPECT_EQ(server.Clients().front().userId, accounts->LastUserId());
    // A later error of the game server reaches no handler of the finished state.
    ServerSendsError("\"login expired\"");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SignInTest, EmailSignInRemembersTheRepliedAddressAndTheTypedPassword) {
    accounts->AddAccount(Known("Player@Example.com", "typed-secret-5", "Player", 70));
    Enter().OnUserLoginRequest("player@example.com", "typed-secret-5", "player@example.com");

    auto account = manager->PlayerAccount();
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(account->Authenticated);
    EXPECT_FALSE(account->IsGuest);
    EXPECT_EQ(account->Email(), "Player@Example.com");
    EXPECT_EQ(account->PlayerName(), "Player");
    EXPECT_EQ(Coins(), 70);
    EXPECT_EQ(AuthorizationState::RememberedEmail(), "Player@Example.com");
    EXPECT_EQ(RememberedPassword(), "typed-secret-5");
    // The same value through the state's own accessor, which is what a later start would use.
    EXPECT_EQ(AuthorizationState::RememberedPassword(), "typed-secret-5");
    EXPECT_TRUE(IsLogged());
    EXPECT_EQ(globalCompletions, 1);
    // The password went to the secure store only: not to the log, not to the key-value store.
    EXPECT_FALSE(LogHolds("typed-secret-5"));
    EXPECT_FALSE(LogHolds(accounts->LastToken()));
    // Searches the files of the data folder as well, since a leak could bypass the key-value
    // store's own keys.
    EXPECT_TRUE(testsupport::FilesHolding(data.Path(), "typed-secret-5").empty());
}

// The server sends the message inside quotes; the player must see it without them. Nothing was
// remembered here, so the refusal does not lead to a guest account either.
TEST_F(SignInTest, ARefusedSignInReportsTheServersTextWithoutQuotes) {
    accounts->AddAccount(Known("player@example.com", "right", "Player", 70));
    Enter().OnUserLoginRequest("player@example.com", "wrong", "player@example.com");

    EXPECT_EQ(errors, (std::vector<std::string>{"Wrong e-mail or password"}));
    EXPECT_EQ(overlayShown, 1);
    // The overlay came up once and must be gone again, or a failed sign-in would leave the screen
    // covered.
    EXPECT_FALSE(overlayVisible);
    EXPECT_EQ(globalCompletions, 0);
    EXPECT_FALSE(manager->PlayerAccount()->Authenticated);
    EXPECT_FALSE(IsLogged());
    EXPECT_FALSE(SaverAndLoader::HasData(AuthorizationState::USER_NAME_KEY));
    EXPECT_EQ(RememberedPassword(), std::nullopt);
    EXPECT_EQ(accounts->Count(AccountService::GUEST_PATH), 0);
    // A failed state stays entered, listening to the server.
    EXPECT_EQ(go->MessageGot.Count(), 1u);
    EXPECT_EQ(log.Errors(), 0);
}

// When remembered credentials are refused as invalid, the state forgets them and signs in as a
// guest instead, so that a start is not stuck on an old password.
TEST_F(SignInTest, AStaleRememberedPasswordFallsBackToTheGuestOnce) {
    Remember("old@example.com", "stale-password");
    accounts->SetFault(AccountService::SIGN_IN_PATH, AccountFault{401, "\"Invalid login or password\""});
    Enter().OnUserLoginRequest(AuthorizationState::RememberedEmail(), *AuthorizationState::RememberedPassword(),
                               AuthorizationState::RememberedEmail());

    EXPECT_FALSE(SaverAndLoader::HasData(AuthorizationState::USER_NAME_KEY));
    EXPECT_EQ(RememberedPassword(), std::nullopt);
    EXPECT_EQ(accounts->Count(AccountService::SIGN_IN_PATH), 1);
    EXPECT_EQ(accounts->Count(AccountService::GUEST_PATH), 1);
    EXPECT_TRUE(manager->PlayerAccount()->IsGuest);
    // The guest's request runs inside the failed one, so the account must end up with the guest's
    // token and keep it after the outer call returns.
    EXPECT_EQ(manager->PlayerAccount()->Token, accounts->LastToken());
    EXPECT_TRUE(IsLogged());
    // The guest's success is announced first; the refusal is still reported after it.
    EXPECT_EQ(trace, (std::vector<std::string>{"global", "complete", "error: Invalid login or password"}));
    EXPECT_FALSE(overlayVisible);
}

// Here the guest request fails as well. Its error also speaks of a login, so without the limit to
// one attempt it could set off another guest request.
TEST_F(SignInTest, TheGuestFallbackIsTriedOnlyOnceEvenWhenItFailsToo) {
    Remember("old@example.com", "stale-password");
    accounts->SetFault(AccountService::SIGN_IN_PATH, AccountFault{401, "\"Invalid login\""});
    accounts->SetFault(AccountService::GUEST_PATH, AccountFault{503, "\"login service down\"", 0, false, -1});
    Enter().OnUserLoginRequest("old@example.com", "stale-password", "old@example.com");

    EXPECT_EQ(accounts->Count(AccountService::GUEST_PATH), 1);
    // The inner failure is reported first, because the guest attempt finishes before the original
    // refusal is passed on.
    EXPECT_EQ(errors, (std::vector<std::string>{"login service down", "Invalid login"}));
    EXPECT_EQ(RememberedPassword(), std::nullopt);
    EXPECT_EQ(globalCompletions, 0);
    EXPECT_FALSE(overlayVisible);
}

// A keyring that keeps what it holds: forgetting fails.
class StubbornStore : public platform::MemorySecureStore {
public:
    // Reports failure and erases nothing; storing and loading work as in the in-memory store it
    // derives from.
    bool Delete(const std::string&) override { return false; }
};

// The password is still there after the attempt to forget it, so its absence cannot be what stops
// a second fallback. The state needs its own way to know that it already tried.
TEST_F(SignInTest, TheGuestFallbackIsTriedOnlyOnceEvenWhenTheStoreCannotForget) {
    auto stubborn = std::make_shared<StubbornStore>();
    // Takes the place of the store set up by the data folder. It has to be current before the
    // state looks for the password.
    platform::SecureStore::SetCurrent(stubborn);
    stubborn->Store(AuthorizationState::USER_PASSWORD_KEY, "stale-password");
    accounts->SetFault(AccountService::SIGN_IN_PATH, AccountFault{401, "\"Invalid login\""});
    accounts->SetFault(AccountService::GUEST_PATH, AccountFault{401, "\"Invalid login\"", 0, false, -1});
    Enter().OnUserLoginRequest("old@example.com", "stale-password", "old@example.com");
    EXPECT_EQ(accounts->Count(AccountService::GUEST_PATH), 1);
    EXPECT_EQ(errors, (std::vector<std::string>{"Invalid login", "Invalid login"}));
}

// The same kind of refusal as above, but with nothing remembered there is nothing to fall back
// from: one error, no guest.
TEST_F(SignInTest, ALoginErrorWithNothingRememberedIsOnlyReported) {
    accounts->SetFault(AccountService::SIGN_IN_PATH, AccountFault{401, "\"Invalid login\""});
    Enter().OnUserLoginRequest("someone@example.com", "pw", "someone");
    EXPECT_EQ(errors, (std::vector<std::string>{"Invalid login"}));
    EXPECT_EQ(accounts->Count(AccountService::GUEST_PATH), 0);
}

// A temporary failure must not cost the player the remembered credentials, and neither may a later
// message that merely mentions a login.
TEST_F(SignInTest, LaterServerErrorsNeverForgetTheRememberedCredentials) {
    Remember("kept@example.com", "kept-password");
    accounts->SetFault(AccountService::SIGN_IN_PATH, AccountFault{503, "\"Try again later\""});
    Enter().OnUserLoginRequest("kept@example.com", "kept-password", "kept@example.com");
    ASSERT_EQ(errors, (std::vector<std::string>{"Try again later"}));

    // The state stays entered; the game server then complains about a login at the table.
    manager->PlayerAccount()->Token = server.IssueToken(5);
    ASSERT_TRUE(ConnectSocket());
    // Raised by hand, so the check below shows that an error from the game server takes the
    // overlay down.
    overlayVisible = true;
    ServerSendsError("\"login required for this room\"");
    // The second message contains the word login while credentials are remembered, yet it is just
    // reported, since it does not answer a sign-in request.
    EXPECT_EQ(errors, (std::vector<std::string>{"Try again later", "login required for this room"}));
    EXPECT_FALSE(overlayVisible);
    EXPECT_EQ(AuthorizationState::RememberedEmail(), "kept@example.com");
    EXPECT_EQ(RememberedPassword(), "kept-password");
    EXPECT_EQ(accounts->Count(AccountService::GUEST_PATH), 0);
}

// Nothing is stored and nothing announced unless the reply was read and applied.
TEST_F(SignInTest, ASignInReplyThatCannotBeAppliedIsReportedAndNothingIsStored) {
    struct Case {
        const char* name;
        std::optional<std::string> body;  // the reply; nothing: a real one
        bool withManager;
        std::string error;  // a fragment of the reported text
    } cases[] = {
        {"no JSON", std::string("<html>oops</html>"), true, ""},
        {"no user", std::string("null"), true, "holds no user"},
        {"nothing at all", std::string(""), true, "The sign-in reply is empty."},
        {"no application manager", std::nullopt, false, "No application manager is registered."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each pass from zero, because the fixture goes on collecting across the states it
        // enters.
        errors.clear();
        globalCompletions = 0;
        accounts->ClearFaults();
        if (c.body) accounts->SetFault(AccountService::GUEST_PATH, AccountFault{200, *c.body});
        // Leaves the container without a manager. The fixture's pointer still keeps the object
        // alive, so it can be checked below and registered again.
        if (!c.withManager) ContainerManager::Remove<ApplicationManager>();
        Enter().OnGuestCreateRequest();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_FALSE(errors[0].empty());
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_FALSE(IsLogged());
        EXPECT_EQ(globalCompletions, 0);
        // Looks at the fixture's manager even when it is not registered: a failed sign-in must not
        // have touched the account.
        EXPECT_FALSE(manager->PlayerAccount()->Authenticated);
        if (!c.withManager) ContainerManager::Add<ApplicationManager>(manager);
    }
}

// The start-up sequence keeps its state alive through its completion listener only: the state must
// finish its work when emptying the listeners lets it go.
TEST_F(SignInTest, AStateOwnedOnlyByItsCompletionListenerMayGoWhenItCompletes) {
    for (bool registration : {false, true}) {
        SCOPED_TRACE(registration ? "registration" : "guest");
        auto owned = std::make_shared<AuthorizationState>(nullptr);
        std::weak_ptr<AuthorizationState> watch = owned;
        AuthorizationState* raw = owned.get();
        // From the reset below on, this capture is the one owner of the state. It is added after
        // the construction, which would otherwise have cleared it away.
        AuthorizationState::StateCompleteGlobal().Add([owned] {});
        owned.reset();
        // The plain pointer is good only until the request completes, as that is when the owner
        // goes.
        raw->OnEnterState();
        int registered = 0;
        if (registration)
            raw->OnRegisterRequest("owned@example.com", "pw-owned", "Owned", [&] { ++registered; });
        else
            raw->OnGuestCreateRequest();
        // Emptying the listeners released the state during the request. The checks that follow
        // show that the remaining work was still done, including the callback of a registration.
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(registered, registration ? 1 : 0);
        EXPECT_TRUE(manager->PlayerAccount()->Authenticated);
        EXPECT_EQ(go->MessageGot.Count(), 0u);
    }
}

// The list is shared by all states, so a new one starts by clearing what earlier ones left.
// Listeners therefore have to be added after the state they belong to is built.
TEST_F(SignInTest, ANewStateDropsEveryListenerOfTheGlobalCompletion) {
    AuthorizationState::StateCompleteGlobal().Add([] {});
    AuthorizationState::StateCompleteGlobal().Add([] {});
    AuthorizationState fresh(nullptr);
    EXPECT_EQ(AuthorizationState::StateCompleteGlobal().Count(), 0u);
    // A null handler counts as none instead of being kept as something to call.
    EXPECT_TRUE(fresh.onError.Empty());
}

// A registration also signs the new account in, so the token and credentials are kept as after a
// sign-in. The stored table and tile choices are dropped, since they belonged to whoever played
// before.
TEST_F(SignInTest, RegistrationSignsTheNewAccountInAndForgetsTheSkinChoices) {
    SaverAndLoader::Save("Active_Table", "Table_3");
    SaverAndLoader::Save("Active_Tile", "Tile_2");
    int registered = 0;
    Enter().OnRegisterRequest("new@example.com", "fresh-secret-9", "Newbie", [&] {
        ++registered;
        trace.push_back("registered");
    });

    ASSERT_TRUE(errors.empty()) << errors.front();
    // The caller's own callback comes last, when both completions have been announced.
    EXPECT_EQ(trace, (std::vector<std::string>{"global", "complete", "registered"}));
    EXPECT_FALSE(manager->PlayerAccount()->IsGuest);
    EXPECT_EQ(manager->PlayerAccount()->PlayerName(), "Newbie");
    EXPECT_EQ(AuthorizationState::RememberedEmail(), "new@example.com");
    EXPECT_EQ(RememberedPassword(), "fresh-secret-9");
    EXPECT_FALSE(SaverAndLoader::HasData("Active_Table"));
    EXPECT_FALSE(SaverAndLoader::HasData("Active_Tile"));
    EXPECT_FALSE(LogHolds("fresh-secret-9"));
    EXPECT_FALSE(LogHolds(accounts->LastToken()));

    // Registering the same address again is refused; the skin choices go all the same.
    SaverAndLoader::Save("Active_Table", "Table_3");
    SaverAndLoader::Save("Active_Tile", "Tile_2");
    trace.clear();
    // A second state for the same address. The earlier trace was cleared, and the error list was
    // still empty, so just the new refusal is expected in it.
    Enter().OnRegisterRequest("new@example.com", "fresh-secret-9", "Newbie", [&] { ++registered; });
    EXPECT_EQ(errors, (std::vector<std::string>{"This e-mail is already registered"}));
    // Still 1 from the first registration: a refusal must not call the caller's callback.
    EXPECT_EQ(registered, 1);
    EXPECT_FALSE(SaverAndLoader::HasData("Active_Table"));
    EXPECT_FALSE(SaverAndLoader::HasData("Active_Tile"));
    EXPECT_EQ(log.Errors(), 0);
}

// During start-up the socket is left as it is, while in any other scene tried here the link must
// come back with the new token, or it would go on as the previous user.
TEST_F(SignInTest, ASignInOutsideTheStartUpSceneReopensTheSocketWithTheNewToken) {
    for (const char* scene : {"ApplicationInstaller", "MainMenu"}) {
        SCOPED_TRACE(scene);
        // An empty scene is enough, since just the name of the current scene matters here.
        Scenes().Register(scene, [](engine::Scene&) {});
        Scenes().LoadScene(scene);
        // Connects with an older token first, so there is an open socket that the sign-in may or
        // may not replace.
        manager->PlayerAccount()->Token = server.IssueToken(3);
        ASSERT_TRUE(ConnectSocket());

        Enter().OnGuestCreateRequest();
        ASSERT_TRUE(errors.empty());
        const std::string token = accounts->LastToken();
        if (std::string(scene) == "ApplicationInstaller") {
            // Something that must not happen cannot be waited for, so the loop runs for 300 ms to
            // give an unwanted reconnect the chance to appear.
            Runner().RunReal(300ms);
            EXPECT_EQ(Upgrades(token), 0);
            EXPECT_TRUE(go->IsConnected());
        } else {
            // Both conditions are needed: the server accepted the new token once, and the client
            // is connected again afterwards.
            EXPECT_TRUE(Until([&] { return Upgrades(token) == 1 && go->IsConnected(); }));
        }
        // Gives the next scene a clean start: the old clients are closed and a new link is
        // registered in place of the used one.
        server.CloseAllClients();
        go->Disconnect();
        ContainerManager::Remove<ServerBase>();
        go = std::make_shared<GoServer>();
        ContainerManager::Add<ServerBase>(std::static_pointer_cast<ServerBase>(go));
    }
}

// With no link registered, each request stops before it sends anything, and neither an error nor a
// callback follows.
TEST_F(SignInTest, WithoutAServerTheRequestsOnlyShowTheOverlay) {
    ContainerManager::Remove<ServerBase>();
    auto& entered = Enter();
    int resetDone = 0;
    entered.OnUserLoginRequest("a@example.com", "pw", "a");
    entered.OnRegisterRequest("a@example.com", "pw", "a", [&] { ++resetDone; });
    entered.OnGuestCreateRequest();
    entered.OnResetPasswordRequest("a@example.com", "", "", [&] { ++resetDone; });
    // Four requests but three overlays: the password reset does not show it.
    EXPECT_EQ(overlayShown, 3);
    EXPECT_EQ(resetDone, 0);
    EXPECT_TRUE(accounts->Requests().empty());
    EXPECT_TRUE(errors.empty());
}

// The total limit of 300 ms ends the request, and the state must treat this like any other
// failure: one error, overlay gone, nothing announced.
TEST_F(SignInTest, AServerThatNeverAnswersEndsInATimeOutError) {
    platform::HttpSettings settings;
    settings.connectTimeout = 2000ms;
    settings.totalTimeout = 300ms;
    platform::HttpClient::SetSettings(settings);
    accounts->SetFault(AccountService::GUEST_PATH, AccountFault{0, std::nullopt, 0, true, -1});
    Enter().OnGuestCreateRequest();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(IsTimeout(errors[0])) << errors[0];
    EXPECT_FALSE(overlayVisible);
    EXPECT_EQ(globalCompletions, 0);
}

// A reset runs without covering the screen, and its completion reaches the caller's callback
// without signing anyone in.
TEST_F(SignInTest, APasswordResetCompletesWithoutTheOverlay) {
    int done = 0;
    Enter().OnResetPasswordRequest("me@example.com", "", "me", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(overlayShown, 0);
    ASSERT_EQ(accounts->Count(AccountService::RESET_PATH), 1);
    EXPECT_EQ(accounts->Requests().back().email, "me@example.com");
    EXPECT_TRUE(errors.empty());
}

// Without a Secret Service the password is not kept, the e-mail is, and one warning says so.
TEST_F(SignInTest, WithoutASecretServiceOnlyTheAddressIsRemembered) {
    // The folder holds no socket, so the bus address built from it below leads nowhere and the
    // Secret Service cannot be reached. The variable is set for the whole process.
    testsupport::TempFolder noBus;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (noBus.Path() / "no-bus").string()).c_str(), 1);
    // Removes the in-memory store of the data folder, so the platform's own store is used and has
    // to cope without the bus.
    platform::SecureStore::SetCurrent(nullptr);
    accounts->AddAccount(Known("player@example.com", "kept-nowhere-3", "Player", 70));
    Enter().OnUserLoginRequest("player@example.com", "kept-nowhere-3", "player@example.com");

    EXPECT_TRUE(errors.empty());
    // The sign-in still succeeds; failing to keep the password is no reason to refuse the player.
    EXPECT_EQ(globalCompletions, 1);
    EXPECT_EQ(AuthorizationState::RememberedEmail(), "player@example.com");
    EXPECT_EQ(AuthorizationState::RememberedPassword(), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Secret Service"), 1);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_FALSE(LogHolds("kept-nowhere-3"));
    // The password must not be written to a file as a substitute for the store that could not be
    // reached.
    EXPECT_TRUE(testsupport::FilesHolding(data.Path(), "kept-nowhere-3").empty());
}

}  // namespace
