// The account REST commands against the test server on loopback: real TLS, real sockets.
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TlsTrust.h"
#include "server/account/ApplicationManager.h"
#include "server/commands/AccountCall.h"
#include "server/commands/GuestAuthCommand.h"
#include "server/commands/RegisterCommand.h"
#include "server/commands/ResetPasswordCommand.h"
#include "server/commands/RestAddress.h"
#include "server/commands/SigninCommand.h"
#include "server/data/User.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "server/transports/WebSocketNative.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCertificates.h"
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Container::ContainerManager;
using Server::Data::User;
using Tessary::Application::ApplicationManager;
using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::ProtocolTypes;
using namespace Tessary::Server::Commands;
using testserver::AccountFault;
using testserver::AccountService;
using testserver::TestServer;

// Worded "Connection timed out ..." or "Operation timed out ...", as the limit that ran out.
bool IsTimeout(const std::string& error) {
    // The match is case-sensitive and may sit anywhere in the text, so words added before or after
    // the limit's own message do no harm.
    return error.find("timed out") != std::string::npos || error.find("timeout") != std::string::npos;
}

// Sets just the three members a person would type; the rest keep the defaults of User, and the
// sign-in body still names them on the wire.
std::shared_ptr<User> Player(const std::string& email, const std::string& password, const std::string& name) {
    auto user = std::make_shared<User>();
    user->email = email;
    user->password = password;
    user->userName = name;
    return user;
}

// Describes an account for the test server. It has no effect until it is handed to AddAccount.
testserver::Account Known(const std::string& email, const std::string& password, const std::string& name, int coins) {
    testserver::Account account;
    account.email = email;
    account.password = password;
    account.userName = name;
    account.coins = coins;
    return account;
}

// What the callbacks of one command saw, and whether they ran inside Execute.
struct Outcome {
    // Counted apart from errors, so a callback that fires twice, or a command that reports both
    // ways, shows up in the numbers.
    int completions = 0;
    int errors = 0;
    // Shared by both callbacks: it holds whatever the last one received, the reply body or the
    // error text.
    std::string text;
    // Starts true and is only ever and-ed, so one late or off-thread callback turns it false for
    // good. It also stays true when no callback ran at all, which is why tests check the counts
    // beside it.
    bool insideExecute = true;
    bool executing = false;

    // The returned function keeps a pointer to this Outcome, so the Outcome must outlive the
    // command and must not be moved or copied in between.
    std::function<void(const std::string&)> Complete() {
        return [this](const std::string& body) {
            ++completions;
            text = body;
            insideExecute = insideExecute && executing && engine::MainThread::IsMainThread();
        };
    }
    std::function<void(const std::string&)> Error() {
        return [this](const std::string& error) {
            ++errors;
            text = error;
            insideExecute = insideExecute && executing && engine::MainThread::IsMainThread();
        };
    }
    // Brackets Execute with the executing flag. A callback that arrives after Execute has returned
    // finds the flag false and clears insideExecute.
    template <typename Command>
    void Run(Command& command) {
        executing = true;
        command.Execute();
        executing = false;
    }
};

// Gives each test its own running server with the account routes, and points the process-wide
// client settings at it. Commands take no address as an argument; they pick it up from GoConnector
// and RestAddress, so a test redirects them by changing those settings.
class AccountCommandsTest : public testsupport::EngineFixture {
protected:
    AccountCommandsTest() {
        // The server has to be started before its addresses and ports are read below.
        server.Start();
        accounts = AccountService::Install(server);
        // The client verifies certificates, so it must be told of the CA behind the test server;
        // without this line the TLS calls would end in a certificate error.
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        GoConnector::IP() = server.TlsAddress();
        // Password resets go to this separate plain HTTP port, not to the TLS address used by the
        // other commands.
        RestAddress::SetAdminServer("http://127.0.0.1:" + std::to_string(server.AdminPort()));
    }
    ~AccountCommandsTest() override {
        // Stays null in tests that open no socket, hence the check. The link is closed and
        // released before the container is emptied and the server stops, so it is not left talking
        // to a server that is gone.
        if (go) go->Disconnect();
        go.reset();
        ContainerManager::Clear();
        server.Stop();
    }

    // Changes the limits for the HTTP client as a whole, since commands offer no way to pass their
    // own. Call it before Execute.
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
        platform::HttpSettings settings;
        settings.connectTimeout = connect;
        settings.totalTimeout = total;
        platform::HttpClient::SetSettings(settings);
    }

    // Looks through the captured lines of every level, so a secret counts as leaked whether it was
    // written as info, warning or error.
    bool LogHolds(const std::string& fragment) const {
        for (const auto& line : log.Lines())
            if (line.text.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Declared first and therefore destroyed last, after the server and the link.
    testsupport::TempDataFolder data;
    TestServer server;
    // The test's handle on the server side: it plants accounts and faults, and tells which
    // requests arrived.
    std::shared_ptr<AccountService> accounts;
    std::shared_ptr<GoServer> go;
};

// Follows one token through the whole chain: the guest reply hands it out, the account keeps it,
// the socket presents it and the server's record shows which user it let in.
TEST_F(AccountCommandsTest, GuestSignInGivesATokenTheSocketUpgradeAccepts) {
    Outcome outcome;
    GuestAuthCommand command("device-7", outcome.Complete(), outcome.Error());
    outcome.Run(command);
    ASSERT_EQ(outcome.completions, 1) << outcome.text;
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_TRUE(outcome.insideExecute);

    // The reply body is itself a serialized user, so it is read back with the program's own
    // serializer instead of by searching the text.
    auto user = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<User>>(outcome.text);
    ASSERT_TRUE(user && user->accessToken);
    EXPECT_EQ(user->id, accounts->LastUserId());

    // The socket presents that token and the server lets it in.
    auto manager = std::make_shared<ApplicationManager>();
    ContainerManager::Add<ApplicationManager>(manager);
    // The token has to be in the registered manager's account before Connect, because nothing else
    // passes it to the socket.
    manager->PlayerAccount()->Token = user->accessToken;
    Tessary::Server::WebSocketNative::RetryInterval() = 0.1;
    GoConnector::PROTOCOL() = ProtocolTypes::WEB_SOCKET2;
    go = std::make_shared<GoServer>();
    go->Connect();
    // Runs the main loop while waiting, up to ten real seconds, so that the connection can make
    // progress; a plain sleep would not drive it.
    ASSERT_TRUE(Runner().RunUntilReal([&] { return go->IsConnected(); }, 10s));
    bool accepted = false;
    // One entry must match on all four points: an upgrade, status 101 (Switching Protocols), the
    // guest's id and the token's tag. The record holds a tag in place of the token, so the
    // expected one is computed the same way.
    for (const auto& e : server.Record())
        if (e.kind == "upgrade" && e.status == 101 && e.userId == user->id &&
            e.tokenTag == TestServer::TokenTag(*user->accessToken))
            accepted = true;
    EXPECT_TRUE(accepted);
    EXPECT_EQ(log.Errors(), 0);
}

// What each command puts on the wire: a JSON body of the right members, sent as JSON.
TEST_F(AccountCommandsTest, SendsTheBodiesAsJsonWithTheirMembers) {
    // The real text is dev"ice\7, nine characters. Inside a JSON string it becomes dev\"ice\\7,
    // eleven characters, and must come back as nine.
    const std::string oddDevice = "dev\"ice\\7";
    Outcome guest, signIn, reset;
    GuestAuthCommand guestCommand(oddDevice, guest.Complete(), guest.Error());
    guest.Run(guestCommand);
    SigninCommand signInCommand(Player("a@b.cd", "pw", "nick"), signIn.Complete(), signIn.Error());
    signIn.Run(signInCommand);
    bool resetDone = false;
    // The completion of a reset takes no argument, so it cannot come from Outcome::Complete; a
    // plain flag records it.
    ResetPasswordCommand resetCommand(Player("x\"y@b.cd", "pw", "nick"), [&] { resetDone = true; }, reset.Error());
    resetCommand.Execute();
    EXPECT_TRUE(resetDone);

    // Each command finishes inside Execute, so the requests stand in the order the commands ran:
    // guest, sign-in, reset.
    auto requests = accounts->Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Compared as a list, so a missing, extra or reordered member name fails the test.
    const std::vector<std::string> userMembers{"id",       "userType", "coins", "userName",
                                               "email",    "password", "score", "accessToken"};
    struct Expected {
        std::string path;
        std::vector<std::string> keys;
    } expected[] = {{AccountService::GUEST_PATH, {"deviceId"}},
                    {AccountService::SIGN_IN_PATH, userMembers},
                    {AccountService::RESET_PATH, {"email"}}};
    // Indexing up to 2 is covered by the size assertion above, which ends the test if fewer
    // requests arrived.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(requests[i].path, expected[i].path);
        EXPECT_EQ(requests[i].contentType, "application/json");
        EXPECT_TRUE(requests[i].json);
        EXPECT_EQ(requests[i].keys, expected[i].keys);
    }
    // Quotes and backslashes travel escaped and arrive as they were.
    EXPECT_EQ(requests[0].deviceId, oddDevice);
    EXPECT_EQ(requests[1].email, "a@b.cd");
    EXPECT_EQ(requests[1].userName, "nick");
    EXPECT_TRUE(requests[1].passwordGiven);
    // The player passed in had a password and a name too, but a reset sends the address alone.
    EXPECT_EQ(requests[2].email, "x\"y@b.cd");
    EXPECT_FALSE(requests[2].passwordGiven);
}

// Status and transport error decide the callback; the text goes on unchanged.
TEST_F(AccountCommandsTest, ReportsRepliesByStatusWithTheirBodiesUnchanged) {
    // Without a fault the server gives its real reply, and text is then not used. With one, text
    // is what the caller must receive.
    struct Case {
        const char* name;
        std::optional<AccountFault> fault;
        bool completes;
        std::string text;
    } cases[] = {
        {"a known account", std::nullopt, true, ""},
        {"a refusal keeps its quotes", AccountFault{401, "\"Wrong e-mail or password\""}, false,
         "\"Wrong e-mail or password\""},
        {"200 with nothing", AccountFault{200, ""}, true, ""},
        {"204", AccountFault{204, std::nullopt}, true, ""},
        {"a redirect is not followed", AccountFault{302, "moved"}, false, "moved"},
        {"a server failure", AccountFault{500, "boom"}, false, "boom"},
    };
    // Needed for the case without a fault, where the server really checks the address and
    // password.
    accounts->AddAccount(Known("known@b.cd", "secret", "Known", 10));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous pass set, so that no case meets the fault of the one before it.
        accounts->ClearFaults();
        if (c.fault) accounts->SetFault(AccountService::SIGN_IN_PATH, *c.fault);
        Outcome outcome;
        SigninCommand command(Player("known@b.cd", "secret", "Known"), outcome.Complete(), outcome.Error());
        outcome.Run(command);
        // The sum catches both a command that stays silent and one that calls back twice.
        EXPECT_EQ(outcome.completions + outcome.errors, 1);
        EXPECT_TRUE(outcome.insideExecute);
        EXPECT_EQ(outcome.completions == 1, c.completes) << outcome.text;
        // A planted reply is known to the letter, so it is compared whole: the 401 text keeps its
        // outer quotes. The real reply carries values made by the server, so a fragment has to do.
        if (c.fault) {
            EXPECT_EQ(outcome.text, c.text);
        } else {
            EXPECT_NE(outcome.text.find("\"userName\":\"Known\""), std::string::npos) << outcome.text;
        }
    }
}

// Checks both log paths of a registration, success and refusal. The caller gets the unaltered text
// each time, while the log gets a masked copy.
TEST_F(AccountCommandsTest, RegistrationIsLoggedWithoutTokenOrPassword) {
    Outcome made;
    RegisterCommand command(Player("new@b.cd", "hunter2-secret", "Newbie"), made.Complete(), made.Error());
    made.Run(command);
    ASSERT_EQ(made.completions, 1) << made.text;
    const std::string token = accounts->LastToken();
    // An empty token would be found in any text, so the searches below would prove nothing without
    // this check.
    ASSERT_FALSE(token.empty());
    EXPECT_NE(made.text.find(token), std::string::npos);  // the caller gets the whole reply

    // The member name stays and its value is masked, so the log still tells that a token came.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "\"accessToken\":\"***\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "\"userName\":\"Newbie\""), 1);
    EXPECT_FALSE(LogHolds(token));
    EXPECT_FALSE(LogHolds("hunter2-secret"));

    // A refusal is logged as a warning with the text the caller gets, secrets hidden as well.
    accounts->SetFault(AccountService::SIGN_UP_PATH,
                       AccountFault{409, R"({"error":"taken","password":"hunter2-secret"})"});
    Outcome refused;
    RegisterCommand again(Player("new@b.cd", "hunter2-secret", "Newbie"), refused.Complete(), refused.Error());
    refused.Run(again);
    ASSERT_EQ(refused.errors, 1);
    EXPECT_EQ(refused.text, R"({"error":"taken","password":"hunter2-secret"})");
    // Just the password's value changes; the reason "taken" stays readable for whoever reads the
    // log.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, R"({"error":"taken","password":"***"})"), 1);
    // Covers the lines of both registrations, since the captured log was not emptied in between.
    EXPECT_FALSE(LogHolds("hunter2-secret"));
    EXPECT_EQ(log.Errors(), 0);
}

// Needs no server, as Redacted maps text to text. Values are masked at any depth, in objects and
// in lists, under either capitalization shown; null stays null. Text that names a secret but is
// not JSON is withheld whole, leaving its length: "accessToken=abc (not JSON)" has 26 characters.
TEST(AccountCallRedactionTest, HidesTokensAndPasswordsWhereverTheyStand) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {R"({"id":1,"accessToken":"tok","password":"pw"})", R"({"id":1,"accessToken":"***","password":"***"})"},
        {R"({"user":{"AccessToken":"tok"},"list":[{"Password":"pw"}]})",
         R"({"user":{"AccessToken":"***"},"list":[{"Password":"***"}]})"},
        {R"({"accessToken":null,"password":""})", R"({"accessToken":null,"password":"***"})"},
        {R"("Wrong e-mail or password")", R"("Wrong e-mail or password")"},
        {"plain text", "plain text"},
        {"accessToken=abc (not JSON)", "(26 bytes withheld: they may hold a secret)"},
    };
    for (const auto& c : cases) EXPECT_EQ(AccountCall::Redacted(c.in), c.out) << c.in;
}

// A reset reports completion on success, refusal, connection failure and a malformed address
// alike. The caller therefore cannot learn from the callback whether the request worked.
TEST_F(AccountCommandsTest, PasswordResetCompletesWhateverHappens) {
    int done = 0;
    // Only its error callback is handed out, and it is shared by all calls here, so the final
    // check on errors covers them together.
    Outcome unused;
    ResetPasswordCommand command(Player("me@b.cd", "", ""), [&] { ++done; }, unused.Error());
    command.Execute();
    EXPECT_EQ(done, 1);
    // Asserted, not just expected, because the next line takes the last request and needs one to
    // exist.
    ASSERT_EQ(accounts->Count(AccountService::RESET_PATH), 1);
    EXPECT_EQ(accounts->Requests().back().email, "me@b.cd");

    struct Case {
        const char* name;
        std::string adminServer;
        std::optional<AccountFault> fault;
    } cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(server.AdminPort()), AccountFault{500, "down"}},
        {"unreachable", "http://127.0.0.1:1", std::nullopt},
        {"not an address", "http://host/path", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the address for this pass; only the "refused" case still points at the test
        // server. The last address fails for its path, which an administration address may not
        // have.
        RestAddress::SetAdminServer(c.adminServer);
        if (c.fault) accounts->SetFault(AccountService::RESET_PATH, *c.fault);
        int completed = 0;
        ResetPasswordCommand failing(Player("me@b.cd", "", ""), [&] { ++completed; }, unused.Error());
        failing.Execute();
        EXPECT_EQ(completed, 1);
    }
    EXPECT_EQ(unused.errors, 0);
}

// The connection itself succeeds on loopback, so the total limit of 300 ms is the one that has to
// end the call.
TEST_F(AccountCommandsTest, TimeOutsEndACallTheServerNeverAnswers) {
    SetTimeouts(2000ms, 300ms);
    accounts->SetFault(AccountService::GUEST_PATH, AccountFault{0, std::nullopt, 0, true, -1});
    Outcome outcome;
    GuestAuthCommand command("device-7", outcome.Complete(), outcome.Error());
    // A steady clock does not jump when the system time is changed, so the measured span can be
    // relied on.
    auto started = std::chrono::steady_clock::now();
    outcome.Run(command);
    auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(outcome.errors, 1);
    EXPECT_TRUE(IsTimeout(outcome.text)) << outcome.text;
    // Deliberately far above the 300 ms limit: it shows that the call ends, without failing on a
    // slow machine.
    EXPECT_LT(took, 20s);
    EXPECT_TRUE(outcome.insideExecute);
}

// Covers two separate checks of TLS: first the issuer is unknown, then the issuer is known but the
// certificate names another host. Either must stop the call before a request is sent.
TEST_F(AccountCommandsTest, RefusesAServerItCannotVerify) {
    testsupport::TempFolder folder;
    testsupport::TestCa stranger("Some Other CA");
    stranger.WriteCertificate(folder.Path() / "other.pem");
    // Takes the place of the fixture's CA file, so the running server's certificate no longer
    // leads to a trusted issuer.
    platform::TlsTrust::SetExtraCaFile((folder.Path() / "other.pem").string());

    Outcome outcome;
    SigninCommand command(Player("a@b.cd", "pw", "n"), outcome.Complete(), outcome.Error());
    outcome.Run(command);
    ASSERT_EQ(outcome.errors, 1);
    EXPECT_NE(outcome.text.find("certificate"), std::string::npos) << outcome.text;
    EXPECT_EQ(accounts->Count(AccountService::SIGN_IN_PATH), 0);  // nothing reached the routes

    // A certificate of a trusted CA made for another name is refused too.
    testserver::ServerConfig config;
    config.certificateHosts = {"elsewhere.example"};
    TestServer misnamed(config);
    misnamed.Start();
    auto misnamedAccounts = AccountService::Install(misnamed);
    // With the right CA in place, the host name is the one thing left that can cause the refusal.
    platform::TlsTrust::SetExtraCaFile(misnamed.CaFile());
    GoConnector::IP() = misnamed.TlsAddress();
    Outcome wrongName;
    SigninCommand other(Player("a@b.cd", "pw", "n"), wrongName.Complete(), wrongName.Error());
    wrongName.Run(other);
    EXPECT_EQ(wrongName.errors, 1);
    EXPECT_NE(wrongName.text.find("certificate"), std::string::npos) << wrongName.text;
    EXPECT_EQ(misnamedAccounts->Requests().size(), 0u);
    // The fixture stops just its own server, so this second one is stopped here. The address
    // setting is written anew by the next fixture.
    misnamed.Stop();
}

// A setting must be a bare host with an optional port. A path, a user part, a space or a port such
// as 99999, above the limit of 65535, ends in an error before anything is sent.
TEST_F(AccountCommandsTest, AHostSettingThatIsNoHostSendsNothing) {
    for (std::string ip : {"evil.example/path?", "user@host", "host:99999", "", "a b"}) {
        SCOPED_TRACE(ip);
        GoConnector::IP() = ip;
        Outcome outcome;
        GuestAuthCommand command("device-7", outcome.Complete(), outcome.Error());
        outcome.Run(command);
        ASSERT_EQ(outcome.errors, 1);
        EXPECT_NE(outcome.text.find("not a host[:port]"), std::string::npos) << outcome.text;
    }
    EXPECT_TRUE(accounts->Requests().empty());
}

TEST(RestAddressTest, BuildsTheAdministrationAddressFromItsSetting) {
    engine::ProcessState::Reset();
    struct Case {
        std::string setting;
        std::optional<std::string> url;
    } cases[] = {
        {"", std::nullopt},
        {"http://admin.example", "http://admin.example:8000/api/user/reset_password_request"},
        {"https://admin.example:8443", "https://admin.example:8443/api/user/reset_password_request"},
        {"admin.example", "http://admin.example:8000/api/user/reset_password_request"},
        {"[::1]:9000", "http://[::1]:9000/api/user/reset_password_request"},
        {"ftp://admin.example", std::nullopt},
        {"http://admin.example/other", std::nullopt},
        {"http://admin.example:0", std::nullopt},
        {"http://me@admin.example", std::nullopt},
    };
    EXPECT_EQ(RestAddress::AdminServer(), "http://127.0.0.1:8000");
    for (const auto& c : cases) {
        RestAddress::SetAdminServer(c.setting);
        // Fresh for each case, because the test below reads an empty text as success.
        std::string error;
        EXPECT_EQ(RestAddress::AdminServerUrl(ResetPasswordCommand::PATH, error), c.url) << c.setting;
        // Exactly one of the two is given: an address or an error text.
        EXPECT_EQ(error.empty(), c.url.has_value()) << c.setting;
    }
    // Drops the last setting so it does not reach later tests, and shows that the default returns.
    engine::ProcessState::Reset();
    EXPECT_EQ(RestAddress::AdminServer(), "http://127.0.0.1:8000");
}

}  // namespace
