// The whole client from start-up into the main menu and on to a table, against the test game
// server over TLS on loopback, driven by taps at the buttons' places.
#include "application/scenes/SceneLoadingView.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "foundation/gui/ViewersController.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/account/ApplicationManager.h"
#include "server/data/JoinRoomData.h"
#include "server/data/RoomsData.h"
#include "server/link/ServerBase.h"
#include "tools/testserver/src/AccountBook.h"
#include "tests/e2e/MainMenuEndToEndFixture.h"
#include "tests/support/RecordByUser.h"
#include "ui/lobby/rooms/RoomsView.h"
#include "ui/lobby/signin/AuthorizationViewData.h"

#include <map>

namespace {

using Tessary::Application::ApplicationManager;
using Tessary::Application::SceneLoadingView;
using Tessary::Server::RequestCode;
using Tessary::Server::ServerBase;

// Both prefixes end in a slash because the tests append the rest of the path, and At looks the
// whole path up below MainMenuCanvas.
const std::string MP = "Panels/MultiplayerSettings/Card/";
const std::string SP = "Panels/SingleplayerSettings/Card/OptionsBackground/";

// Start-up runs in the constructor, where a gtest ASSERT cannot end the test, so its outcome is
// kept in `reached` and each test asserts that first. The accessors below dereference services and
// the account without a null check, so they may be used only after that assertion.
class MainMenuEndToEnd : public testsupport::MainMenuEndToEndFixture {
protected:
    MainMenuEndToEnd() {
        StartClient();
        // The scene name alone is not enough: taps are of use only once the menu's buttons exist
        // and the loading overlay has gone, which MenuReady checks.
        reached = RunUntil([&] { return InMainMenu() && MenuReady(); });
        // The menu's first update asks for the balance; the server has it before a test clears the
        // record, so a later balance request is one the test caused.
        if (reached) reached = server.WaitFor("in", "balanceRequest");
        // Enough coins on the server for the dearest table.
        if (reached) server.Accounts().SetCoins(PlayerId(), 10000);
    }

    bool MenuReady() {
        auto* overlay = Service<SceneLoadingView>();
        return At("MainMenu/MenuButtons/Multiplayer") && overlay && !overlay->GetGameObject().ActiveSelf();
    }
    bool OverlayShown() { return Service<SceneLoadingView>()->GetGameObject().ActiveSelf(); }
    // Tells which of the two overlay looks a load used: the tests expect the dots for a public
    // table and none for single player or a private room.
    bool GameSceneOverlay() { return Service<SceneLoadingView>()->dots->ActiveSelf(); }
    bool InGame() { return Scenes().ActiveSceneName() == "Game"; }
    // Runs the game clock on for `seconds` in half-second frames.
    void Wait(double seconds) {
        // Wait(2.5) makes five frames, at t = 0, 0.5, 1, 1.5 and 2. The short real sleep lets the
        // server and the socket keep up with a game clock that runs far faster than real time:
        // Wait(34) sleeps only about 0.2 s in all.
        for (double t = 0; t < seconds; t += 0.5) {
            Engine().Step(0.5);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }
    ApplicationManager& Manager() { return *Service<ApplicationManager>(); }
    int PlayerId() { return Manager().PlayerAccount()->PlayerId(); }

    // The client's envelopes of `action`, as "user id: data".
    std::vector<std::string> In(const std::string& action) {
        return testsupport::ClientEnvelopesByUser(server.Record(), action);
    }
    std::vector<std::string> Out(const std::string& action) {
        std::vector<std::string> out;
        // Keeps the order of Entries, so back() is the server's latest answer and the size counts
        // the answers since the record was last cleared.
        for (const auto& e : Entries("out"))
            if (e.action == action) out.push_back(e.data);
        return out;
    }

    bool reached = false;
};

TEST_F(MainMenuEndToEnd, StartUpReachesTheMenuWithTheOverlayHidden) {
    ASSERT_TRUE(reached) << server.RecordJson();
    EXPECT_TRUE(Shown("MainMenu/MenuButtons/Singleplayer"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MainMenuEndToEnd, SinglePlayerTelephoneForTwoSendsTheExactJoinAndLoadsTheGame) {
    ASSERT_TRUE(reached) << server.RecordJson();
    const auto& account = Manager().PlayerAccount();
    // The join carries the balance the client holds, so the expected text takes it from the
    // account, before the taps, and not from the 10000 set on the server.
    int coins = static_cast<int>(account->Currencies()->front()->Current());
    Tap("MainMenu/MenuButtons/Singleplayer");
    Tap(SP + "GameTypeOptions/Option1");
    // The players' options start at two, so Option0 means usersAmount 2. This choice also sends
    // the join; there is no separate play button to tap.
    Tap(SP + "PlayersOptions/Option0");
    ASSERT_TRUE(RunUntil([&] { return InGame(); })) << server.RecordJson();
    // Compared as text, so key order, nulls and defaults all count. The player's name goes in
    // unescaped, which holds as long as it has no character that JSON would escape.
    std::string expected = R"({"forceCreate":true,"user":{"id":)" + std::to_string(account->PlayerId()) +
                           R"(,"userType":null,"coins":)" + std::to_string(coins) + R"(,"userName":")" +
                           account->PlayerName() +
                           R"(","email":null,"password":null,"score":0,"accessToken":null},"room":{"roomid":null,)"
                           R"("name":null,"gameType":"TELEPHONE","isPublic":true,"usersAmount":2,"bet":0,"actionTime":10,)"
                           R"("password":"","status":null,"isMultiplayer":false}})";
    auto joins = Entries("in");
    std::vector<std::string> sent;
    for (const auto& e : joins)
        if (e.action == "joinRoom") sent.push_back(e.data);
    // Comparing the whole list also fails the test if the join is sent twice.
    EXPECT_EQ(sent, std::vector<std::string>{expected});
    EXPECT_FALSE(GameSceneOverlay()) << "single player loads with the plain overlay";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MainMenuEndToEnd, APublicRoomFromTheSecondPageOfTablesLoadsTheGameWithTheMatchingOverlay) {
    ASSERT_TRUE(reached) << server.RecordJson();
    Tap("MainMenu/MenuButtons/Multiplayer");
    Tap(MP + "RoomTypeButtons/PublicRoom");
    Tap(MP + "PublicOptions/GameTypeOptions/Option0");
    Tap(MP + "PublicOptions/PlayersOptions/Option1");
    // Table0 is a place on the current page, not a fixed table. After the arrow the same path
    // leads to the table with the bet of 5000 checked below, which the 10000 coins from the
    // constructor cover.
    Tap(MP + "PublicOptions/ChooseTable/CoinsTables/RightArrow");
    Tap(MP + "PublicOptions/ChooseTable/CoinsTables/Table0/Play");
    ASSERT_TRUE(RunUntil([&] { return InGame(); })) << server.RecordJson();
    EXPECT_TRUE(GameSceneOverlay());
    auto joins = In("joinRoom");
    ASSERT_EQ(joins.size(), 1u);
    // Each entry reads "user id: data", and the id holds no colon, so the first ": " ends it. For
    // "12: {...}" find gives 2 and the JSON starts at index 4.
    auto join = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Server::Data::JoinRoomData>>(
        joins[0].substr(joins[0].find(": ") + 2));
    EXPECT_EQ(join->room->bet, 5000);
    EXPECT_EQ(join->room->gameType, "DOMINO101");
    EXPECT_EQ(join->room->usersAmount, 3);
    EXPECT_FALSE(join->forceCreate);
    EXPECT_EQ(Out("userJoinedRoom").size(), 1u);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MainMenuEndToEnd, APrivateRoomIsListedWithTheServersPasswordRemovedByItsBareIdAndNeverListedForAnother) {
    ASSERT_TRUE(reached) << server.RecordJson();
    Tap("MainMenu/MenuButtons/Multiplayer");
    Tap(MP + "RoomTypeButtons/PrivateRoom");
    Tap(MP + "PrivateRoom/MainButtons/CreateRoom");
    ASSERT_TRUE(RunUntil([&] { return InGame(); })) << server.RecordJson();
    EXPECT_FALSE(GameSceneOverlay()) << "a private room loads with the plain overlay";

    // Back to the menu, as the table's exit does.
    Service<SceneLoadingView>()->OnExitButtonClicked();
    // The menu is loaded anew here, so its objects must be looked up again after this wait;
    // pointers from before the game are of no use.
    ASSERT_TRUE(RunUntil([&] { return InMainMenu() && MenuReady(); })) << server.RecordJson();
    Tap("MainMenu/MenuButtons/Multiplayer");
    Tap(MP + "RoomTypeButtons/PrivateRoom");
    Tap(MP + "PrivateRoom/MainButtons/MyRooms");
    auto* rooms = engine::GameObject::Find("MainMenuCanvas")->GetComponentInChildren<Tessary::UI::RoomsView>(true);
    // Reads the rows afresh at each call, because they appear only once the server's list has
    // arrived; null while there are none lets the wait below poll without touching a missing row.
    auto firstRow = [&]() -> Tessary::UI::RoomView* {
        return rooms->Rows().empty() ? nullptr : rooms->Rows().front().Get();
    };
    ASSERT_TRUE(RunUntil([&] { return firstRow() && firstRow()->GetGameObject().ActiveInHierarchy(); }))
        << server.RecordJson();

    auto listed = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Server::Data::RoomsData>>(
        Out("roomsRequest").back());
    ASSERT_EQ(listed->rooms->size(), 1u);
    const auto& room = listed->rooms->front();
    ASSERT_TRUE(room->password.has_value());
    EXPECT_EQ(room->password->size(), 6u) << "a password of the server's own";
    // This pointer is used again after the removal, so the last check on it relies on the row
    // being switched off and not destroyed.
    auto* row = firstRow();
    EXPECT_EQ(row->roomName->GetText(), room->name.value_or("?"));
    EXPECT_EQ(row->roomId->GetText(), "id: " + room->roomid.value_or("?"));
    EXPECT_EQ(row->roomPassword->GetText(), "password: " + *room->password);

    Engine().Step(0.02);
    // The row is found through its view and not by a path, so the steps of Tap are written out
    // here, with a frame before the click and one after.
    engine::SimulatedInput::ClickOn(*row->GetGameObject().FindChild("Remove"));
    Engine().Step(0.02);
    ASSERT_TRUE(RunUntil([&] { return server.Count("in", "removeRoom") == 1; }));
    // The data is the room id alone, with no JSON around it: player 12 removing room 7 gives "12:
    // 7".
    EXPECT_EQ(In("removeRoom"), std::vector<std::string>{std::to_string(PlayerId()) + ": " + *room->roomid});
    EXPECT_FALSE(row->GetGameObject().ActiveSelf());

    // The next list is empty, and another user's id lists nothing.
    Tap(MP + "Back");
    // The record is not cleared in this test, so the 3 counts all lists since start-up; the
    // request sent by hand below makes the fourth.
    ASSERT_TRUE(RunUntil([&] { return Out("roomsRequest").size() >= 3; }));
    EXPECT_EQ(Out("roomsRequest").back(), R"({"rooms":[]})");
    // Sent straight through the link, since the menu only asks for the player's own rooms.
    Service<ServerBase>()->Send(RequestCode::roomsRequest, std::to_string(PlayerId() + 1000));
    ASSERT_TRUE(RunUntil([&] { return Out("roomsRequest").size() >= 4; }));
    EXPECT_EQ(Out("roomsRequest").back(), R"({"rooms":[]})");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MainMenuEndToEnd, AWrongPasswordShowsTheErrorForThreeSecondsAndLeavesTheSocketOpen) {
    ASSERT_TRUE(reached) << server.RecordJson();
    Tap("MainMenu/MenuButtons/Multiplayer");
    Tap(MP + "RoomTypeButtons/PrivateRoom");
    Tap(MP + "PrivateRoom/MainButtons/JoinRoom");
    Tap(MP + "PrivateRoom/JoinRoom/Password");
    engine::SimulatedInput::Type("000000x");
    Engine().Step(0.02);
    Tap(MP + "PrivateRoom/JoinRoom/Join");
    // Small frames here keep the game clock close to the moment the error appears, which the timed
    // checks below are measured from.
    ASSERT_TRUE(RunUntil([&] { return TextAt("ErrorText") == "Room not found"; }, 0.02)) << server.RecordJson();
    EXPECT_FALSE(OverlayShown());
    // 2.5 s and then 3.5 s lie on either side of the three seconds the error stays.
    Wait(2.5);
    EXPECT_EQ(TextAt("ErrorText"), "Room not found");
    Wait(1.0);
    EXPECT_EQ(TextAt("ErrorText"), "");
    // Brings the total to 39.5 s, past the 35 s at which an unanswered join gives up. A refused
    // join counts as answered, so no leaveRoom and no disconnect may follow.
    Wait(36);
    EXPECT_EQ(server.Count("in", "leaveRoom"), 0);
    EXPECT_TRUE(Service<ServerBase>()->IsConnected());
    EXPECT_EQ(server.Clients().size(), 1u);
    EXPECT_FALSE(InGame());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MainMenuEndToEnd, AnUnansweredJoinLeavesTheRoomAtThirtyFiveSecondsDisconnectsAndHidesTheOverlay) {
    ASSERT_TRUE(reached) << server.RecordJson();
    // Must be set before the taps, as the last of them sends the join.
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.ignoreJoins = 1; });
    Tap("MainMenu/MenuButtons/Singleplayer");
    Tap(SP + "GameTypeOptions/Option0");
    Tap(SP + "PlayersOptions/Option2");
    ASSERT_TRUE(server.WaitFor("in", "joinRoom"));
    // 34 s and then 35.5 s lie on either side of the 35 s limit, so both a timeout that comes
    // early and one that comes late fail.
    Wait(34);
    EXPECT_EQ(server.Count("in", "leaveRoom"), 0);
    EXPECT_TRUE(OverlayShown());
    Wait(1.5);
    EXPECT_FALSE(OverlayShown());
    ASSERT_TRUE(server.WaitFor("in", "leaveRoom")) << server.RecordJson();
    ASSERT_TRUE(server.WaitFor("close")) << "the client disconnected";
    EXPECT_FALSE(Service<ServerBase>()->IsConnected());
    EXPECT_FALSE(InGame());
}

// Stands in for the sign-in panel, which is not built yet.
class SignInStandIn : public Common::GUI::BaseTargetViewer<std::shared_ptr<Tessary::UI::AuthorizationViewData>> {
public:
    // Opens the protected target to the test; it is null until the menu shows this viewer with its
    // data.
    std::shared_ptr<Tessary::UI::AuthorizationViewData> Data() const { return Target; }
};

TEST_F(MainMenuEndToEnd, AfterAnInMenuSignInTheGatesRequestsGoOnlyOnTheSocketOfTheNewAccount) {
    ASSERT_TRUE(reached) << server.RecordJson();
    testserver::Account player;
    player.email = "lena@example.com";
    player.password = "hunter2hunter2";
    player.userName = "Lena";
    int lena = accounts->AddAccount(player);
    int guest = PlayerId();
    // With the account no longer authenticated, the Multiplayer tap asks for a sign-in instead of
    // opening the panel.
    Manager().PlayerAccount()->Authenticated = false;
    engine::GameObject* canvas = engine::GameObject::Create("SignInCanvas");
    auto* standIn = engine::GameObject::Create("SignIn", canvas)->AddComponent<SignInStandIn>();
    canvas->AddComponent<Common::GUI::ViewersController>();
    Tap("MainMenu/MenuButtons/Multiplayer");
    ASSERT_NE(standIn->Data(), nullptr);
    // Drops the guest's start-up requests, so the exact counts below cover only what the sign-in
    // causes.
    server.ClearRecord();

    standIn->Data()->authorizationState->OnUserLoginRequest("lena@example.com", "hunter2hunter2", "Lena");
    ASSERT_TRUE(RunUntil([&] { return In("purchasesRequest").size() == 1 && In("balanceRequest").size() >= 1; }))
        << server.RecordJson();
    // The condition is never met, so this runs for the full 300 ms and gives a repeated or
    // misdirected request time to reach the record before the exact comparison.
    RunUntil([] { return false; }, 0.05, std::chrono::milliseconds(300));
    EXPECT_EQ(In("purchasesRequest"), std::vector<std::string>{std::to_string(lena) + ": "});
    // The number of balance requests is left open, but each must come from the new account's
    // socket; one sent on the old socket would carry the guest's id.
    for (const auto& balance : In("balanceRequest")) EXPECT_EQ(balance, std::to_string(lena) + ": ");
    // Were the two ids equal, the checks above could not tell the sockets apart.
    EXPECT_NE(lena, guest);
    EXPECT_TRUE(Shown(MP + "RoomTypeButtons"));
    EXPECT_FALSE(standIn->GetGameObject().ActiveSelf());
    EXPECT_EQ(Manager().PlayerAccount()->PlayerId(), lena);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MainMenuEndToEnd, SignOutIsOnTheWireBeforeTheSocketClosesAndStartUpSignsInAgain) {
    ASSERT_TRUE(reached) << server.RecordJson();
    int id = PlayerId();
    server.ClearRecord();
    Tap("MainMenu/Account/SignOut");
    // The menu is still up just after the tap, so the new upgrade is what shows that start-up ran
    // again. One is enough because the record was cleared; the deletion test keeps its record and
    // waits for two.
    ASSERT_TRUE(RunUntil([&] { return InMainMenu() && MenuReady() && server.Count("upgrade") >= 1; })) << server.RecordJson();
    // On the signed-out account's socket: the sign-out, then the close.
    std::vector<std::string> story;
    std::uint64_t first = 0;
    // `first` stays 0 until the sign-out is found and then holds its connection. Entries before it
    // and those of other connections are skipped, so the story is the sign-out and what followed
    // on that socket.
    for (const auto& e : server.Record()) {
        if (e.kind == "in" && e.action == "logoutUser") first = e.client;
        if (first == 0 || e.client != first) continue;
        if (e.kind == "in" && e.action != "ping") story.push_back("in " + e.action + " " + e.data);
        if (e.kind == "close") story.push_back("close");
    }
    EXPECT_EQ(story, (std::vector<std::string>{"in logoutUser " + std::to_string(id), "close"})) << server.RecordJson();
    EXPECT_GE(accounts->Count(testserver::AccountService::GUEST_PATH), 2) << "start-up signed in again";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(MainMenuEndToEnd, DeletionSendsTheOwnIdFromTheAccountsSocketAndStartUpSignsInAgain) {
    ASSERT_TRUE(reached) << server.RecordJson();
    int id = PlayerId();
    Tap("MainMenu/Account/DeleteAccount");
    ASSERT_TRUE(RunUntil([&] { return InMainMenu() && MenuReady() && server.Count("upgrade") >= 2; })) << server.RecordJson();
    // The id before the colon is the socket's user and the one in the JSON is the account to
    // delete; both must be the player's. Coins and name go out as 0 and null, not as the account's
    // values.
    EXPECT_EQ(In("deleteUser"), std::vector<std::string>{std::to_string(id) + R"(: {"id":)" + std::to_string(id) +
                                                          R"(,"userType":null,"coins":0,"userName":null,"email":null,)"
                                                          R"("password":null,"score":0,"accessToken":null})"});
    // Deletion takes the place of a sign-out and does not send one as well.
    EXPECT_EQ(In("logoutUser"), std::vector<std::string>{});
    EXPECT_EQ(accounts->Count(testserver::AccountService::GUEST_PATH), 2);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
