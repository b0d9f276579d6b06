// A private room with a bot over TLS: the local player joins by the room's password from the
// menu and meets the start confirmation, the manager's kick, and, as manager, a bot's decline and
// the manager's dialogs.
#include "tests/e2e/TableRoundsFixture.h"

#include "engine/ui/Toggle.h"
#include "server/data/RoomManagmentData.h"
#include "tools/testserver/src/game/Lobby.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/room/RoomManagmentView.h"

namespace {

using namespace std::chrono_literals;

// Ends with a slash so that the rest of a path can be appended directly.
const std::string MP = "Panels/MultiplayerSettings/Card/";
const std::string PASSWORD = "424242";

class TableRoom : public testsupport::TableRoundsFixture {
protected:
    // A room of 101 for `players` holding bots in all seats but one; a bot manager starts it once
    // it is full.
    void MakeRoom(int owner, bool botManages, int players = 2) {
        // The room is built inside the server's engine, and the ids come back through the
        // fixture's members. One bot is always added and the loop adds players - 2 more: 2 players
        // give one bot, 3 give `bot` and `otherBot`, and the last seat stays free for the local
        // player.
        server.Games().Run([&](testserver::game::GameEngine& e) {
            testserver::game::RoomSettings settings;
            settings.name = "Bots";
            settings.usersAmount = players;
            settings.actionTime = 10;
            settings.password = PASSWORD;
            auto& room = e.Rooms().Create(settings, owner);
            roomId = room.Id();
            bot = room.AddBot();
            for (int i = 2; i < players; ++i) otherBot = room.AddBot();
            // A room meant for the bot is created with owner 0 and handed over here; otherwise the
            // owner passed in stays its manager.
            if (botManages) room.BotCommand(bot, "manage", 0);
        });
    }
    void JoinByPassword() {
        TapMenu("MainMenu/MenuButtons/Multiplayer");
        TapMenu(MP + "RoomTypeButtons/PrivateRoom");
        TapMenu(MP + "PrivateRoom/MainButtons/JoinRoom");
        TapMenu(MP + "PrivateRoom/JoinRoom/Password");
        // The field was tapped just before so that it has the focus when the text is typed. The
        // frame after it lets the field take the text before Join is pressed.
        engine::SimulatedInput::Type(PASSWORD);
        Frame();
        TapMenu(MP + "PrivateRoom/JoinRoom/Join");
        ASSERT_TRUE(Until([&] { return InGame(); }, 10s)) << server.RecordJson();
    }
    static engine::GameObject* Named(engine::GameObject& root, const std::string& name) {
        // Searches depth first, the root included, and returns the first match, so a name used
        // twice gives the earlier object. It returns nullptr when there is none.
        if (root.Name() == name) return &root;
        for (std::size_t i = 0; i < root.ChildCount(); ++i)
            if (auto* found = Named(*root.Child(i), name)) return found;
        return nullptr;
    }
    void Press(engine::GameObject& panel, const std::string& button) {
        engine::GameObject* b = Named(panel, button);
        // A button that exists but is hidden could not be tapped by a player, so it fails here
        // under its name.
        ASSERT_TRUE(b && b->ActiveInHierarchy()) << button;
        TapObject(*b);
    }
    // Counts what has reached the client, whereas WaitFor and Of with "in" look at what the server
    // has received. A test needs both to follow a request and its answer.
    int Count(const std::string& action) const { return static_cast<int>(std::count(actions.begin(), actions.end(), action)); }
    engine::GameObject& Confirmation() { return Table()->roundConfirmationView->GetGameObject(); }
    bool ConfirmationShown() {
        // Polled while scenes change, so a missing table or view counts as not shown.
        auto* view = Table() ? Table()->roundConfirmationView.Get() : nullptr;
        return view && Shown(*view);
    }
    static bool Shown(const Common::GUI::Viewer& view) {
        // A view hides the object it names here, which need not be its own, so this object's state
        // in the hierarchy decides.
        engine::GameObject* o = view.ObjectToHide();
        return o && o->ActiveInHierarchy();
    }
    bool InWaitingRoom() { return Table() && Table()->prebattleView && Shown(*Table()->prebattleView); }

    int bot = 0;
    int otherBot = 0;
};

TEST_F(TableRoom, InABotsRoomTheConfirmationDeclinedCancelsToTheWaitingRoomAndAcceptedStartsTheGame) {
    ASSERT_TRUE(reached) << server.RecordJson();
    MakeRoom(0, true);
    JoinByPassword();
    // The count tells this confirmation from the later one, where it must be 2.
    ASSERT_TRUE(Until([&] { return Count("confirmGameStart") == 1 && ConfirmationShown(); }, 10s));
    Press(Confirmation(), "Decline");
    ASSERT_TRUE(server.WaitFor("in", "decline"));
    ASSERT_TRUE(Until([&] { return Count("confirmRoundCancel") == 1; }, 5s));
    // Leaves time for the screens to settle, so that a confirmation still closing or opening again
    // is not misjudged.
    RunFor(0.5);
    EXPECT_FALSE(ConfirmationShown());
    EXPECT_TRUE(InWaitingRoom()) << "back in the waiting room";

    // The cancel leaves the room in place, so the bot can be told to start it again without anyone
    // joining anew.
    WithRoom([&](testserver::game::Room& r) { r.BotCommand(bot, "start", 0); });
    ASSERT_TRUE(Until([&] { return Count("confirmGameStart") == 2 && ConfirmationShown(); }, 10s));
    Press(Confirmation(), "Accept");
    ASSERT_TRUE(server.WaitFor("in", "accept"));
    ASSERT_TRUE(Until([&] { return Count("gameStart") == 1; }, 10s));
    // One of each over both rounds: a press sends its answer once, and the second round does not
    // repeat the first one's decline.
    EXPECT_EQ(Of("in", "accept").size(), 1u);
    EXPECT_EQ(Of("in", "decline").size(), 1u);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableRoom, KickedByTheBotManagerTheClientLeavesForTheMainMenu) {
    ASSERT_TRUE(reached) << server.RecordJson();
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.botDelayMs = 5000; });  // no start before the kick
    MakeRoom(0, true);
    JoinByPassword();
    ASSERT_TRUE(Until([&] { return Count("gamePrestart") > 0; }, 10s));
    // The kick waits for gamePrestart, by which time the client has heard from its room and there
    // is someone to remove.
    WithRoom([&](testserver::game::Room& r) { r.BotCommand(bot, "kick", Local()); });
    ASSERT_TRUE(Until([&] { return InMainMenu() && MenuReady(); }, 10s));
    // The kicked client also tells the server that it leaves, besides going back to the menu.
    EXPECT_TRUE(server.WaitFor("in", "leaveRoom"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TableRoom, AsManagerABotsDeclineLeadsToGamePrestartAndTheDialogsKeepTheManagerWithoutSecrets) {
    ASSERT_TRUE(reached) << server.RecordJson();
    MakeRoom(Local(), false, 3);
    // Given before the local player joins, this decline holds for both starts below: each ends in
    // confirmRoundCancel without a further command.
    WithRoom([&](testserver::game::Room& r) { r.BotCommand(bot, "decline", 0); });
    JoinByPassword();
    ASSERT_TRUE(Until([&] { return Count("gamePrestart") > 0 && InWaitingRoom(); }, 10s));
    RunFor(0.5);
    // The start button stays greyed in a room of the test server's bots (no bet, or bots without
    // the coins for one); its action is what a press runs.
    Table()->prebattleView->OnConfirmButtonClicked();
    ASSERT_TRUE(server.WaitFor("in", "confirmGameStart"));
    ASSERT_TRUE(Until([&] { return Count("confirmRoundCancel") == 1; }, 10s)) << "the bot declined";
    ASSERT_TRUE(Until([&] { return InWaitingRoom(); }, 5s));
    RunFor(0.5);
    // The same call as before now sends another action: confirmGameStart the first time,
    // gamePrestart after a cancel.
    Table()->prebattleView->OnConfirmButtonClicked();
    ASSERT_TRUE(server.WaitFor("in", "gamePrestart")) << "the start after a cancel goes out with the seating";
    ASSERT_TRUE(Until([&] { return Count("confirmRoundCancel") == 2; }, 10s));

    // The removal dialog: the bot marked, confirmed.
    Table()->OnRemovePlayerButtonClicked();
    RunFor(0.3);
    auto* kick = Table()->removePlayerView.Get();
    ASSERT_TRUE(kick && Shown(*kick));
    ASSERT_FALSE(kick->kickToggles.empty());
    bool marked = false;
    // The two lists run in parallel: kickToggles[i] marks the player shown by userViewers[i]. The
    // index stops at the shorter list, and empty entries are skipped.
    for (std::size_t i = 0; i < kick->userViewers.size() && i < kick->kickToggles.size(); ++i)
        if (kick->userViewers[i] && kick->userViewers[i]->UserId() == bot && kick->kickToggles[i]) {
            kick->kickToggles[i]->SetIsOn(true);
            marked = true;
        }
    // Without this check a dialog that does not list the bot would be confirmed with nobody
    // marked.
    ASSERT_TRUE(marked);
    kick->OnConfirmButtonClicked();
    ASSERT_TRUE(server.WaitFor("in", "roomManagement"));
    auto sent = Of("in", "roomManagement");
    ASSERT_EQ(sent.size(), 1u);
    auto j = nlohmann::json::parse(sent[0].data);
    EXPECT_EQ(j["roomManager"], Local()) << "a kick alone keeps the manager";
    const std::string text = sent[0].data;
    // The raw text is searched as well, since a secret could also sit under a key that the walk
    // below does not look at.
    EXPECT_EQ(text.find("hunter"), std::string::npos);
    // A std::function, because the lambda has to call itself. It goes through objects and arrays
    // at any depth; the two keys may be present but must be null, so {"users":[{"password":null}]}
    // passes and any text in its place fails.
    std::function<void(const nlohmann::json&)> noSecrets = [&](const nlohmann::json& v) {
        if (v.is_object())
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it.key() == "password" || it.key() == "accessToken") { EXPECT_TRUE(it->is_null()) << text; }
                noSecrets(*it);
            }
        else if (v.is_array())
            for (const auto& e : v) noSecrets(e);
    };
    noSecrets(j);
    EXPECT_NE(text.find(std::to_string(bot)), std::string::npos) << "the bot is in the kicked list: " << text;

    // The hand-over dialog: the other bot chosen as the next manager.
    ASSERT_TRUE(Until([&] { return Count("roomManagement") == 1; }, 5s));
    RunFor(0.3);
    Table()->OnManagerAssignButtonClicked();
    RunFor(0.3);
    auto* handOver = Table()->managerAssignView.Get();
    ASSERT_TRUE(handOver && Shown(*handOver));
    bool chosen = false;
    for (std::size_t i = 0; i < handOver->userViewers.size() && i < handOver->managerToggles.size(); ++i)
        if (handOver->userViewers[i] && handOver->userViewers[i]->UserId() == otherBot && handOver->managerToggles[i]) {
            handOver->managerToggles[i]->SetIsOn(true);
            chosen = true;
        }
    ASSERT_TRUE(chosen);
    handOver->OnConfirmButtonClicked();
    // The first dialog's message is already in the record, so waiting for the action alone would
    // succeed at once; the count must reach two.
    ASSERT_TRUE(Until([&] { return Of("in", "roomManagement").size() == 2; }, 5s));
    auto second = nlohmann::json::parse(Of("in", "roomManagement")[1].data);
    // This checks what the client asked for, which the server may answer with another manager.
    EXPECT_EQ(second["roomManager"], otherBot);
    noSecrets(second);
    ASSERT_TRUE(Until([&] { return Count("roomManagement") == 2; }, 5s));
    // The test server hands a room only to a person; the client takes the manager it answers.
    auto answered = nlohmann::json::parse(Of("out", "roomManagement").back().data);
    // The request named the other bot, so comparing with the answer shows that the client follows
    // the server and does not keep its own choice.
    EXPECT_EQ(Table()->RoomManagerId(), answered["roomManager"].get<int>());
    EXPECT_TRUE(Of("refused", "roomManagement").empty());
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
