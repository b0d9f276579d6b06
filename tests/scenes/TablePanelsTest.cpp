// The game table's popups, the start-of-game and team-round requests, and the room manager's two
// dialogs, as a player meets them in the game scene.
#include "engine/ui/Toggle.h"
#include "server/data/ConfirmGameData.h"
#include "server/data/RoomManagmentData.h"
#include "tests/scenes/WaitingRoomFixture.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/confirmation/TeamRoundConfirmationView.h"
#include "ui/table/popups/CancelPopupView.h"
#include "ui/table/popups/WarningPopupView.h"
#include "ui/table/room/RoomManagmentView.h"

#include <optional>

namespace {

using Common::Serialization::JsonSerializer;
using Tessary::Server::RequestCode;
using Tessary::UI::Popups::WarningPopup::CancelModel;
using Tessary::UI::Popups::WarningPopup::PopupModel;
using Tessary::UI::Popups::WarningPopup::TimerColor;
using testsupport::ME;
using testsupport::Seat;
using testsupport::WaitingRoomFixture;

class Panels : public WaitingRoomFixture {
protected:
    static constexpr const char* POPUP = "Popups/WarningPopup/Card/";
    static std::string Popup(const std::string& rest) { return std::string(POPUP) + rest; }
    // An unset text and an empty one are different inputs here, though the popup is expected to
    // hide the element for both. No actions are set; a test that needs one assigns ConfirmPressed
    // or CancelPressed before the popup is shown.
    static std::shared_ptr<PopupModel> Model(std::optional<std::string> title, std::optional<std::string> body,
                                             std::optional<std::string> confirm, std::optional<std::string> cancel) {
        auto model = std::make_shared<PopupModel>();
        model->TitleText = std::move(title);
        model->BodyText = std::move(body);
        model->ConfirmButtonText = std::move(confirm);
        model->CancelButtonText = std::move(cancel);
        return model;
    }
};

// The four texts are in the order that Model takes them: title, body, confirm, cancel.
struct PopupCase {
    const char* name;
    std::optional<std::string> title, body, confirm, cancel;
};

class WarningPopup : public Panels, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(WarningPopup, ShowsTheElementsThatHaveATextAndRunsTheActionOfTheButtonThenCloses) {
    const PopupCase& c = GetParam();
    auto* popup = table->warningPopupView.Get();
    // A model that shows everything first: the next one must hide what it leaves out.
    popup->Show(Model("Before", "Before", "Yes", "No"));
    auto model = Model(c.title, c.body, c.confirm, c.cancel);
    int confirmed = 0, cancelled = 0;
    model->ConfirmPressed = [&] { ++confirmed; };
    model->CancelPressed = [&] { ++cancelled; };
    popup->Show(model);
    Runner().Step();
    // The text is compared only where the element must be visible; what a hidden element still
    // holds does not matter.
    for (auto [part, text] : {std::pair{"Title", c.title}, std::pair{"Body", c.body}}) {
        EXPECT_EQ(Shown(Popup(part)), text && !text->empty()) << part;
        if (text && !text->empty()) { EXPECT_EQ(TextAt(Popup(part)), *text); }
    }
    // The same rule for the buttons, except that the label is on a child named Text, so visibility
    // and text are read from two paths.
    for (auto [part, text] : {std::pair{"Confirm", c.confirm}, std::pair{"Cancel", c.cancel}}) {
        EXPECT_EQ(Shown(Popup("Buttons/" + std::string(part))), text && !text->empty()) << part;
        if (text && !text->empty()) { EXPECT_EQ(TextAt(Popup("Buttons/" + std::string(part) + "/Text")), *text); }
    }
    // Taps Confirm if it has a text, otherwise Cancel. "Everything" therefore taps Confirm, and
    // "EmptyTextsHide", whose confirm text is "", taps Cancel. "NoButtons" yields an empty name
    // and ends on the next line, with nothing to press.
    std::string button = c.confirm && !c.confirm->empty() ? "Confirm" : c.cancel && !c.cancel->empty() ? "Cancel" : "";
    if (button.empty()) return;
    Tap(*At(Popup("Buttons/" + button)));
    // The pressed button's action runs exactly once and the other one not at all.
    EXPECT_EQ(confirmed, button == "Confirm" ? 1 : 0);
    EXPECT_EQ(cancelled, button == "Cancel" ? 1 : 0);
    EXPECT_FALSE(Shown("Popups/WarningPopup"));
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Models, WarningPopup,
                         ::testing::Values(PopupCase{"TitleAndConfirm", "Warning!", std::nullopt, "Ok", std::nullopt},
                                           PopupCase{"EmptyTextsHide", "", "Body text", "", "Cancel it"},
                                           PopupCase{"Everything", "Title", "Body", "Yes", "No"},
                                           PopupCase{"NoButtons", "Only a title", std::nullopt, std::nullopt, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panels, AButtonRunsTheActionItWasShownWithAndOneWithoutActionOnlyCloses) {
    auto* popup = table->warningPopupView.Get();
    // This model has no ConfirmPressed, so the tap must cope with an empty action and still close
    // the popup.
    popup->Show(Model("Plain", std::nullopt, "Ok", std::nullopt));
    Tap(*At(Popup("Buttons/Confirm")));
    EXPECT_FALSE(Shown("Popups/WarningPopup"));

    // An action that shows the next model on the same popup: it runs, and the popup closes.
    std::vector<std::string> ran;
    auto second = Model("Second", std::nullopt, "Ok", std::nullopt);
    second->ConfirmPressed = [&] { ran.push_back("second"); };
    auto first = Model("First", std::nullopt, "Ok", std::nullopt);
    // Takes the popup pointer and the second model by value, so the action keeps that model alive
    // itself; only the list of runs is shared by reference.
    first->ConfirmPressed = [&, popup, second] {
        ran.push_back("first");
        popup->Show(second);
    };
    popup->Show(first);
    Tap(*At(Popup("Buttons/Confirm")));
    // The popup runs the action first and closes afterwards, so the close also hides the second
    // model that the action has just shown. An action therefore cannot chain to another question
    // on this popup, and "second" never runs.
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_FALSE(Shown("Popups/WarningPopup"));
}

// The number flag is about the visibility of the Timer element alone; its text is checked
// separately and counts down even when it is hidden.
struct CountdownCase {
    const char* name;
    int seconds;
    TimerColor color;
    bool red, green, number;
    int actions;  // after the seconds and two more
};

class Countdown : public Panels, public ::testing::WithParamInterface<CountdownCase> {};

// A red or green model shows the back of its colour and the number, None shows neither, yet the
// seconds pass and the action runs for all of them. Only a countdown that starts at zero does not
// run its action.
TEST_P(Countdown, ShowsItsBackCountsOnceASecondAndRunsItsActionOnceAtZero) {
    const CountdownCase& c = GetParam();
    auto* countdown = table->cancelPopupView.Get();
    auto model = std::make_shared<CancelModel>();
    model->TimerValue = c.seconds;
    model->TimerColor = c.color;
    int actions = 0;
    model->Action = [&] { ++actions; };
    countdown->Show(model);
    Runner().Step();
    EXPECT_EQ(Shown("Popups/CountdownPopup/Badge/RedTimerBack"), c.red);
    EXPECT_EQ(Shown("Popups/CountdownPopup/Badge/GreenTimerBack"), c.green);
    EXPECT_EQ(Shown("Popups/CountdownPopup/Badge/Timer"), c.number);
    // Also entered for "Unseen": its Timer is hidden, but its text still starts at 2 and goes to
    // 1.
    if (c.seconds > 0) {
        EXPECT_EQ(TextAt("Popups/CountdownPopup/Badge/Timer"), std::to_string(c.seconds));
        // A little more than a second, so that the first tick has certainly happened and the
        // second has not. For "Red" the text goes from 3 to 2.
        Runner().RunSeconds(1.02);
        EXPECT_EQ(TextAt("Popups/CountdownPopup/Badge/Timer"), std::to_string(c.seconds - 1));
    }
    // Runs well past zero to catch a repeated action. "Red" reaches zero after about 3 seconds and
    // is watched for 6.02 in all; "NoCountdown" is watched for 2 seconds and must do nothing.
    Runner().RunSeconds(c.seconds + 2.0);
    EXPECT_EQ(actions, c.actions);
    if (c.seconds > 0) { EXPECT_EQ(TextAt("Popups/CountdownPopup/Badge/Timer"), "0"); }
    EXPECT_TRUE(Shown("Popups/CountdownPopup")) << "it stays until hidden";
    // Hide must clear both backs and the number, whatever colour was shown.
    countdown->Hide();
    EXPECT_FALSE(Shown("Popups/CountdownPopup/Badge/RedTimerBack"));
    EXPECT_FALSE(Shown("Popups/CountdownPopup/Badge/GreenTimerBack"));
    EXPECT_FALSE(Shown("Popups/CountdownPopup/Badge/Timer"));
}

INSTANTIATE_TEST_SUITE_P(Models, Countdown,
                         ::testing::Values(CountdownCase{"Red", 3, TimerColor::Red, true, false, true, 1},
                                           CountdownCase{"Green", 2, TimerColor::Green, false, true, true, 1},
                                           CountdownCase{"NoCountdown", 0, TimerColor::Red, true, false, true, 0},
                                           CountdownCase{"Unseen", 2, TimerColor::None, false, false, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each countdown here is stopped after 1.5 of its 2 seconds, with one tick done and the last still
// to come. An old timer left running would then fire within the seconds that follow.
TEST_F(Panels, ACountdownHiddenOrReplacedBeforeZeroNeverRunsItsAction) {
    auto* countdown = table->cancelPopupView.Get();
    int first = 0, second = 0;
    auto model = std::make_shared<CancelModel>();
    model->TimerValue = 2;
    model->TimerColor = TimerColor::Red;
    model->Action = [&] { ++first; };
    countdown->Show(model);
    Runner().RunSeconds(1.5);
    countdown->Hide();
    Runner().RunSeconds(3);
    EXPECT_EQ(first, 0);

    // The same model can be shown again after a Hide and starts from its full 2 seconds.
    countdown->Show(model);
    Runner().RunSeconds(1.5);
    auto next = std::make_shared<CancelModel>();
    next->TimerValue = 3;
    next->TimerColor = TimerColor::Green;
    next->Action = [&] { ++second; };
    countdown->Show(next);
    Runner().RunSeconds(1.02);
    // One second into the new model the text is 3 - 1 = 2. The new countdown starts from its own
    // value, and the replaced one no longer touches the text.
    EXPECT_EQ(TextAt("Popups/CountdownPopup/Badge/Timer"), "2");
    // 4.02 seconds have passed since the replacement, past the end of both countdowns, so only the
    // second action may have run.
    Runner().RunSeconds(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// ---- the start-of-game request ----

struct TeamsCase {
    const char* name;
    std::vector<Seat> players;  // team -2: a spectator of team 0
    const char* line;
    int warnings = 0;
};

class TeamsLine : public Panels, public ::testing::WithParamInterface<TeamsCase> {};

// TeamsLine is called as a static function on plain game data, so no panel has to be opened.
TEST_P(TeamsLine, GroupsThePlayingTeamsInTheOrderTheyFirstOccur) {
    auto game = Room({});
    // The players are built by hand because the marker -2 must become team 0 with isSpectator set.
    // That puts a spectator in the same team as a real player, and only the flag can keep the name
    // out of the line.
    for (const Seat& seat : GetParam().players) {
        auto player = std::make_shared<Server::Data::Player>();
        player->user = std::make_shared<Server::Data::User>();
        player->user->id = seat.id;
        player->user->userName = seat.name;
        player->team = seat.team == -2 ? 0 : seat.team;
        player->isSpectator = seat.team == -2;
        game->players->push_back(player);
    }
    // Building the room may log too; only the warnings of TeamsLine are to be counted.
    log.Clear();
    EXPECT_EQ(Tessary::UI::RoundConfirmationView::TeamsLine(*game), GetParam().line);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), GetParam().warnings);
}

// Letters follow the order in which teams first occur, not their numbers: seats in teams 2, 0, 1
// become A, B, C. In "InterleavedSeats" p1 of team 1 comes first, so that team is A and gathers p3
// as well. A single team has no opponent and is listed as plain names, "a, b". The letters end at
// D: a fifth team is left out of the line and logs one warning.
INSTANTIATE_TEST_SUITE_P(
    Games, TeamsLine,
    ::testing::Values(TeamsCase{"TwoTeams", {{1, "p1", 0}, {2, "p2", 0}, {3, "p3", 1}, {4, "p4", 1}}, "TEAM A(p1,p2) VS TEAM B(p3,p4)"},
                      TeamsCase{"TwoPlayers", {{1, "p1", 0}, {2, "p2", 1}}, "TEAM A(p1) VS TEAM B(p2)"},
                      TeamsCase{"ThreeOnTheirOwn", {{1, "a", 2}, {2, "b", 0}, {3, "c", 1}}, "TEAM A(a) VS TEAM B(b) VS TEAM C(c)"},
                      TeamsCase{"InterleavedSeats", {{1, "p1", 1}, {2, "p2", 0}, {3, "p3", 1}, {4, "p4", 0}}, "TEAM A(p1,p3) VS TEAM B(p2,p4)"},
                      TeamsCase{"WatchersPlayInNoTeam", {{1, "p1", 0}, {2, "seen", -2}, {3, "p3", 1}}, "TEAM A(p1) VS TEAM B(p3)"},
                      TeamsCase{"OneTeam", {{1, "a", 0}, {2, "b", 0}}, "a, b"},
                      TeamsCase{"Nobody", {}, ""},
                      TeamsCase{"FiveTeams", {{1, "a", 0}, {2, "b", 1}, {3, "c", 2}, {4, "d", 3}, {5, "e", 4}},
                                "TEAM A(a) VS TEAM B(b) VS TEAM C(c) VS TEAM D(d)", 1}),
    [](const auto& info) { return std::string(info.param.name); });

class StartRequest : public Panels {
protected:
    static constexpr const char* CARD = "Panels/RoundConfirmation/Card/";
    static std::string Request(const std::string& rest) { return std::string(CARD) + rest; }
    // Two players in different teams, so the Teams line has the "TEAM A(...) VS TEAM B(...)" form,
    // and a bet of 250 that the card must show. Tests vary the remaining time and the game type.
    std::shared_ptr<Server::Data::ConfirmGameData> Confirm(float seconds, const std::string& type = "DOMINO101") const {
        auto data = std::make_shared<Server::Data::ConfirmGameData>();
        data->remainTime = seconds;
        data->gameData = Room({{ME, "Tester", 0}, {11, "Anna", 1}}, 11, 2, 250, type);
        return data;
    }
    Tessary::UI::RoundConfirmationView* View() const { return table->roundConfirmationView.Get(); }
};

struct TypeCase {
    const char* type;
    const char* shown;  // a text id, or the text itself
};

class GameTypeShown : public StartRequest, public ::testing::WithParamInterface<TypeCase> {};

// A known type is looked up as a translated name. Any other loses its DOMINO prefix, so
// "DOMINOKEY" becomes "KEY", and "101", which has no prefix, is shown unchanged.
TEST_P(GameTypeShown, IsTheTranslatedNameOfAKnownTypeOrTheTypeWithoutDomino) {
    View()->Show(Confirm(15, GetParam().type));
    // Values that start with "ID_" are translated, the others are taken literally, so the cases
    // hold in whatever language is active.
    std::string expected = std::string(GetParam().shown).starts_with("ID_") ? Tr(GetParam().shown) : GetParam().shown;
    EXPECT_EQ(TextAt(Request("GameType")), expected);
}

INSTANTIATE_TEST_SUITE_P(Types, GameTypeShown,
                         ::testing::Values(TypeCase{"DOMINO101", "ID_GAME_TYPE_101"}, TypeCase{"TELEPHONE", "ID_GAME_TYPE_TELEPHONE"},
                                           TypeCase{"101", "101"}, TypeCase{"DOMINOKEY", "KEY"}));

TEST_F(StartRequest, ShowsTheGameAndCountsDownToItsEndWhereItClosesSendingNothing) {
    // The fraction is dropped, not rounded: 3.9 shows as 3, and the request closes after three
    // ticks, not after 3.9 seconds.
    View()->Show(Confirm(3.9f));
    Runner().Step();
    ASSERT_TRUE(Shown("Panels/RoundConfirmation"));
    EXPECT_EQ(TextAt(Request("Teams")), "TEAM A(Tester) VS TEAM B(Anna)");
    EXPECT_EQ(TextAt(Request("ActionTime")), "30" + Tr("ID_GAME_46"));
    EXPECT_EQ(TextAt(Request("Bet")), "250");
    EXPECT_EQ(TextAt(Request("Timer/Seconds")), "3");
    Runner().RunSeconds(1.02);
    EXPECT_EQ(TextAt(Request("Timer/Seconds")), "2");
    // 3.02 seconds in all, just past the third tick. The text can still be read after the panel
    // has closed and has reached 0.
    Runner().RunSeconds(2.0);
    EXPECT_FALSE(Shown("Panels/RoundConfirmation"));
    EXPECT_EQ(TextAt(Request("Timer/Seconds")), "0");
    // Running out of time is not a decline: the panel closes without telling the server.
    EXPECT_TRUE(server->sent.empty());

    // No time at all still shows the request; a second later it ends.
    View()->Show(Confirm(0));
    Runner().Step();
    EXPECT_TRUE(Shown("Panels/RoundConfirmation"));
    // Even a request of zero seconds stays for one tick before it closes.
    Runner().RunSeconds(1.02);
    EXPECT_FALSE(Shown("Panels/RoundConfirmation"));
    EXPECT_TRUE(server->sent.empty());
}

TEST_F(StartRequest, DeclineSendsOnceAndClosesAndPlaySendsAccept) {
    View()->Show(Confirm(15));
    Tap(*At(Request("Decline")));
    EXPECT_EQ(Sends(RequestCode::decline), 1);
    EXPECT_FALSE(Shown("Panels/RoundConfirmation"));
    // Longer than the 15 seconds of the request, so a countdown that survived the decline would
    // have ended by now. The size counts requests of every code, not only declines.
    Runner().RunSeconds(16);
    EXPECT_EQ(server->sent.size(), 1u) << "a declined request's countdown is over";

    // The same view must take a new request after a declined one, with its countdown and buttons
    // working again.
    View()->Show(Confirm(15));
    Tap(*At(Request("Accept")));
    EXPECT_EQ(Sends(RequestCode::accept), 1);
    EXPECT_FALSE(Shown("Panels/RoundConfirmation"));
}

// Two separate gaps: no game data at all, and game data without its room. Each must log one error
// and leave the panel closed, hence the count of 2.
TEST_F(StartRequest, ARequestWithoutItsGameIsNotShown) {
    auto data = Confirm(15);
    data->gameData.reset();
    View()->Show(data);
    auto noRoom = Confirm(15);
    noRoom->gameData->room.reset();
    View()->Show(noRoom);
    Runner().Step();
    EXPECT_FALSE(Shown("Panels/RoundConfirmation"));
    EXPECT_EQ(log.Errors(), 2);
}

struct TeamRoundCase {
    const char* name;
    bool mine;
};

class TeamRound : public Panels, public ::testing::WithParamInterface<TeamRoundCase> {};

// One view serves both sides: the flag selects the panel with the Start button or the one that
// only waits, and the countdown is the same for both.
TEST_P(TeamRound, ShowsItsTeamAStartButtonOthersAWaitAndBothCloseAtZero) {
    auto* view = table->teamRoundConfirmationView.Get();
    view->Show(std::make_shared<Tessary::UI::TeamRoundConfirmationViewData>("1", 2, GetParam().mine));
    Runner().Step();
    const std::string card = "Panels/TeamRoundConfirmation/Card/";
    EXPECT_EQ(Shown(card + "TeamPanel"), GetParam().mine);
    EXPECT_EQ(Shown(card + "OpponentPanel"), !GetParam().mine);
    EXPECT_EQ(TextAt(card + "Timer/Seconds"), "2");
    Runner().RunSeconds(1.02);
    EXPECT_EQ(TextAt(card + "Timer/Seconds"), "1");
    // 2.02 seconds in all, past the end of the 2 given. As with the start request, running out
    // sends nothing, even for the team that could have started.
    Runner().RunSeconds(1.0);
    EXPECT_FALSE(Shown("Panels/TeamRoundConfirmation"));
    EXPECT_TRUE(server->sent.empty());
    // The opponents' panel has no button to press, so their case ends here.
    if (!GetParam().mine) return;
    // A longer time, so the view is closed by the press and not by its countdown.
    view->Show(std::make_shared<Tessary::UI::TeamRoundConfirmationViewData>("1", 9, true));
    Tap(*At(card + "TeamPanel/Start"));
    EXPECT_EQ(Sends(RequestCode::accept), 1);
    EXPECT_FALSE(Shown("Panels/TeamRoundConfirmation"));
}

INSTANTIATE_TEST_SUITE_P(Teams, TeamRound, ::testing::Values(TeamRoundCase{"Mine", true}, TeamRoundCase{"Opponents", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the manager's dialogs ----

class Dialogs : public Panels {
protected:
    // The order matters: opening the room fills the player list, then each player gets a
    // recognisable token, and the sent requests are cleared last so that only the dialogs' own
    // remain. Clara is in team -1, and the dialogs still have to list her.
    void SetUp() override {
        OpenRoom(Room({{ME, "Tester", 0}, {11, "Anna", 0}, {12, "Boris", 1}, {13, "Clara", -1}}));
        // The dialogs list the players the waiting room left for them; whatever those carry, no
        // token goes out.
        for (const auto& player : *Tessary::Gameplay::Prototype::PrestartUsers())
            player->user->accessToken = "token-of-" + std::to_string(player->user->id);
        server->sent.clear();
    }
    static std::string Dialog(const std::string& name, const std::string& rest) { return "Panels/" + name + "/Card/Players/" + rest; }
    // Searches from the newest request back, so it returns the last roomManagement one even if
    // others followed it. The result is null if none was sent, so callers assert on it before use.
    std::shared_ptr<Server::Data::RoomManagmentData> Sent() const {
        for (auto it = server->sent.rbegin(); it != server->sent.rend(); ++it)
            if (it->code == RequestCode::roomManagement)
                return JsonSerializer::Deserialize<std::shared_ptr<Server::Data::RoomManagmentData>>(it->data);
        return nullptr;
    }
    // A null list gives an empty result, so comparing ids alone does not tell a missing list from
    // an empty one.
    static std::vector<int> Ids(const Common::Serialization::List<std::shared_ptr<Server::Data::Player>>& players) {
        std::vector<int> ids;
        if (players)
            for (const auto& p : *players) ids.push_back(p->user->id);
        return ids;
    }
};

// The cards hold everyone but the local player in room order: Player0 is Anna (11), Player1 Boris
// (12) and Player2 Clara (13). The fourth card has nobody and stays hidden.
TEST_F(Dialogs, TheHandOverListsTheOthersKeepsOneChoiceAndSendsIt) {
    Tap(*At(Part("Settings/HandOver")));
    ASSERT_TRUE(Shown("Panels/ManagerAssign"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(Dialog("ManagerAssign", "Player" + std::to_string(i))));
    EXPECT_FALSE(Shown(Dialog("ManagerAssign", "Player3")));
    EXPECT_EQ(TextAt(Dialog("ManagerAssign", "Player0/Name")), "Anna");
    Tap(*At(Dialog("ManagerAssign", "Player0/Toggle")));
    Tap(*At(Dialog("ManagerAssign", "Player2/Toggle")));
    auto* dialog = table->managerAssignView.Get();
    EXPECT_FALSE(dialog->managerToggles[0]->IsOn()) << "a second choice switches the first off";
    EXPECT_TRUE(dialog->managerToggles[2]->IsOn());
    Tap(*At("Panels/ManagerAssign/Card/Confirm"));
    EXPECT_FALSE(Shown("Panels/ManagerAssign"));
    auto sent = Sent();
    ASSERT_NE(sent, nullptr);
    // 13 is Clara on card Player2, the later of the two choices.
    EXPECT_EQ(sent->roomManager, 13);
    // The list must be there and empty: it is dereferenced directly, where Ids would accept a
    // missing one.
    EXPECT_TRUE(sent->kickedUsers->empty());
    EXPECT_EQ(Ids(sent->users), (std::vector<int>{11, 12, 13}));
    // Searches the raw text that was sent, so a token in any field of any player would be found.
    EXPECT_EQ(server->sent.back().data.find("token-of"), std::string::npos) << server->sent.back().data;
}

TEST_F(Dialogs, ARemovalWithNoManagerChosenKeepsTheManagerAndIgnoresHiddenCards) {
    Tap(*At(Part("Settings/Kick")));
    ASSERT_TRUE(Shown("Panels/RemovePlayer"));
    auto* dialog = table->removePlayerView.Get();
    // Removal allows several marks at once, unlike the hand-over where the second choice cancels
    // the first.
    Tap(*At(Dialog("RemovePlayer", "Player0/Toggle")));
    Tap(*At(Dialog("RemovePlayer", "Player2/Toggle")));
    // The card of nobody is hidden, and its mark counts for nothing.
    dialog->kickToggles[4]->SetIsOn(true);
    Tap(*At("Panels/RemovePlayer/Card/Confirm"));
    auto sent = Sent();
    ASSERT_NE(sent, nullptr);
    // The ids of cards 0 and 2. The mark on card 4 adds nobody, because only three cards belong to
    // players.
    EXPECT_EQ(Ids(sent->kickedUsers), (std::vector<int>{11, 13}));
    EXPECT_EQ(sent->roomManager, ME) << "nobody chosen: the manager there is";
    EXPECT_EQ(server->sent.back().data.find("token-of"), std::string::npos);
}

// Cancel closes the dialog without sending; the marks are cleared by the next opening at the
// latest.
TEST_F(Dialogs, OpeningADialogAgainClearsItsMarksAndOnlyTheManagerOpensThem) {
    auto* dialog = table->removePlayerView.Get();
    Tap(*At(Part("Settings/Kick")));
    Tap(*At(Dialog("RemovePlayer", "Player1/Toggle")));
    EXPECT_TRUE(dialog->kickToggles[1]->IsOn());
    Tap(*At("Panels/RemovePlayer/Card/Cancel"));
    EXPECT_FALSE(Shown("Panels/RemovePlayer"));
    Tap(*At(Part("Settings/Kick")));
    // Goes through all toggles, including those on hidden cards, so no mark can survive unseen.
    for (const auto& toggle : dialog->kickToggles) EXPECT_FALSE(toggle->IsOn());
    Tap(*At("Panels/RemovePlayer/Card/Cancel"));
    EXPECT_TRUE(server->sent.empty());

    // With another player as manager the click handlers are called directly, not through a tap.
    // The refusal must come from the handlers themselves and not from buttons being hidden.
    table->SetRoomManagerId(11);
    table->OnRemovePlayerButtonClicked();
    table->OnManagerAssignButtonClicked();
    Runner().Step();
    EXPECT_FALSE(Shown("Panels/RemovePlayer"));
    EXPECT_FALSE(Shown("Panels/ManagerAssign"));
}

}  // namespace
