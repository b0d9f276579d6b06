// The table controller against the test server: real TLS, real sockets, the client's own
// transport. The server's answers to gameProgress are set through OnAction.
#include "application/scenes/GameSceneRecovery.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "platform/net/TlsTrust.h"
#include "server/account/ApplicationManager.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "server/transports/WebSocketNative.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/TestServer.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Container::ContainerManager;
using Tessary::Application::GameSceneRecovery;
using Tessary::Gameplay::IServerEventHandler;
using Tessary::Gameplay::Prototype;
using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::RequestCode;

// The actions of the table's handler table, in the order the controller builds it.
const std::vector<std::string> kTableOrder = {
    "gamePrestart", "gamePrestartUpdate", "regenRoom",     "gameStart",        "confirmGameStart",
    "confirmRoundStart", "confirmRoundCancel", "startStep", "finishStep",     "passed",
    "leftRoom",     "roundOver",          "gameOver",      "roomManagement",   "rebuy",
    "gameProgress", "reconnect",          "chatMessage",   "sendGift",         "terminateRoom",
    "removeRoom",   "additionTimer",      "teamRoundConfirmation", "confirmCancelGame", "cancelGame"};

// A handler that notes what it is given and when it is disposed.
class RecordingHandler : public IServerEventHandler {
public:
    // Holds references to the two lists, not copies, so the handlers of all rows write into the
    // same pair and the order across rows can be compared. The lists must outlive every handler.
    RecordingHandler(std::string key, std::vector<std::string>& handled, std::vector<std::string>& disposed)
        : key(std::move(key)), handled(handled), disposed(disposed) {}
    void Handle(const std::string& data) override { handled.push_back(key + ":" + data); }
    void Dispose() override { disposed.push_back(key); }

private:
    std::string key;
    std::vector<std::string>& handled;
    std::vector<std::string>& disposed;
};

class TableControllerTest : public testsupport::EngineFixture {
protected:
    // The order matters: the server starts first because the CA file, the token and the address
    // are taken from it, and Connect comes last, once the account, the address, the retry times
    // and the container entries are in place.
    TableControllerTest() {
        server.Start();
        // Without the server's own CA file the client could not verify its certificate in the TLS
        // handshake. The setting is static, so the destructor puts it back to empty.
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        auto manager = std::make_shared<Tessary::Application::ApplicationManager>();
        manager->PlayerAccount()->Token = server.IssueToken(7);
        ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        GoConnector::IP() = server.TlsAddress();
        Tessary::Server::WebSocketNative::RetryInterval() = 0.1;
        // Shortens the backoff of the recovery: waits of 1, 2 and 4 times this value come to 0.35
        // s in all.
        GameSceneRecovery::FirstWaitSeconds() = 0.05;
        Scenes().Register("Game", [](engine::Scene&) {
            engine::GameObject::Create("Prototype")->AddComponent<Prototype>();
        });
        Scenes().Register("MainMenu", [](engine::Scene&) {});
        // Added before any scene is loaded, so loads also contains the first "Game" and a reload
        // shows up as a second one.
        Scenes().SceneLoaded.Add([this](const std::string& name) { loads.push_back(name); });
        go = std::make_shared<GoServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(go);
        go->Connect();
        // Waits for both sides. The client may be connected before the server lists it, and
        // ServerSends takes the first entry of Clients(), which must exist by then.
        EXPECT_TRUE(Until([this] { return go->IsConnected() && !server.Clients().empty(); }));
    }
    ~TableControllerTest() override {
        // The table goes first: its handlers write into this fixture when they are disposed.
        Scenes().LoadScene("MainMenu");
        // The client hangs up before the server stops, so the end of the server is not seen as a
        // lost connection.
        go->Disconnect();
        ContainerManager::Clear();
        server.Stop();
        platform::TlsTrust::SetExtraCaFile("");
    }

    // Runs frames in real time until done holds, and gives false if the timeout passes first. The
    // answers come over real sockets, so the cases wait for a condition and not for a fixed number
    // of frames.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        return Runner().RunUntilReal(done, timeout);
    }
    // Sends one envelope from the server to the client.
    void ServerSends(const std::string& action, const std::string& data) {
        server.Send(server.Clients().front().id, action, data);
    }
    // Sends the text as it stands, without building an envelope. This is how a case can send data
    // that is null or absent, which the string parameter of ServerSends cannot express.
    void ServerSendsRaw(const std::string& text) { server.SendRaw(server.Clients().front().id, {text}); }
    // Counts since the server was started, across scene reloads. After OpenTable the count of
    // gameProgress is 1, so the cases expect 2 after one reload and 3 after two.
    int Received(const std::string& action) const { return server.Count("in", action); }
    std::vector<std::string> Incoming() const {
        std::vector<std::string> actions;
        for (const auto& e : server.Record())
            if (e.kind == "in") actions.push_back(e.action);
        return actions;
    }
    Prototype* Controller() { return Prototype::prototype().Get(); }
    // Loads the table and waits for its first gameProgress request.
    void OpenTable() {
        Scenes().LoadScene("Game");
        // A failed ASSERT here leaves only this helper; the calling test goes on and can then meet
        // a null Controller().
        ASSERT_TRUE(Until([this] { return Received("gameProgress") >= 1; }));
    }
    // Puts recording handlers in every row of the controller's table.
    void RecordHandlers() {
        // Works on the controller of the current scene only. A reload creates a new Prototype with
        // its own handlers, so a case that wants to record there must call this again.
        auto& table = Controller()->ServerEventsHandler();
        // Walks over a copy of the rows, because Set writes to the same table during the loop.
        // Setting an existing key keeps the row's place, which the disposal order test relies on.
        for (const auto& [key, handler] : std::vector(table.Entries()))
            table.Set(key, std::make_shared<RecordingHandler>(key, handled, disposed));
    }

    testsupport::TempDataFolder data;
    testserver::TestServer server;
    std::shared_ptr<GoServer> go;
    std::vector<std::string> loads;
    // RecordingHandler objects keep references to this list and the next, so the scene that holds
    // them has to end while the fixture is still alive.
    std::vector<std::string> handled;
    std::vector<std::string> disposed;
};

TEST_F(TableControllerTest, SceneStartAsksForTheWholeTableWithEmptyData) {
    // Replaces the server's answer with silence. The table then stays as the scene start left it,
    // and no reply can cause a further request. Most cases below begin this way.
    server.OnAction("gameProgress", [](testserver::ClientContext&, const std::string&) {});
    OpenTable();
    std::vector<testserver::RecordEntry> asks;
    for (const auto& e : server.Record())
        if (e.kind == "in" && e.action == "gameProgress") asks.push_back(e);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].data, "");
    ASSERT_NE(Controller(), nullptr);
    std::vector<std::string> keys;
    for (const auto& entry : Controller()->ServerEventsHandler().Entries()) keys.push_back(entry.first);
    // Compares the order as well as the keys, since the handlers are also disposed in this order.
    EXPECT_EQ(keys, kTableOrder);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_EQ(Prototype::GameState(), Tessary::Gameplay::GameState::None);
}

TEST_F(TableControllerTest, PongUnhandledActionsAndNullDataChangeNothing) {
    server.OnAction("gameProgress", [](testserver::ClientContext&, const std::string&) {});
    OpenTable();
    RecordHandlers();
    int actions = 0;
    // Put in place before the five messages, so a count of 1 at the end shows that neither the
    // pong, nor the action without a row, nor the two messages without data used it up.
    Controller()->SetGameProgressAction([&] { ++actions; });
    ServerSends("pong", "");
    ServerSends("userJoinedRoom", R"({"id":3})");
    ServerSendsRaw(R"({"action":"passed","data":null})");
    ServerSendsRaw(R"({"action":"passed"})");
    ServerSends("passed", "");  // the marker that the four before it have been read
    ASSERT_TRUE(Until([this] { return !handled.empty(); }));
    // An empty string still counts as data: it reaches the handler as "passed:", while null or a
    // missing field stops before it.
    EXPECT_EQ(handled, std::vector<std::string>{"passed:"}) << "null and missing data never reach a handler";
    EXPECT_EQ(actions, 1) << "only the handled message ran the one-shot action";
    EXPECT_EQ(loads, std::vector<std::string>{"Game"}) << "no reload";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableControllerTest, AHandledMessageCancelsThePendingTimerAndRunsTheActionOnce) {
    server.OnAction("gameProgress", [](testserver::ClientContext&, const std::string&) {});
    OpenTable();
    RecordHandlers();
    int actions = 0, timerFired = 0;
    Controller()->SetGameProgressAction([&] { ++actions; });
    engine::Subscription timer = Scheduler().After(5.0, [&] { ++timerFired; }, engine::Clock::Real);
    // Release gives the timer away to the controller. The error case below passes Handle() and
    // keeps its Subscription, because it asks Active() afterwards.
    Controller()->SetGameProgressDisposable(timer.Release());
    ServerSends("startStep", R"({"playerId":7})");
    ServerSends("finishStep", R"({"playerId":7})");
    ASSERT_TRUE(Until([this] { return handled.size() == 2; }));
    EXPECT_EQ(handled, (std::vector<std::string>{R"(startStep:{"playerId":7})", R"(finishStep:{"playerId":7})"}));
    // Two messages were handled but the action ran once: the first message used it up and the
    // second found none.
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(Controller()->GameProgressDisposable().has_value()) << "cleared";
    // Runs past the 5 s of the timer, so a timer that was only forgotten and not cancelled would
    // fire here.
    Runner().RunSeconds(6.0);
    EXPECT_EQ(timerFired, 0) << "cancelled";
}

TEST_F(TableControllerTest, ErrorAndAnErrorLineReloadAtTimeScaleOneAndAskAgain) {
    auto* holder = engine::Widgets::MakeCanvas("Shell", 1000);
    // The watchdog has to live through the reloads of "Game", so its canvas is kept out of the
    // scene's clean-up.
    engine::GameObject::DontDestroyOnLoad(holder);
    auto* watchdog = Tessary::Application::ConnectionLostView::Create(holder);
    // The canvas object owns the watchdog, so the container gets a pointer that does not delete
    // it. The entry is taken out again at the end of the case.
    ContainerManager::Add<Tessary::Application::ConnectionLostView>(ContainerManager::NonOwning(watchdog));
    server.OnAction("gameProgress", [](testserver::ClientContext&, const std::string&) {});
    OpenTable();
    watchdog->EnableConnectionCheck();

    engine::Time::SetTimeScale(0.25);
    // At 60 s the timer cannot run out within the 10 s wait below, so finding it inactive means
    // that it was cancelled.
    engine::Subscription timer = Scheduler().After(60.0, [] {}, engine::Clock::Real);
    Controller()->SetGameProgressDisposable(timer.Handle());
    ServerSends("error", "");
    ASSERT_TRUE(Until([this] { return Received("gameProgress") == 2; }));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_FALSE(timer.Active()) << "the reconnection timer went with the scene";
    EXPECT_EQ(loads, (std::vector<std::string>{"Game", "Game"}));
    // The error dispatch stopped the watchdog; the next scene start set it going again.
    ASSERT_TRUE(Until([this] { return Received("ping") >= 1; }, 15s));

    engine::Time::SetTimeScale(0.5);
    // Writing an error line to the log is the trigger itself here; no message from the server is
    // involved.
    engine::Log::Error("wrong tile");
    ASSERT_TRUE(Until([this] { return Received("gameProgress") == 3; }));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    // The "error" message and the log line each add one to the same streak, and no table answer
    // arrives in between to end it.
    EXPECT_EQ(GameSceneRecovery::Streak(), 2) << "both went through the one recovery";
    watchdog->DisableConnectionCheck();
    ContainerManager::Remove<Tessary::Application::ConnectionLostView>();
}

TEST_F(TableControllerTest, AnErrorForEveryRequestEndsInTheMainMenuAfterSevenRequests) {
    server.OnAction("gameProgress",
                    [](testserver::ClientContext& client, const std::string&) { client.Reply("error", ""); });
    Scenes().LoadScene("Game");
    // The longer limit leaves room for seven scene loads and the waits between them.
    ASSERT_TRUE(Until([this] { return Received("leaveRoom") == 1; }, 20s));
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; }));
    Runner().RunReal(300ms);
    std::vector<std::string> expected(7, "gameProgress");
    expected.push_back("leaveRoom");
    // Incoming lists everything the server received, in order, so a leaveRoom sent too early or a
    // request after it would both fail here.
    EXPECT_EQ(Incoming(), expected) << "then nothing";
    // The 5th to 7th requests came after waits of 1, 2 and 4 times the first wait (0.05 s here).
    std::vector<double> at;
    for (const auto& e : server.Record())
        if (e.kind == "in" && e.action == "gameProgress") at.push_back(e.ms);
    ASSERT_EQ(at.size(), 7u);
    // Entries count from 0, so at[4] is the 5th request. The expected waits are 50, 100 and 200
    // ms, and each bound lies 5 ms lower to allow for timing jitter. Only lower bounds are
    // checked, as a busy machine may take longer.
    EXPECT_GE(at[4] - at[3], 45.0);
    EXPECT_GE(at[5] - at[4], 95.0);
    EXPECT_GE(at[6] - at[5], 195.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "failed 7 times in a row"), 1);
    EXPECT_EQ(GameSceneRecovery::Streak(), 0) << "the main menu ended the streak";
}

TEST_F(TableControllerTest, FocusLostStopsListeningAndFocusRegainedReloadsWithoutCounting) {
    server.OnAction("gameProgress", [](testserver::ClientContext&, const std::string&) {});
    OpenTable();
    RecordHandlers();
    Engine().SetFocus(false);
    // Lets one frame pass with the focus gone before the message is sent.
    Runner().Step();
    ServerSends("passed", "");
    Runner().RunReal(300ms);
    EXPECT_TRUE(handled.empty()) << "no message handled while the window is minimised";
    Engine().SetFocus(true);
    // The message sent without focus is not made up for; the reloaded scene asks for the whole
    // table again, which gives the second gameProgress.
    ASSERT_TRUE(Until([this] { return Received("gameProgress") == 2; }));
    EXPECT_EQ(loads, (std::vector<std::string>{"Game", "Game"}));
    EXPECT_EQ(GameSceneRecovery::Streak(), 0) << "a focus reload is no recovery";
}

TEST_F(TableControllerTest, SceneEndDisposesTheHandlersInTableOrder) {
    server.OnAction("gameProgress", [](testserver::ClientContext&, const std::string&) {});
    OpenTable();
    RecordHandlers();
    Scenes().LoadScene("MainMenu");
    Runner().Step();
    // The recording handlers were set row by row into the existing table, so the list also shows
    // that each row was disposed exactly once.
    EXPECT_EQ(disposed, kTableOrder);
    // The connection belongs to the fixture and outlives the table, so this message still reaches
    // the client, with no controller there to handle it.
    ServerSends("passed", "");
    Runner().RunReal(200ms);
    EXPECT_TRUE(handled.empty()) << "the ended controller listens no more";
}

}  // namespace
