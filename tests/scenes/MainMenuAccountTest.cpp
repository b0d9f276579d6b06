// The main menu's account side: the sign-in gate in front of multiplayer and the reopened
// connection after it, the purchases reply, sign-out and account deletion.
#include "application/launcher/ApplicationLauncher.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "foundation/gui/IDisplayer.h"
#include "foundation/gui/ViewersController.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/secure/SecureStore.h"
#include "platform/storage/KeyValueStore.h"
#include "server/signin/AuthorizationState.h"
#include "tests/scenes/MainMenuFixture.h"
#include "ui/lobby/signin/AuthorizationViewData.h"

namespace {

using namespace Tessary::Application;
using Container::ContainerManager;
using Tessary::Server::RequestCode;
using Tessary::UI::AuthorizationViewData;
using testsupport::MainMenuFixture;

// Stands in for the sign-in panel, which is not built yet: keeps what it is shown with.
class SignInStandIn : public Common::GUI::BaseTargetViewer<std::shared_ptr<AuthorizationViewData>> {
public:
    using BaseTargetViewer::Show;
    // The base call stores the data as Target, which Data() returns. The counter then separates a
    // panel that was never shown from one shown twice.
    void Show(std::shared_ptr<AuthorizationViewData> data) override {
        BaseTargetViewer::Show(data);
        ++shows;
    }
    std::shared_ptr<AuthorizationViewData> Data() const { return Target; }
    int shows = 0;
};

// A game-server facade that also notes, in order, when the connection is ended.
class TracingServer : public testsupport::RecordingServer {
public:
    // An entry is the request's name, a space and its data, as in "logoutUser 7". With empty data
    // the space stays, so tests expect "balanceRequest " with a trailing blank.
    void Send(RequestCode code, const std::string& data, std::shared_ptr<const std::vector<std::uint8_t>> extra = nullptr) override {
        // The size is taken before the base call because the base may hold a request back, and
        // only a longer list shows that it went out.
        std::size_t before = sent.size();
        RecordingServer::Send(code, data, extra);
        // Only what went out: a held request is noted when it is released.
        if (sent.size() > before) trace.push_back(Common::Serialization::EnumToString(code) + " " + data);
    }
    // Requests and disconnects share one list, so a test can check that the last request went out
    // before the connection ended.
    void Disconnect() override {
        RecordingServer::Disconnect();
        trace.push_back("disconnect");
    }
    std::vector<std::string> trace;
};

class MainMenuAccount : public MainMenuFixture {
protected:
    // The base fixture has already registered a plain recording server, which is taken out before
    // the tracing one is added under the same type. server and tracing then point to one object,
    // so Sent and Count see the same requests as the trace.
    MainMenuAccount() {
        ContainerManager::Remove<Tessary::Server::ServerBase>();
        tracing = std::make_shared<TracingServer>();
        server = tracing;
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        // The start-up scene that sign-out loads runs an installer that does nothing here.
        ApplicationLauncher::StatesFactory() = [] { return InstallStates{}; };
        ApplicationLauncher::SignInStep() = [](std::function<void()>) {};
        loaded = Scenes().SceneLoaded.Add([this](const std::string& name) { loads.push_back(name); });
    }

    // A canvas of its own with the stand-in: its registry answers the displayer from now on.
    SignInStandIn* AddSignInStandIn() {
        engine::GameObject* canvas = engine::GameObject::Create("SignInCanvas");
        auto* standIn = engine::GameObject::Create("SignIn", canvas)->AddComponent<SignInStandIn>();
        canvas->AddComponent<Common::GUI::ViewersController>();
        return standIn;
    }

    std::shared_ptr<TracingServer> tracing;
    std::vector<std::string> loads;
    // Declared after loads, so it is destroyed first and its handler cannot write to a list that
    // is gone.
    engine::ScopedConnection loaded;
};

using Install::States::AuthorizationState;

TEST_F(MainMenuAccount, ASignedInPlayerSeesTheMultiplayerPanelAtOnce) {
    OpenMenu();
    auto* standIn = AddSignInStandIn();
    Tap("MainMenu/MenuButtons/Multiplayer");
    EXPECT_TRUE(Shown(Mp("RoomTypeButtons")));
    EXPECT_EQ(standIn->shows, 0);
}

TEST_F(MainMenuAccount, TheGateOpensThePanelAfterTheSignInAndSendsItsRequestsOnceOnTheReopenedConnection) {
    // Only this flag is cleared; the gate goes by it when the button is pressed.
    manager->PlayerAccount()->Authenticated = false;
    OpenMenu();
    auto* standIn = AddSignInStandIn();
    Tap("MainMenu/MenuButtons/Multiplayer");
    // Both assertions stop the test here, since the data's sign-in state is dereferenced below.
    ASSERT_EQ(standIn->shows, 1);
    ASSERT_NE(standIn->Data(), nullptr);
    EXPECT_EQ(standIn->Data(), menu->SignInData());
    EXPECT_FALSE(Shown("Panels/MultiplayerSettings"));
    EXPECT_FALSE(OverlayShown());
    // Whatever the menu sent while opening lies before this mark, so the later comparison covers
    // only what the sign-in caused.
    std::size_t before = tracing->trace.size();

    // The account service's answer to the panel's sign-in.
    standIn->Data()->authorizationState->OnMessageGot(
        "loginUser", R"({"id":21,"userName":"Lena","coins":700,"email":"lena@example.com","accessToken":"t-21"})");
    // These frames run between the sign-in and the reconnect: the panel is already open, but its
    // requests still have to wait.
    Runner().RunFrames(2);
    EXPECT_TRUE(Shown(Mp("RoomTypeButtons")));
    EXPECT_FALSE(standIn->GetGameObject().ActiveSelf()) << "the panel is hidden by its data";
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(tracing->asyncDisconnects, 1) << "the socket closes to reopen with the new token";
    EXPECT_EQ(tracing->trace.size(), before) << "nothing goes on the closing socket";

    // The reported connection releases the waiting requests, balance first and purchases second.
    tracing->ReportConnection(true);
    std::vector<std::string> after(tracing->trace.begin() + static_cast<std::ptrdiff_t>(before), tracing->trace.end());
    EXPECT_EQ(after, (std::vector<std::string>{"balanceRequest ", "purchasesRequest "}));
    // A second report finds nothing left to send; requests that stayed queued would go out again
    // on each reconnect.
    tracing->ReportConnection(true);
    EXPECT_EQ(tracing->trace.size(), before + 2) << "sent once";

    // The completion was a one-shot: a later sign-in of another flow does not run it again.
    AuthorizationState later(nullptr);
    // A separate state signs in a guest, as another flow would. A completion still registered
    // would ask for the purchases a second time.
    later.OnEnterState();
    later.OnMessageGot("loginGuest", R"({"id":22,"userName":"G","coins":1})");
    tracing->ReportConnection(true);
    // The count covers the whole test, so it also shows that no purchases were requested before
    // the sign-in.
    EXPECT_EQ(tracing->Count(RequestCode::purchasesRequest), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MainMenuAccount, ARefusedSignInShowsItsErrorUntilReplaced) {
    manager->PlayerAccount()->Authenticated = false;
    OpenMenu();
    auto* standIn = AddSignInStandIn();
    Tap("MainMenu/MenuButtons/Multiplayer");
    standIn->Data()->authorizationState->OnMessageGot("error", "\"Wrong e-mail or password\"");
    // The message must still be there after five seconds, so it is not cleared by a timer.
    Runner().RunSeconds(5);
    EXPECT_EQ(TextAt("ErrorText"), "Wrong e-mail or password");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Wrong e-mail or password"), 1);
    EXPECT_FALSE(Shown("Panels/MultiplayerSettings"));
    EXPECT_EQ(log.Errors(), 0);
}

// purchases is the list expected afterwards, and balanceRequests counts only the requests sent
// after the reply.
struct PurchasesCase {
    const char* name;
    const char* data;
    std::vector<std::string> purchases;
    int balanceRequests;
};

class PurchasesReply : public MainMenuAccount, public ::testing::WithParamInterface<PurchasesCase> {};

TEST_P(PurchasesReply, SetsTheOwnedItemsAndRefreshesTheMenu) {
    // The list starts with "kept" so that a reply that changes nothing can be told from one that
    // empties it.
    manager->PlayerAccount()->Purchases = Common::Serialization::MakeList<std::string>();
    manager->PlayerAccount()->Purchases->push_back("kept");
    OpenMenu();
    // Opening the menu may already have asked for the balance, so the difference is compared and
    // not the total.
    int before = server->Count(RequestCode::balanceRequest);
    server->Deliver("purchasesRequest", GetParam().data);
    // Even a "null" reply has to leave a list object behind, and the next line dereferences it.
    ASSERT_NE(manager->PlayerAccount()->Purchases, nullptr);
    EXPECT_EQ(*manager->PlayerAccount()->Purchases, GetParam().purchases);
    EXPECT_EQ(server->Count(RequestCode::balanceRequest) - before, GetParam().balanceRequests);
    EXPECT_EQ(log.Errors(), 0);
}

// An empty body is ignored and keeps the old list, "null" clears it, and an array replaces it.
// Only the last two ask for the balance again.
INSTANTIATE_TEST_SUITE_P(Replies, PurchasesReply,
                         ::testing::Values(PurchasesCase{"Empty", "", {"kept"}, 0},
                                           PurchasesCase{"Null", "null", {}, 1},
                                           PurchasesCase{"List", R"(["table_2","tile_2"])", {"table_2", "tile_2"}, 1}),
                         [](const ::testing::TestParamInfo<PurchasesCase>& info) { return info.param.name; });

// ---- sign-out and deletion ----

struct LeaveCase {
    const char* name;
    const char* button;
    std::vector<std::string> sends;
};

class LeavingTheAccount : public MainMenuAccount, public ::testing::WithParamInterface<LeaveCase> {
protected:
    // Fills each place that leaving has to clear: the key-value store, the secret store and the
    // account in memory. The "en" key is the exception and must survive.
    void Remember() {
        auto& store = platform::KeyValueStore::Current();
        store.SetString("user_name", "lena@example.com");
        store.SetInt("is_logged", 1);
        store.SetString("Active_Table", "2");
        store.SetString("Active_Tile", "2");
        store.SetString("en", "ru");
        data.Secrets()->Store("user_password", "hunter2hunter2");
        manager->PlayerAccount()->SetEmail("lena@example.com");
        manager->PlayerAccount()->Token = "t-7";
        // Together with the fixture's 2500 coins this gives two currencies a value other than 0,
        // so the later check on zeros has something to prove.
        manager->PlayerAccount()->SetCurrency(Common::Economics::CurrencyCode::RM, 5);
    }
};

TEST_P(LeavingTheAccount, SendsForgetsTheAccountKeepsFourServicesAndStartsAgain) {
    Remember();
    OpenMenu();
    // The menu's own requests are dropped here, so the whole trace can be compared with the
    // expected sends.
    tracing->trace.clear();
    Tap(GetParam().button);

    EXPECT_EQ(tracing->trace, GetParam().sends);
    auto& store = platform::KeyValueStore::Current();
    // The key is set to 0 and not removed: a missing key would return the default of -1.
    EXPECT_EQ(store.GetInt("is_logged", -1), 0);
    EXPECT_FALSE(store.Has("user_name"));
    EXPECT_FALSE(store.Has("Active_Table"));
    EXPECT_FALSE(store.Has("Active_Tile"));
    EXPECT_EQ(store.GetString("en", ""), "ru") << "the language stays";
    EXPECT_FALSE(data.Secrets()->Load("user_password").has_value());

    // The manager is reached through the fixture's own pointer, which keeps it alive after the
    // container has let it go.
    auto account = manager->PlayerAccount();
    EXPECT_FALSE(account->Authenticated);
    EXPECT_EQ(account->PlayerId(), 0);
    EXPECT_EQ(account->PlayerName(), "Guest");
    for (const auto& currency : *account->Currencies()) EXPECT_EQ(currency->Current(), 0.0f);

    EXPECT_TRUE(ContainerManager::Contains<SceneLoadingView>());
    EXPECT_TRUE(ContainerManager::Contains<ConnectionLostView>());
    EXPECT_TRUE(ContainerManager::Contains<UpdateCheckerView>());
    ASSERT_TRUE(ContainerManager::Contains<Tessary::Server::ServerBase>());
    // The registered server has to be the same object, not a fresh one of the same type.
    EXPECT_EQ(ContainerManager::Get<Tessary::Server::ServerBase>(), server);
    // The account's manager goes with the rest: its e-mail, purchases and token do not outlive it.
    EXPECT_FALSE(ContainerManager::Contains<ApplicationManager>());
    EXPECT_FALSE(ContainerManager::Contains<Tessary::Localization::LocalizationManager>());
    EXPECT_FALSE(ContainerManager::Contains<Common::GUI::IDisplayer>());

    EXPECT_TRUE(OverlayShown());
    // loads already holds "MainMenu" from OpenMenu, so back() is valid on the first check. The
    // wait ends with the next scene's load or at the limit.
    ASSERT_TRUE(Runner().RunUntil([&] { return loads.back() != "MainMenu"; }, 10));
    // The exact list also rules out a second load of the start scene.
    EXPECT_EQ(loads, (std::vector<std::string>{"MainMenu", "ApplicationInstaller"}));
    for (const auto& line : log.Lines())
        EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
}

// The delete request carries the id 7 while the name, e-mail and token stay null. It has to be
// built before the account is reset, because the id is 0 afterwards.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LeavingTheAccount,
    ::testing::Values(LeaveCase{"SignOut", "MainMenu/Account/SignOut", {"logoutUser 7", "disconnect"}},
                      LeaveCase{"Delete",
                                "MainMenu/Account/DeleteAccount",
                                {R"(deleteUser {"id":7,"userType":null,"coins":0,"userName":null,"email":null,"password":null,"score":0,"accessToken":null})",
                                 "disconnect"}}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

// A keyring that does not answer.
class RefusingSecrets : public platform::ISecureStore {
public:
    // Each operation reports its failure through the return value and none throws, so the caller
    // has to look at the result to notice it.
    bool Store(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> Load(const std::string&) override { return std::nullopt; }
    bool Delete(const std::string&) override { return false; }
};

TEST_F(MainMenuAccount, SignOutGoesOnWithAWarningWhenTheKeyringDoesNotAnswer) {
    // Set before the tap, because sign-out uses the store that is current at that moment.
    platform::SecureStore::SetCurrent(std::make_shared<RefusingSecrets>());
    platform::KeyValueStore::Current().SetString("user_name", "lena@example.com");
    OpenMenu();
    Tap("MainMenu/Account/SignOut");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "remembered password"), 1);
    // The failed password removal may not cut the sign-out short: the stored name is still deleted
    // and the logout request still goes out once.
    EXPECT_FALSE(platform::KeyValueStore::Current().Has("user_name"));
    EXPECT_EQ(tracing->Count(RequestCode::logoutUser), 1);
    for (const auto& line : log.Lines())
        EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
    // The current store is shared by the whole process, so the fixture's own is put back for
    // whatever runs next.
    platform::SecureStore::SetCurrent(data.Secrets());
}

}  // namespace
