// The handlers before and between rounds in the game scene with its real views: the waiting
// room, the start confirmations, the round start that seats the players, the team-round prompt
// and the manager's changes. The server's messages are handed to the table as the frame pump
// would; what the table sends is kept.
#include "gameplay/handlers/GameStartHandler.h"
#include "server/data/ConfirmGameData.h"
#include "server/data/ConfirmRoundData.h"
#include "server/data/RoomManagmentData.h"
#include "tests/scenes/GameTableFixture.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/confirmation/TeamRoundConfirmationView.h"
#include "ui/table/room/PrebattleView.h"

#include <gtest/gtest.h>

namespace {

using Common::Serialization::JsonSerializer;
using Tessary::Gameplay::GameState;
using Tessary::Gameplay::Prototype;
using Tessary::Server::RequestCode;
using testsupport::SeatSpec;
using testsupport::Shown;

// Adds to the table fixture readers for who sits where, and a builder for confirmation messages.
// The local player is user 7 throughout, so the expected seats and users are written from that
// player's side.
class RoundStart : public testsupport::GameTableFixture {
protected:
    // The user ids of seats 0 to 3 (0 for an empty seat).
    std::vector<int> SeatedIds() const {
        // A seat counts as taken while the object it hides exists and is active. A hidden seat
        // reads 0 even if its view still carries a user id.
        std::vector<int> ids;
        for (std::size_t i = 0; i < 4; ++i) {
            auto* seat = Seat(i);
            ids.push_back(seat->ObjectToHide() && seat->ObjectToHide()->ActiveSelf() ? seat->UserId() : 0);
        }
        return ids;
    }
    // The table's own player list, which can hold more people than the four seats.
    std::vector<int> UsersIds() const {
        std::vector<int> ids;
        for (const auto& p : *Table()->Users()) ids.push_back(p->user->id);
        return ids;
    }
    // Wraps a start-game record in the confirmation message as JSON, the form in which Deliver
    // hands it over.
    static std::string Confirm(const std::shared_ptr<Server::Data::StartGameData>& game, float remain = 15.0f) {
        Server::Data::ConfirmGameData data;
        data.remainTime = remain;
        data.gameData = game;
        return JsonSerializer::Serialize(data);
    }
};

// One player list as the server sends it, with the seats and the user order it must lead to.
struct SeatingCase {
    const char* name;
    std::vector<SeatSpec> players;
    std::vector<int> seats;  // seat 0..3
    std::vector<int> users;  // Users in order
};

class Seating : public RoundStart, public testing::WithParamInterface<SeatingCase> {};

TEST_P(Seating, TheLocalPlayerSitsFirstAndTheOthersFollowInTheServersOrder) {
    const SeatingCase& c = GetParam();
    Deliver("gameStart", Json(Game(c.players)));
    EXPECT_EQ(SeatedIds(), c.seats);
    EXPECT_EQ(UsersIds(), c.users);
    // The viewer map must lead from the user id to the very view that sits in that seat. The
    // lookup is asserted first because at() throws on a missing id.
    for (std::size_t i = 0; i < 4; ++i)
        if (c.seats[i] != 0) {
            ASSERT_TRUE(Table()->GetUserViewers()->contains(c.seats[i]));
            EXPECT_EQ(Table()->GetUserViewers()->at(c.seats[i]).Get(), Seat(i));
        }
    // As many viewers as taken seats: with the lookups above, this proves that no watcher or fifth
    // player has a viewer.
    EXPECT_EQ(Table()->GetUserViewers()->size(), static_cast<std::size_t>(std::count_if(
                                                     c.seats.begin(), c.seats.end(), [](int id) { return id != 0; })));
    EXPECT_TRUE(Errors().empty());
}

// The order is turned until the local player is first: 8, 7, 9, 10 is read from 7 on as 7, 9, 10
// and wraps to 8. Watchers go before the turn, so 8, 11 (watching), 7, 9 becomes 8, 7, 9 and then
// 7, 9, 8. When 7 watches or is not listed, nothing is turned. Five players all stay in Users, but
// 12 gets neither a seat nor a viewer.
INSTANTIATE_TEST_SUITE_P(
    Cases, Seating,
    testing::Values(
        SeatingCase{"TwoPlayersOpponentInSeatOne", {{8, "1|2"}, {7, "3|4"}}, {7, 8, 0, 0}, {7, 8}},
        SeatingCase{"ThreePlayersWrapRound", {{8, "1|2"}, {9, "1|3"}, {7, "3|4"}}, {7, 8, 9, 0}, {7, 8, 9}},
        SeatingCase{"FourPlayersFromTheLocalOne", {{8, ""}, {7, ""}, {9, ""}, {10, ""}}, {7, 9, 10, 8}, {7, 9, 10, 8}},
        SeatingCase{"WatchersAreDroppedFirst", {{8, ""}, {11, "", -1, true}, {7, ""}, {9, ""}}, {7, 9, 8, 0}, {7, 9, 8}},
        SeatingCase{"AWatchingLocalPlayerSeesTheServersOrder", {{8, ""}, {9, ""}, {7, "", -1, true}}, {8, 9, 0, 0}, {8, 9}},
        SeatingCase{"WatchingPlayersBeyondTheSeatsGetNone", {{8, ""}, {9, ""}, {10, ""}, {11, ""}, {12, ""}}, {8, 9, 10, 11},
                    {8, 9, 10, 11, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundStart, ARoundStartSetsTheRoundUpAndMarksOnlyTheLocalHand) {
    int hidden = 0;
    // Declared after the counter it captures by reference, so the connection is destroyed first.
    engine::ScopedConnection holders = Tessary::Gameplay::Handlers::GameStartHandler::RoundOverHide().Add([&] { ++hidden; });
    // The overlay and the button are put up beforehand, so finding them down later is the round
    // start's doing.
    overlay->Show(Tessary::Application::LoadingType::Default);
    Table()->prebetableButton->SetActive(true);
    auto game = Game({{8, "6|6 1|2", 0}, {7, "3|4 5|5", 1}}, "TELEPHONE");
    // The bet and the action time are set on the room record, and the table must take them from
    // there. The time left starts at the full 20.
    game->room->bet = 250;
    game->room->actionTime = 20;
    Deliver("gameStart", Json(game));

    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Prototype::GameState(), GameState::Game);
    EXPECT_EQ(Prototype::GameType(), "TELEPHONE");
    EXPECT_EQ(Table()->Round(), 1);
    EXPECT_EQ(Table()->Bet(), 250);
    EXPECT_EQ(Table()->ActionTime(), 20);
    EXPECT_FLOAT_EQ(Table()->ActionTimeLeft(), 20.0f);
    EXPECT_EQ(Table()->UserId(), LOCAL);
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->GetGameObject().Parent(), Table()->tableRoot.Get());
    EXPECT_FALSE(Table()->prebetableButton->ActiveSelf());
    EXPECT_FALSE(OverlayShown());
    // The teams come from the third value of each seat, 1 for player 7 and 0 for player 8, and are
    // kept as strings.
    EXPECT_EQ(Table()->UserTeam()->at(7), "1");
    EXPECT_EQ(Table()->UserTeam()->at(8), "0");
    // Ownership is stamped on the tiles from the seating: the local hand is marked as mine, the
    // opponent's is not.
    for (const auto& tile : *PlayerOf(7)->hand->tiles) {
        EXPECT_EQ(tile->ownerId, 7);
        EXPECT_TRUE(tile->isMine);
    }
    for (const auto& tile : *PlayerOf(8)->hand->tiles) EXPECT_FALSE(tile->isMine);
    EXPECT_TRUE(Errors().empty());
}

// The last flag of player 8 leaves the hand out of the message, so the handler has to create one
// with its owner set. The draw then proves that the record and the seat's hand view share it.
TEST_F(RoundStart, ASeatedPlayerWithoutAHandGetsAnEmptyOneItsHandViewWatches) {
    Deliver("gameStart", Json(Game({{7, "3|4"}, {8, "", -1, false, true}})));
    auto opponent = PlayerOf(8);
    ASSERT_TRUE(opponent->hand) << "a hand to draw into";
    EXPECT_EQ(opponent->hand->ownerId, 8);
    // A draw lands in the record the seat's hand view shows: it makes a tile view there.
    Deliver("startStep", testsupport::Step(8).Extra(10).TileSum(1).Json());
    // One tile is drawn from the ten that the step announced, which leaves the nine sent as extra.
    Deliver("rebuy", R"({"playerId":8,"tiles":[{"T":6,"B":1}],"exposed":[],"closed":0,"extra":9})");
    EXPECT_EQ(HandOf(8), "6|1");
    // Time has to pass before the tile view is counted; the record above is already changed
    // without it.
    Seconds(2.0);
    EXPECT_EQ(Seat(1)->HandView()->tiles.size(), 1u);
    EXPECT_TRUE(Errors().empty());
}

// StartRound has made round 1, so the second start raises the count to 2 before it is turned down.
// The count and the user list change, while the line of the first round stays the same object.
TEST_F(RoundStart, ARoundStartOverAStandingTableIsAWrongStartAfterCountingTheRound) {
    StartRound({{7, "3|4"}, {8, "1|2"}});
    // Kept to compare the pointer afterwards: a rebuilt line would be another object.
    auto* first = Line();
    Deliver("gameStart", Json(Game({{7, "3|4"}, {8, "1|2"}})));
    EXPECT_EQ(Errors(), std::vector<std::string>{"wrong start"});
    EXPECT_EQ(Table()->Round(), 2) << "counted before the check";
    EXPECT_TRUE(Table()->Users()->empty()) << "replaced before the check: the round's turns are ignored";
    EXPECT_EQ(Line(), first);
}

TEST_F(RoundStart, TheWaitingRoomOpensForTheRoomAndNotOverAStandingTable) {
    overlay->Show(Tessary::Application::LoadingType::Default);
    // The last argument names player 8 as the room manager, so the table's manager and its local
    // user differ and cannot be mixed up unnoticed.
    auto game = Game({{7, ""}, {8, ""}}, "TELEPHONE", 8);
    Deliver("gamePrestart", Json(game));
    EXPECT_EQ(Prototype::GameState(), GameState::PreGame);
    EXPECT_EQ(Table()->UserId(), LOCAL);
    EXPECT_EQ(Table()->RoomManagerId(), 8);
    EXPECT_EQ(Prototype::GameType(), "TELEPHONE");
    EXPECT_TRUE(Table()->prebetableButton->ActiveSelf());
    EXPECT_TRUE(Shown(Table()->prebattleView));
    EXPECT_FALSE(OverlayShown());

    // Hidden by hand so that the second message would have to show it again. With a round standing
    // that message is an error, and both the view and the game state stay as they were.
    Table()->prebattleView->Hide();
    StartRound({{7, "3|4"}, {8, "1|2"}});
    Deliver("gamePrestart", Json(game));
    EXPECT_EQ(Errors(), std::vector<std::string>{"wrong start"});
    EXPECT_FALSE(Shown(Table()->prebattleView));
    EXPECT_EQ(Prototype::GameState(), GameState::Game);
}

// The last message decides what a confirmation sends: after gamePrestart it is confirmGameStart
// without data, after confirmRoundCancel it is gamePrestart with the game as data. An earlier
// message must not leave its own listener behind, or one press would send two requests.
TEST_F(RoundStart, OneConfirmationOfTheWaitingRoomSendsOneRequest) {
    auto game = Game({{7, "", 0}, {8, "", 1}});
    struct Order {
        std::vector<std::string> messages;
        RequestCode sent;
    };
    for (const Order& order : {Order{{"gamePrestart", "confirmRoundCancel"}, RequestCode::gamePrestart},
                               Order{{"confirmRoundCancel", "gamePrestart"}, RequestCode::confirmGameStart},
                               Order{{"gamePrestart", "gamePrestart"}, RequestCode::confirmGameStart},
                               Order{{"confirmRoundCancel", "confirmRoundCancel"}, RequestCode::gamePrestart}}) {
        SCOPED_TRACE(order.messages[0] + ", " + order.messages[1]);
        // Cleared for each order, since the recording server would otherwise still hold the
        // requests of the one before.
        server->sent.clear();
        for (const auto& action : order.messages) Deliver(action, action == "gamePrestart" ? Json(game) : "");
        // Two messages have arrived, yet one listener remains: the second replaced the first.
        EXPECT_EQ(Table()->prebattleView->Confirmed.Count(), 1u);
        // The waiting room itself sends the manager's seating as gamePrestartUpdate.
        auto requests = [&] {
            std::vector<testsupport::RecordingServer::Sent> out;
            for (const auto& s : server->sent)
                if (s.code == RequestCode::gamePrestart || s.code == RequestCode::confirmGameStart) out.push_back(s);
            return out;
        };
        Table()->prebattleView->Confirmed.Raise(game);
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0].code, order.sent);
        if (order.sent == RequestCode::confirmGameStart) {
            EXPECT_EQ(requests()[0].data, "");
        } else {
            EXPECT_EQ(requests()[0].data, Json(game));
        }
        EXPECT_TRUE(OverlayShown());
        EXPECT_EQ(Table()->prebattleView->Confirmed.Count(), 0u) << "the listener went with its request";
        // A second press finds no listener, so the count stays at one. The requests are collected
        // anew on each call, so a further one would show here.
        Table()->prebattleView->Confirmed.Raise(game);
        EXPECT_EQ(requests().size(), 1u);
    }
}

// Each thing the cancel must restore is first set the other way: the waiting room hidden, the
// state None, the overlay up. The cancel has no body, so the room shown again comes from what the
// table already knows.
TEST_F(RoundStart, ACancelledStartReopensTheWaitingRoomAsItWas) {
    Deliver("gamePrestart", Json(Game({{7, ""}, {8, ""}}, "DOMINO101", 8)));
    Deliver("confirmGameStart", Confirm(Game({{7, ""}, {8, ""}}, "DOMINO101", 8)));
    ASSERT_TRUE(Shown(Table()->roundConfirmationView));
    Table()->prebattleView->Hide();
    Prototype::GameState() = GameState::None;
    overlay->Show(Tessary::Application::LoadingType::Default);
    Deliver("confirmRoundCancel", "");
    EXPECT_FALSE(Shown(Table()->roundConfirmationView));
    EXPECT_EQ(Prototype::GameState(), GameState::PreGame);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Shown(Table()->prebattleView));
}

// One player list and manager, with what the confirmation must do: show its view, mark the local
// player as a spectator, or log errors.
struct ConfirmCase {
    const char* name;
    std::vector<SeatSpec> players;
    int manager;
    bool shown;
    bool spectator;
    int errors;
};

class StartConfirmation : public RoundStart, public testing::WithParamInterface<ConfirmCase> {};

// Both the game's and the round's confirmation must follow the same rule, so each case runs
// through the two actions.
TEST_P(StartConfirmation, OnlyAListedPlayerWhoIsNeitherManagerNorWatcherIsAsked) {
    const ConfirmCase& c = GetParam();
    for (const char* action : {"confirmGameStart", "confirmRoundStart"}) {
        SCOPED_TRACE(action);
        // The log and the view are reset because the first action may have left the view up or an
        // error logged.
        log.Clear();
        Table()->roundConfirmationView->Hide();
        Deliver(action, Confirm(Game(c.players, "DOMINO101", c.manager)));
        EXPECT_EQ(Shown(Table()->roundConfirmationView), c.shown);
        EXPECT_EQ(Table()->IsSpectator(), c.spectator);
        EXPECT_EQ(static_cast<int>(Errors().size()), c.errors);
        // Errors() is empty in the other cases, so its first entry may be read just here.
        if (c.errors) {
            EXPECT_EQ(Errors()[0], "Round confirmation that does not list the local player 7");
        }
    }
}

// Being listed as a watcher and not being listed differ: the first sets the spectator flag without
// an error, the second logs one and leaves the flag off. Neither shows the view.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartConfirmation,
    testing::Values(ConfirmCase{"APlayerIsAsked", {{8, "", 0}, {7, "", 1}}, 8, true, false, 0},
                    ConfirmCase{"TheManagerIsNot", {{8, "", 0}, {7, "", 1}}, 7, false, false, 0},
                    ConfirmCase{"AWatcherIsNot", {{8, "", 0}, {9, "", 1}, {7, "", -1, true}}, 8, false, true, 0},
                    ConfirmCase{"AnUnlistedLocalPlayerIsNotExpected", {{8, "", 0}, {9, "", 1}}, 8, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundStart, ATeamRoundAsksTheLeadingTeamAndClearsTheTurn) {
    // Teams alternate around the table: 7 and 9 are team 0, 8 and 10 are team 1.
    StartRound({{7, "1|2", 0}, {8, "3|4", 1}, {9, "5|6", 0}, {10, "0|0", 1}}, "TELEPHONE");
    Deliver("startStep", testsupport::Step(7).Exposed("1|2:C").TileSum(4).Json());
    // The click adds a ghost to the line, so there is something to clear: two states now, one
    // after the confirmation.
    Table()->OnTileClicked(testsupport::TileOf("1|2"), Tessary::Gameplay::GameSide::C);
    ASSERT_EQ(Line()->Layout().States().size(), 2u) << "one ghost";
    Server::Data::ConfirmRoundData confirm;
    // The id is the team asked, so 1 marks the opponents' seats and keeps the local panel hidden,
    // while 0 opens it.
    confirm.id = 1;
    confirm.remainTime = 9.9f;
    Deliver("teamRoundConfirmation", JsonSerializer::Serialize(confirm));
    EXPECT_TRUE(Prototype::ExposedValues()->empty());
    EXPECT_EQ(Line()->Layout().States().size(), 1u) << "the ghost went with the exposed tiles";
    // Team 1 sits in seats 1 and 3.
    EXPECT_EQ(std::vector<bool>({Seat(0)->StepInProgress, Seat(1)->StepInProgress, Seat(2)->StepInProgress,
                                 Seat(3)->StepInProgress}),
              std::vector<bool>({false, true, false, true}));
    ASSERT_TRUE(Shown(Table()->teamRoundConfirmationView));
    // The fraction is dropped, not rounded: 9.9 shows as 9.
    EXPECT_EQ(Table()->teamRoundConfirmationView->timerText->GetText(), "9");
    EXPECT_FALSE(Table()->teamRoundConfirmationView->teamPanel->ActiveSelf()) << "not the local player's team";
    confirm.id = 0;
    Deliver("teamRoundConfirmation", JsonSerializer::Serialize(confirm));
    EXPECT_TRUE(Table()->teamRoundConfirmationView->teamPanel->ActiveSelf());
}

// The same message carries both changes. With no kicked users it just moves the manager from 8 to
// 7; with the local player among them it also sends leaveRoom and leads to the main menu.
TEST_F(RoundStart, AKickedLocalPlayerLeavesAndAHandOverMovesTheManager) {
    Deliver("gamePrestart", Json(Game({{7, ""}, {8, ""}, {9, ""}}, "DOMINO101", 8)));
    Server::Data::RoomManagmentData handOver;
    handOver.roomManager = 7;
    Deliver("roomManagement", JsonSerializer::Serialize(handOver));
    EXPECT_EQ(Table()->RoomManagerId(), 7);
    EXPECT_TRUE(Sent(RequestCode::leaveRoom).empty());

    Server::Data::RoomManagmentData kick;
    kick.roomManager = 8;
    // A throwaway game supplies a complete player record for user 7.
    kick.kickedUsers->push_back(Game({{7, ""}})->players->front());
    overlay->Show(Tessary::Application::LoadingType::Default);
    Deliver("roomManagement", JsonSerializer::Serialize(kick));
    // The table is read before the frames run, because the scene change that follows replaces it.
    EXPECT_EQ(Table()->RoomManagerId(), 8) << "the message still finishes in the old scene";
    EXPECT_EQ(Sent(RequestCode::leaveRoom).size(), 1u);
    Frames(5);
    EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu");
}

}  // namespace
