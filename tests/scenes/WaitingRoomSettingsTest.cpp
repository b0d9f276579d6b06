// The waiting room's settings as the manager edits them and as the others see them: the game type
// as shown and as received, the defaults of a half-set room and the order of their sends, the
// start button's conditions, the optional rules, the bet and move-time editors with their entries,
// and the panel's opening and closing.
#include "engine/input/Clipboard.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "server/account/EconomicsHelper.h"
#include "tests/scenes/WaitingRoomFixture.h"
#include "ui/table/room/ActionTimeView.h"
#include "ui/table/room/BetAmountView.h"
#include "ui/table/room/NumberEntry.h"
#include "ui/table/room/SpecialRulesView.h"

#include <optional>

namespace {

using Tessary::Server::RequestCode;
using testsupport::ME;
using testsupport::Seat;
using testsupport::WaitingRoomFixture;

// Helpers for working the panel as a player would: tapping its parts, and answering the balance
// request that the bet editor waits for.
class Settings : public WaitingRoomFixture {
protected:
    // Two players on each team, which fills a table of four.
    static std::vector<Seat> Four() { return {{ME, "Tester", 0}, {11, "Anna", 0}, {12, "Boris", 1}, {13, "Clara", 1}}; }
    void Press(const std::string& part) { Tap(*At(Part(part))); }
    // The coins balance arrives, as the server answers the bet editor's request.
    void Balance(int coins) {
        // The step after the delivery gives the scene a frame before the test looks at the editor.
        server->Deliver("balanceRequest", R"({"currencyCode":"coins","coins":)" + std::to_string(coins) + "}");
        Runner().Step();
    }
    BetAmountView* Bet() const { return room->betAmountView.Get(); }
    ActionTimeView* Time() const { return room->actionTimeView.Get(); }
};

// Follows the type down three paths: showing the room strips the prefix from the held record, the
// picker stores the option's name, and a server update leaves the record untouched while the
// caption is still shortened.
TEST_F(Settings, TheGameTypeIsKeptWithoutDominoWhenShownAsReceivedFromTheServerAndByNameFromThePicker) {
    OpenRoom(Room(Four()));
    EXPECT_EQ(*room->Data()->room->gameType, "101");
    EXPECT_EQ(TextAt(Part("Settings/GameType/Text")), "Game type:\n101");

    Press("Settings/GameType");
    ASSERT_TRUE(Shown("Panels/WaitingRoom/Panel/GameTypePicker"));
    EXPECT_TRUE(Shown("Panels/WaitingRoom/Panel/OptionsFade"));
    // Cleared after the picker is open, so the single update counted below comes from the choice.
    server->sent.clear();
    Tap(*At("Panels/WaitingRoom/Panel/GameTypePicker/Card/GameTypeOptions/Option1"));
    EXPECT_FALSE(Shown("Panels/WaitingRoom/Panel/GameTypePicker"));
    EXPECT_FALSE(Shown("Panels/WaitingRoom/Panel/OptionsFade"));
    EXPECT_EQ(*room->Data()->room->gameType, "TELEPHONE");
    EXPECT_EQ(TextAt(Part("Settings/GameType/Text")), "Game type:\nTELEPHONE");
    auto updates = Updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(*updates[0]->room->gameType, "TELEPHONE");

    // Another player's copy from the server keeps the type as it came.
    OpenRoom(Room(Four(), 11));
    // Showing the room has already shortened the held type; this update replaces it, which is why
    // the record reads DOMINO101 again while the caption stays 101.
    ServerUpdate(Room(Four(), 11));
    EXPECT_EQ(*room->Data()->room->gameType, "DOMINO101");
    EXPECT_EQ(TextAt(Part("Settings/GameType/Text")), "Game type:\n101");
}

// A 0 for the players or the move time means not set, and so does a game type containing "Option".
// The sends are one for the room itself and one more for each missing value.
struct DefaultsCase {
    const char* name;
    const char* gameType;
    int usersAmount;
    int actionTime;
    int sends;
};

class Defaults : public Settings, public ::testing::WithParamInterface<DefaultsCase> {};

// Nothing is cleared after opening, because the sends made by opening are what is counted. For
// AllThree there are four records, and even the first must already carry the type, 2 players and
// 30 seconds.
TEST_P(Defaults, AHalfSetRoomGoesOutWithItsDefaultsEachSentAheadOfTheOneThatAskedForIt) {
    const DefaultsCase& c = GetParam();
    auto data = Room({{ME, "Tester", 0}, {11, "Anna", -1}}, ME, c.usersAmount, 100, c.gameType);
    data->room->actionTime = c.actionTime;
    OpenRoom(data);
    auto updates = Updates();
    ASSERT_EQ(static_cast<int>(updates.size()), c.sends);
    for (const auto& update : updates) {
        std::string type = *update->room->gameType;
        // A default type goes out under its full name, whereas a type that came with the room goes
        // out shortened, since showing the room has already cut it to 101.
        EXPECT_EQ(type, std::string(c.gameType).find("Option") != std::string::npos ? "DOMINO101" : "101");
        EXPECT_EQ(update->room->usersAmount, c.usersAmount == 0 ? 2 : c.usersAmount);
        EXPECT_EQ(update->room->actionTime, c.actionTime == 0 ? 30 : c.actionTime);
    }
    EXPECT_EQ(TextAt(Part("Settings/Players/Text")), "Players:\n" + std::to_string(c.usersAmount == 0 ? 2 : c.usersAmount));
}

INSTANTIATE_TEST_SUITE_P(Cases, Defaults,
                         ::testing::Values(DefaultsCase{"NothingMissing", "DOMINO101", 4, 30, 1},
                                           DefaultsCase{"TheType", "Options", 4, 30, 2},
                                           DefaultsCase{"ThePlayers", "DOMINO101", 0, 30, 2},
                                           DefaultsCase{"TheMoveTime", "DOMINO101", 4, 0, 2},
                                           DefaultsCase{"AllThree", "GameOption", 0, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A seat's optional fourth value is the player's coins; the cases that leave it out rely on the
// default being enough for a bet of 100.
struct StartCase {
    const char* name;
    std::vector<Seat> players;
    int usersAmount;
    int bet;
    bool enabled;
};

class StartButton : public Settings, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartButton, IsEnabledForAPositiveBetAFullTableAndEveryPlayerOfTheRoomAbleToPay) {
    const StartCase& c = GetParam();
    OpenRoom(Room(c.players, ME, c.usersAmount, c.bet));
    ASSERT_TRUE(Shown(Part("Start")));
    EXPECT_EQ(room->confirmButton->interactable, c.enabled);
}

// APoorPlayerWatching and TwoOfTwoSeated differ only in Boris's purse. He has no seat in either,
// yet with 99 coins against a bet of 100 he keeps the button disabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartButton,
    ::testing::Values(
        StartCase{"AFullTable", {{ME, "Tester", 0}, {11, "Anna", 0}, {12, "Boris", 1}, {13, "Clara", 1}}, 4, 100, true},
        StartCase{"ABetOfNothing", {{ME, "Tester", 0}, {11, "Anna", 0}, {12, "Boris", 1}, {13, "Clara", 1}}, 4, 0, false},
        StartCase{"ASeatLeft", {{ME, "Tester", 0}, {11, "Anna", 0}, {12, "Boris", 1}, {13, "Clara", -1}}, 4, 100, false},
        StartCase{"APoorPlayerWatching",
                  {{ME, "Tester", 0}, {11, "Anna", 1}, {12, "Boris", -1, 99}},
                  2, 100, false},
        StartCase{"TwoOfTwoSeated", {{ME, "Tester", 0}, {11, "Anna", 1}, {12, "Boris", -1}}, 2, 100, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the handler directly, which passes by the button's state. The bet is 0 in both rooms, so
// the button is disabled each time, and only the number of seated players decides whether the
// start is confirmed.
TEST_F(Settings, StartGoesAheadWithTwoSeatedPlayersEvenWhenTheButtonIsDisabled) {
    std::vector<std::shared_ptr<Server::Data::StartGameData>> confirmed;
    engine::ScopedConnection listening = room->Confirmed.Add([&](auto data) { confirmed.push_back(data); });
    OpenRoom(Room({{ME, "Tester", 0}, {11, "Anna", -1}}, ME, 2, 0));
    room->OnConfirmButtonClicked();
    EXPECT_TRUE(confirmed.empty()) << "one seated player is no game";
    EXPECT_TRUE(Shown("Panels/WaitingRoom/Panel"));

    // The same room with Anna seated as well, which is enough for the start.
    OpenRoom(Room({{ME, "Tester", 0}, {11, "Anna", 1}}, ME, 2, 0));
    // Whatever the held players came to carry, the confirmed record (sent again after a
    // cancelled start) has no password or token.
    for (const auto& player : *room->Data()->players) {
        player->user->password = "secret";
        player->user->accessToken = "token";
    }
    room->OnConfirmButtonClicked();
    ASSERT_EQ(confirmed.size(), 1u);
    // Compares the pointers, so a cleaned copy would not pass: the password and token have to be
    // removed from the held record itself.
    EXPECT_EQ(confirmed[0], room->Data()) << "the held record, kept after Hide";
    for (const auto& player : *confirmed[0]->players) {
        EXPECT_FALSE(player->user->password.has_value());
        EXPECT_FALSE(player->user->accessToken.has_value());
    }
    EXPECT_FALSE(Shown("Panels/WaitingRoom/Panel"));
}

struct RulesCase {
    bool highlighting, seka, whitewash;
    int on;
};

class RulesCaption : public Settings, public ::testing::WithParamInterface<RulesCase> {};

// The rules are set in the record before the room opens, so this covers the caption as first
// shown, without the editor.
TEST_P(RulesCaption, CountsTheRulesThatAreOn) {
    const RulesCase& c = GetParam();
    auto data = Room(Four());
    data->specialRules->highlighting = c.highlighting;
    data->specialRules->seka = c.seka;
    data->specialRules->whitewash = c.whitewash;
    OpenRoom(data);
    EXPECT_EQ(TextAt(Part("Settings/Rules/Text")), "Optional Rules:\n<size=50>" + std::to_string(c.on) + "/3</size>");
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesCaption,
                         ::testing::Values(RulesCase{false, false, false, 0}, RulesCase{true, false, false, 1},
                                           RulesCase{false, true, true, 2}, RulesCase{true, true, true, 3}));

// Goes through the editor twice: once closed untouched, once with a rule switched on and a server
// copy arriving before it is closed.
TEST_F(Settings, TheRulesEditorSendsOnClosingAlsoWithoutAChangeAndKeepsItsEditsOverAServerCopy) {
    OpenRoom(Room(Four()));
    server->sent.clear();
    Press("Settings/Rules");
    ASSERT_TRUE(Shown("Panels/WaitingRoom/Panel/SpecialRules"));
    // Closing sends the room even though no rule was touched.
    Tap(*At("Panels/WaitingRoom/Panel/SpecialRules/Card/Close"));
    EXPECT_FALSE(Shown("Panels/WaitingRoom/Panel/SpecialRules"));
    EXPECT_FALSE(Shown("Panels/WaitingRoom/Panel/OptionsFade"));
    ASSERT_EQ(Updates().size(), 1u);

    Press("Settings/Rules");
    // A press on a switch's right half turns its rule on.
    auto* seka = At("Panels/WaitingRoom/Panel/SpecialRules/Card/Seka");
    // The click is aimed 10 units inside the right edge, halfway up the row, since the half that
    // is pressed decides the switch's new state.
    auto bounds = seka->Transform().WorldBounds();
    Runner().Step();
    engine::SimulatedInput::Click({bounds.max.x - 10, (bounds.min.y + bounds.max.y) / 2});
    Runner().RunFrames(2);
    // The caption follows the switch at once, before the editor is closed.
    EXPECT_EQ(TextAt(Part("Settings/Rules/Text")), "Optional Rules:\n<size=50>1/3</size>");
    // The server's copy of the room replaces the held record while the editor is open.
    ServerUpdate(Room(Four()));
    // The server's copy has the rule off, so it is on afterwards only because closing writes the
    // editor's own values into the record.
    Tap(*At("Panels/WaitingRoom/Panel/SpecialRules/Card/Close"));
    auto updates = Updates();
    // One update for each closing; the switch itself sent nothing.
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_TRUE(updates.back()->specialRules->seka);
    EXPECT_FALSE(updates.back()->specialRules->highlighting);
    EXPECT_TRUE(room->Data()->specialRules->seka);
}

// Both sliders' values are given after the move, because moving one can change the other.
struct BetStep {
    const char* slider;  // "coins" or "real"
    float position;
    float coinsAfter, realAfter;
};

// The steps run in order on one open editor, each starting from where the last left the sliders.
// The bet and type are what confirming must then produce.
struct BetCase {
    const char* name;
    std::vector<BetStep> steps;
    int bet;
    const char* type;
};

class BetSliders : public Settings, public ::testing::WithParamInterface<BetCase> {};

TEST_P(BetSliders, ExcludeEachOtherAndConfirmTheOneThatIsNotAtZero) {
    OpenRoom(Room(Four()));
    Press("Settings/Bet");
    EXPECT_FALSE(Bet()->ObjectToHide()->ActiveSelf()) << "it opens with the coins balance";
    Balance(2500);
    ASSERT_TRUE(Bet()->ObjectToHide()->ActiveSelf());
    // Opens at position 1, which stands for 50 coins; the cases below go up by 50 a position, so 4
    // gives 200 and 6 gives 300.
    EXPECT_EQ(Bet()->coinsSlider->Value(), 1.0f);
    EXPECT_EQ(Bet()->coinsTextValue->GetText(), "50");
    for (const BetStep& step : GetParam().steps) {
        SCOPED_TRACE(std::string(step.slider) + " to " + std::to_string(step.position));
        (std::string(step.slider) == "coins" ? Bet()->coinsSlider : Bet()->realSlider)->SetValue(step.position);
        EXPECT_EQ(Bet()->coinsSlider->Value(), step.coinsAfter);
        EXPECT_EQ(Bet()->realSlider->Value(), step.realAfter);
    }
    // Leaves only what confirming sends, so that it can be counted as exactly one update.
    server->sent.clear();
    Tap(*At("Panels/WaitingRoom/Panel/BetAmount/Card/Confirm"));
    EXPECT_FALSE(Bet()->ObjectToHide()->ActiveSelf());
    EXPECT_EQ(room->Data()->room->bet, GetParam().bet);
    EXPECT_EQ(TextAt(Part("Settings/Bet/Text")), "Bet:\n" + std::to_string(GetParam().bet) + " " + GetParam().type);
    ASSERT_EQ(Updates().size(), 1u);
    EXPECT_EQ(Updates()[0]->room->bet, GetParam().bet);
}

// Real money goes by 5 a position, so 3 confirms 15. BackToCoins switches over twice: real 3 only
// clears the coins, real 2 holds, coins 6 only clears the real money, and the second coins 6 holds
// and confirms 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, BetSliders,
    ::testing::Values(BetCase{"CoinsAsOpened", {}, 50, "coins"},
                      BetCase{"MoreCoins", {{"coins", 4, 4, 0}}, 200, "coins"},
                      // The first move of the other slider zeroes both; the second one holds.
                      BetCase{"RealMoneyTakesTwoMoves", {{"real", 3, 0, 0}, {"real", 3, 0, 3}}, 15, "$"},
                      BetCase{"BackToCoins", {{"real", 3, 0, 0}, {"real", 2, 0, 2}, {"coins", 6, 0, 0}, {"coins", 6, 6, 0}}, 300,
                              "coins"}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the entry handlers with typed text directly and collects what the editor reports,
// alongside what the room makes of it.
TEST_F(Settings, TheBetEntriesAndAFreshBalance) {
    OpenRoom(Room(Four()));
    std::vector<std::pair<int, std::string>> reported;
    engine::ScopedConnection listening =
        Bet()->OnBetAmountChanged.Add([&](int amount, const std::string& type, bool force) {
            EXPECT_TRUE(force);
            reported.emplace_back(amount, type);
        });
    Press("Settings/Bet");
    Balance(2500);
    // Moves away from the opening position, so that the return to 1 shows the second balance has
    // set the editor up afresh.
    Bet()->coinsSlider->SetValue(10);
    // Every report of the coins balance while open sets the editor up again.
    Balance(2400);
    EXPECT_EQ(Bet()->coinsSlider->Value(), 1.0f);

    // Neither entry is a whole number: one is letters, the other has a decimal point. No report
    // follows, and the editor must stay open for another try.
    Bet()->OnCoinsCustomInput("abc");
    Bet()->OnRealCustomInput("12.5");
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(Bet()->ObjectToHide()->ActiveSelf()) << "text that is no whole number is ignored";
    // The spaces around the number are dropped. A typed amount need not fit the slider either: 75
    // lies between its positions for 50 and 100.
    Bet()->OnCoinsCustomInput(" 75 ");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], std::make_pair(75, Tr("ID_COINS")));
    EXPECT_EQ(TextAt(Part("Settings/Bet/Text")), "Bet:\n75 " + Tr("ID_COINS"));
    // An accepted entry closes the editor, so it is opened again, with a new balance, before each
    // further one.
    Press("Settings/Bet");
    Balance(2400);
    Bet()->OnCoinsCustomInput("-40");
    ASSERT_EQ(reported.size(), 2u);
    // The type is empty because a bet of 0 has no currency; the real money entry of 0 below ends
    // the same way.
    EXPECT_EQ(reported[1], std::make_pair(Bet()->coinsMinAmount, std::string())) << "raised to the least bet, 0";
    Press("Settings/Bet");
    Balance(2400);
    // 12 is kept as typed, though the real money slider would only give multiples of 5.
    Bet()->OnRealCustomInput("12");
    Press("Settings/Bet");
    Balance(2400);
    Bet()->OnRealCustomInput("0");
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported[2], std::make_pair(12, std::string("$")));
    EXPECT_EQ(reported[3], std::make_pair(0, std::string()));
    EXPECT_FALSE(Bet()->ObjectToHide()->ActiveSelf());
    // The entry of 0 replaces the 12 dollars set just before it.
    EXPECT_EQ(room->Data()->room->bet, 0);
    EXPECT_FALSE(room->confirmButton->interactable) << "a bet of nothing";

    // Closed without a choice: the room is sent as it is.
    Press("Settings/Bet");
    Balance(2400);
    // The entries above have sent records too; only the one from closing is to be counted.
    server->sent.clear();
    Tap(*At("Panels/WaitingRoom/Panel/BetAmount/Card/Close"));
    EXPECT_FALSE(Bet()->ObjectToHide()->ActiveSelf());
    EXPECT_FALSE(Shown("Panels/WaitingRoom/Panel/OptionsFade"));
    EXPECT_EQ(Updates().size(), 1u);
}

// Any ending other than the two words is passed to the editor as typed text.
struct TimeCase {
    const char* name;
    std::optional<float> slider;  // moved to before the ending
    const char* ending;           // "confirm", "close" or a custom entry
    std::optional<int> seconds;   // what the room gets (none: the editor stays open)
};

class MoveTime : public Settings, public ::testing::WithParamInterface<TimeCase> {};

// An entry the editor refuses ends the test early, with the editor open and nothing sent. The
// other endings must close it and send the new time in exactly one update.
TEST_P(MoveTime, IsTheSlidersStepsAnEntryAsTypedOrTheOpeningValueOnClosing) {
    const TimeCase& c = GetParam();
    OpenRoom(Room(Four()));
    Press("Settings/MoveTime");
    ASSERT_TRUE(Time()->ObjectToHide()->ActiveSelf());
    EXPECT_EQ(TextAt("Panels/WaitingRoom/Panel/ActionTime/Card/Min"), "5" + Tr("ID_GAME_46"));
    EXPECT_EQ(TextAt("Panels/WaitingRoom/Panel/ActionTime/Card/Max"), "90" + Tr("ID_GAME_46"));
    // 18 positions of 5 seconds reach the 90 shown as the upper end.
    EXPECT_EQ(Time()->actionTimeSlider->MaxValue(), 18.0f);
    // Kept so that closing can be checked to put the slider back after a move.
    float opened = Time()->actionTimeSlider->Value();
    if (c.slider) {
        Time()->actionTimeSlider->SetValue(*c.slider);
        // The text follows the slider before anything is confirmed: position 6 reads 30.
        EXPECT_EQ(TextAt("Panels/WaitingRoom/Panel/ActionTime/Card/Value"), std::to_string(5 * static_cast<int>(*c.slider)));
    }
    server->sent.clear();
    std::string ending = c.ending;
    if (ending == "confirm") Tap(*At("Panels/WaitingRoom/Panel/ActionTime/Card/Confirm"));
    else if (ending == "close") Tap(*At("Panels/WaitingRoom/Panel/ActionTime/Card/Close"));
    else Time()->OnCustomInput(ending);
    if (!c.seconds) {
        EXPECT_TRUE(Time()->ObjectToHide()->ActiveSelf());
        EXPECT_TRUE(server->sent.empty());
        return;
    }
    EXPECT_FALSE(Time()->ObjectToHide()->ActiveSelf());
    EXPECT_EQ(room->Data()->room->actionTime, *c.seconds);
    EXPECT_EQ(TextAt(Part("Settings/MoveTime/Text")), "Move time:\n" + std::to_string(*c.seconds) + " sec");
    ASSERT_EQ(Updates().size(), 1u);
    EXPECT_EQ(Updates()[0]->room->actionTime, *c.seconds);
    if (ending == "close") { EXPECT_EQ(Time()->actionTimeSlider->Value(), opened); }
}

// ClosedAfterAMove moves the slider to 50 seconds, yet the room gets 5, the value the editor
// opened with. The typed 7 and -3 pass through unchanged, off the slider's steps and even below
// its lower end, while 99999999999 does not fit 32 bits and is refused.
INSTANTIATE_TEST_SUITE_P(Cases, MoveTime,
                         ::testing::Values(TimeCase{"SliderConfirmed", 6.0f, "confirm", 30},
                                           TimeCase{"ClosedAfterAMove", 10.0f, "close", 5},
                                           TimeCase{"SevenTyped", std::nullopt, "7", 7},
                                           TimeCase{"NoRangeOnTheClient", std::nullopt, " -3 ", -3},
                                           TimeCase{"TooLargeToBeANumber", std::nullopt, "99999999999", std::nullopt},
                                           TimeCase{"NotANumber", std::nullopt, "7s", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
    const char* text;
    std::optional<int> value;
};

// Needs no scene, since it tests the parser behind the typed entries on its own.
class WholeNumbers : public ::testing::TestWithParam<EntryCase> {};

TEST_P(WholeNumbers, AreSignedDecimalDigitsInThe32BitRangeWithSpacesAround) {
    EXPECT_EQ(Tessary::UI::ParseInt32(GetParam().text), GetParam().value) << "\"" << GetParam().text << "\"";
}

// The numbers sit on both sides of the 32-bit limits. The lowest one is written as -2147483647 - 1
// because 2147483648 does not fit a 32-bit int, so its negation would not be an int literal. A
// lone sign, a space between digits, an exponent and a hex prefix all make the text no number.
INSTANTIATE_TEST_SUITE_P(Texts, WholeNumbers,
                         ::testing::Values(EntryCase{"7", 7}, EntryCase{"  42\t", 42}, EntryCase{"+15", 15}, EntryCase{"-5", -5},
                                           EntryCase{"007", 7}, EntryCase{"2147483647", 2147483647},
                                           EntryCase{"-2147483648", -2147483647 - 1}, EntryCase{"2147483648", std::nullopt},
                                           EntryCase{"-2147483649", std::nullopt}, EntryCase{"", std::nullopt},
                                           EntryCase{"   ", std::nullopt}, EntryCase{"+", std::nullopt},
                                           EntryCase{"4 2", std::nullopt}, EntryCase{"1e3", std::nullopt},
                                           EntryCase{"0x10", std::nullopt}, EntryCase{"12.0", std::nullopt},
                                           EntryCase{"--1", std::nullopt}, EntryCase{"\xd9\xa3", std::nullopt}));

// Closing only hides the panel: the record lives on, takes server updates meanwhile and fills the
// panel when it is opened again.
TEST_F(Settings, ThePanelOpensAgainAsItWasAndKeepsItsRecordWhileClosed) {
    OpenRoom(Room(Four()));
    EXPECT_FALSE(Shown("WaitingRoomTips"));
    // The close button: the tip in a private room's waiting phase, and the panel goes.
    Press("Close");
    EXPECT_FALSE(Shown("Panels/WaitingRoom/Panel"));
    EXPECT_TRUE(Shown("WaitingRoomTips"));
    auto held = room->Data();
    // A change while closed still reaches the held record.
    auto players = Four();
    players[3].team = -1;
    // The update unseats Clara in the held record but must not bring the panel back by itself.
    ServerUpdate(Room(players));
    EXPECT_EQ(room->Data()->players->at(3)->team, -1);
    EXPECT_FALSE(Shown("Panels/WaitingRoom/Panel"));
    // Switched on by the test itself so that there is a button to tap.
    At("RoomButton")->SetActive(true);
    Tap(*At("RoomButton"));
    EXPECT_TRUE(Shown("Panels/WaitingRoom/Panel"));
    EXPECT_FALSE(Shown("WaitingRoomTips"));
    // Clara's card stands where the update during the closed time put her, not where it was when
    // the panel was closed.
    EXPECT_EQ(ZoneOf(3), "PlayersInRoom");
    EXPECT_EQ(TextAt(Part("Password")), "246810");
    EXPECT_EQ(TextAt(Part("RoomManager")), "Room owner: Tester");
}

// The manager changes while the panel is open: first the controls are handed over, then a record
// from the new manager arrives and only the captions may change.
TEST_F(Settings, ANewManagerMovesTheControlsAndAnotherManagersEditsChangeTheCaptions) {
    OpenRoom(Room(Four()));
    EXPECT_FALSE(Shown(Part("InputBlocker")));
    EXPECT_EQ(room->blockedItems->alpha, 1.0f);
    room->UpdateManager(11);
    EXPECT_TRUE(Shown(Part("InputBlocker")));
    // The settings are dimmed for a player who cannot change them, and the blocker lies over them.
    EXPECT_EQ(room->blockedItems->alpha, 0.8f);
    EXPECT_FALSE(Shown(Part("Start")));
    EXPECT_EQ(TextAt(Part("RoomManager")), "Room owner: Anna");
    auto changed = Room(Four(), 11, 4, 500, "TELEPHONE");
    changed->room->actionTime = 45;
    changed->room->name = "Anna's";
    changed->specialRules->whitewash = true;
    // From here on a send would mean that the panel treated the received settings as its own
    // edits.
    server->sent.clear();
    ServerUpdate(changed);
    EXPECT_EQ(TextAt(Part("Settings/GameType/Text")), "Game type:\nTELEPHONE");
    EXPECT_EQ(TextAt(Part("Settings/Bet/Text")), "Bet:\n500 coins");
    EXPECT_EQ(TextAt(Part("Settings/MoveTime/Text")), "Move time:\n45 sec");
    EXPECT_EQ(TextAt(Part("Settings/Rules/Text")), "Optional Rules:\n<size=50>1/3</size>");
    EXPECT_EQ(room->roomName->GetText(), "Anna's");
    EXPECT_TRUE(server->sent.empty()) << "only the manager sends";
}

// Also covers the name field, since asking for a new password is where the typed name is taken
// into the held record.
TEST_F(Settings, CopyPutsThePasswordOnTheClipboardAndNewPasswordAsksTheServer) {
    OpenRoom(Room(Four()));
    Press("Copy");
    EXPECT_EQ(engine::Clipboard::GetText(), "246810");
    // Pasted where a player types it.
    room->roomName->ActivateInputField();
    // Selecting the old name makes the paste replace it instead of adding to it.
    room->roomName->SelectAll();
    Runner().Step();
    // Control has to be held down while V is pressed for the field to take it as a paste.
    engine::SimulatedInput::KeyDown(engine::KeyCode::LeftControl);
    engine::SimulatedInput::PressKey(engine::KeyCode::V);
    engine::SimulatedInput::KeyUp(engine::KeyCode::LeftControl);
    Runner().RunFrames(2);
    EXPECT_EQ(room->roomName->GetText(), "246810");
    room->roomName->DeactivateInputField();
    Runner().Step();
    server->sent.clear();
    // Set before the request, to show that the name reaches the held record although the request
    // itself leaves it null.
    room->roomName->SetText("Renamed");
    Press("NewPassword");
    ASSERT_EQ(Sends(RequestCode::regenRoom), 1);
    // The request describes an otherwise empty room: the text in the password field is what asks
    // for a new one.
    EXPECT_EQ(server->sent.back().data,
              R"({"roomid":null,"name":null,"gameType":null,"isPublic":false,"usersAmount":0,"bet":0,"actionTime":0,)"
              R"("password":"generate new password","status":null,"isMultiplayer":false})");
    EXPECT_EQ(*room->Data()->room->name, "Renamed");
    // Another player's panel copies too, and asks nothing.
    room->UpdateManager(11);
    Press("Copy");
    server->sent.clear();
    // Called directly, so it is the handler that must turn the request down, not the blocker over
    // the controls.
    room->OnRegenClicked();
    EXPECT_TRUE(server->sent.empty());
}

// Tries both ways in: the record without a room comes as an update, the one without rules through
// Show. Each is refused with one logged error.
TEST_F(Settings, ARecordWithoutItsRoomOrRulesIsNotApplied) {
    OpenRoom(Room(Four()));
    auto held = room->Data();
    auto noRoom = Room(Four());
    noRoom->room.reset();
    room->UpdateSetup(noRoom);
    auto noRules = Room(Four());
    noRules->specialRules.reset();
    room->Show(noRules);
    // The same pointer as before, so neither record replaced the held one.
    EXPECT_EQ(room->Data(), held);
    EXPECT_EQ(log.Errors(), 2);
}

}  // namespace
