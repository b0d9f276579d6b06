// The lobby's pickers, room list, sliders and panel steps in the main-menu scene: paging, what a
// slot shows in each language, the players drawn at a table, and the back key.
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"

#include <set>
#include "tests/scenes/MainMenuFixture.h"
#include "ui/lobby/options/ChooseTableView.h"
#include "ui/lobby/options/TableOption.h"
#include "ui/lobby/rooms/RoomsView.h"
#include "ui/lobby/settings/RoomSettingsView.h"

namespace {

using Tessary::Gameplay::GameTypes;
using Tessary::Server::RequestCode;
using Tessary::UI::CoinsTableOptionsView;
using Tessary::UI::Options::TableData;
using testsupport::MainMenuFixture;

// Drives the lobby of the main-menu scene through simulated taps and direct calls on its
// components, then compares what the screen shows and what the recording server was sent. The path
// helpers name a slot or arrow, and a page of tables is read back as three strings, so paging
// tests compare whole pages. Tests that replace the tables, slots or random source of a chooser
// call Init afterwards, because the slots are drawn there. Room lists enter as server replies
// through Deliver, and the remaining tests walk the panels with taps and the Escape key.
class LobbyPickers : public MainMenuFixture {
protected:
    // Opens the multiplayer panel on its table chooser.
    CoinsTableOptionsView* OpenTables() {
        // The taps must follow the panel's own order, because Tap asserts that its target is
        // shown. A failed assertion ends only that Tap, so the remaining steps still run.
        // FindComponent gives null if the menu's canvas is missing.
        OpenMenu();
        Tap("MainMenu/MenuButtons/Multiplayer");
        Tap(Mp("RoomTypeButtons/PublicRoom"));
        Tap(Mp("PublicOptions/GameTypeOptions/Option0"));
        Tap(Mp("PublicOptions/PlayersOptions/Option0"));
        return FindComponent<CoinsTableOptionsView>();
    }
    static std::string Table(int slot, const std::string& part = "") {
        // An empty part names the slot itself: Table(1) ends in "Table1", while Table(1, "Bet")
        // ends in "Table1/Bet".
        return Mp("PublicOptions/ChooseTable/CoinsTables/Table" + std::to_string(slot) + (part.empty() ? "" : "/" + part));
    }
    static std::string Arrow(bool right) {
        // The std::string has to come first, since two plain character pointers cannot be joined
        // with +.
        return Mp(std::string("PublicOptions/ChooseTable/CoinsTables/") + (right ? "RightArrow" : "LeftArrow"));
    }
    // Per slot: the bet line it shows, or "-" when it is hidden.
    std::vector<std::string> Page() {
        std::vector<std::string> out;
        // The result has three entries whatever the number of tables. Shown looks at the whole
        // hierarchy, so a hidden chooser reads as three "-" entries.
        for (int slot = 0; slot < 3; ++slot) out.push_back(Shown(Table(slot)) ? TextAt(Table(slot, "Bet")) : "-");
        return out;
    }
    static std::vector<TableData> Tables(int count) {
        std::vector<TableData> out;
        // Bets rise by 100 per entry, so a bet line tells which table a slot holds: "BET: 400
        // coins" is index 3. The players range 1 to 1 is empty, which gives 1 without a random
        // draw.
        for (int i = 0; i < count; ++i) out.push_back({nullptr, "ID_TABLE_BEGINNERS", 100 * (i + 1), 1, 1});
        return out;
    }
};

TEST_F(LobbyPickers, FiveTablesInThreeSlotsMakeTwoPagesEachWithTheArrowThatLeadsSomewhere) {
    auto* coins = OpenTables();
    // The chooser is already open at this point, so the new list needs another Init before the
    // slots are read.
    coins->Datas = Tables(5);
    coins->Init();
    Runner().Step();
    EXPECT_EQ(Page(), (std::vector<std::string>{"BET: 100 coins", "BET: 200 coins", "BET: 300 coins"}));
    EXPECT_FALSE(Shown(Arrow(false)));
    EXPECT_TRUE(Shown(Arrow(true)));
    Tap(Arrow(true));
    // Pages do not overlap: indices 0 to 2 fill the first, 3 and 4 the second. The third slot must
    // be hidden, or it would still show the 300 of the page before.
    EXPECT_EQ(Page(), (std::vector<std::string>{"BET: 400 coins", "BET: 500 coins", "-"}));
    EXPECT_TRUE(Shown(Arrow(false)));
    EXPECT_FALSE(Shown(Arrow(true)));
    Tap(Arrow(false));
    EXPECT_EQ(Page(), (std::vector<std::string>{"BET: 100 coins", "BET: 200 coins", "BET: 300 coins"}));
    // Every show starts on the first page.
    Tap(Arrow(true));
    // The tap above leaves the view on the second page, so an index of 0 after Init proves a reset
    // and not just an untouched start value.
    coins->Deinit();
    coins->Init();
    EXPECT_EQ(coins->DisplayedIndex(), 0);
}

TEST_F(LobbyPickers, ThreeTablesInThreeSlotsNeedNoArrowAndEmptyListsChangeNothing) {
    auto* coins = OpenTables();
    // Three is the boundary case: the list fills one page exactly, and no empty second page may be
    // offered.
    coins->Datas = Tables(3);
    coins->Init();
    Runner().Step();
    EXPECT_EQ(Page(), (std::vector<std::string>{"BET: 100 coins", "BET: 200 coins", "BET: 300 coins"}));
    EXPECT_FALSE(Shown(Arrow(false)));
    EXPECT_FALSE(Shown(Arrow(true)));

    // With no tables Init logs an error and returns the slots untouched, so the three earlier bet
    // lines are still there.
    coins->Datas.clear();
    coins->Init();
    EXPECT_EQ(Page(), (std::vector<std::string>{"BET: 100 coins", "BET: 200 coins", "BET: 300 coins"}));
    // Moving the slots out leaves the view with tables but no slots, the other half of the size
    // check. They are kept here to be put back below.
    auto slots = std::move(coins->Options);
    coins->Datas = Tables(2);
    coins->Init();
    EXPECT_EQ(Page(), (std::vector<std::string>{"BET: 100 coins", "BET: 200 coins", "BET: 300 coins"}));
    // One error for the empty table list and one for the empty slot list; the Init with three
    // tables adds none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Incorrect options or options views array size"), 2);

    // A slot whose entry cannot be drawn stays hidden.
    coins->Options = std::move(slots);
    // Only the middle slot loses its button. Its neighbours must still be drawn, so one bad entry
    // may not end the loop over the slots.
    coins->Options[1].Button = {};
    coins->Datas = Tables(3);
    coins->Init();
    EXPECT_EQ(Page(), (std::vector<std::string>{"BET: 100 coins", "-", "BET: 300 coins"}));
}

// Expected texts for the slot at index 1 of both choosers. The language is also used as the test's
// name suffix, so it may hold only letters, digits and underscores.
struct TableTextCase {
    const char* language;
    const char* coinsBet;
    const char* cashBet;
    const char* players;
};

class TableTexts : public LobbyPickers, public ::testing::WithParamInterface<TableTextCase> {};

TEST_P(TableTexts, ShowTheBetAndPlayersWordsOfTheLanguage) {
    // The language is set before the menu loads, so the views are first drawn with it.
    texts->ChangeLanguage(GetParam().language);
    auto* coins = OpenTables();
    // The largest count the table's range allows.
    coins->Random = [](int, int maxExclusive) { return maxExclusive - 1; };
    // OpenTables has already drawn the slots with the default source; this Init draws them again
    // with the fixed one. The expected 29 is the exclusive upper end 30 minus 1.
    coins->Init();
    EXPECT_EQ(TextAt(Table(1, "Bet")), GetParam().coinsBet);
    EXPECT_EQ(TextAt(Table(1, "Players")), GetParam().players);
    auto* cash = FindComponent<Tessary::UI::CashTableOptionsView>();
    // The taps open only the coins chooser, so the cash view gets the same source and its Init by
    // hand, and its text is read from the component instead of by path.
    cash->Random = coins->Random;
    cash->Init();
    EXPECT_EQ(cash->Options[1].BetAmountText->GetText(), GetParam().cashBet);
}

INSTANTIATE_TEST_SUITE_P(Languages, TableTexts,
                         ::testing::Values(TableTextCase{"en", "BET: 500 coins", "BET: $5", "PLAYERS: 29"},
                                           TableTextCase{"ru", "СТАВКА: 500 монет", "СТАВКА: $5", "ИГРОКИ: 29"},
                                           TableTextCase{"uk", "СТАВКА: 500 монет", "СТАВКА: $5", "ГРАВЦІ: 29"}),
                         [](const ::testing::TestParamInfo<TableTextCase>& info) { return info.param.language; });

TEST(TableOccupancy, DrawsFromTheRangeEachTimeAndGivesTheMinimumForAnEmptyRange) {
    std::vector<std::pair<int, int>> asked;
    // Starting at 10 and counting up makes each draw distinct: a cached result would give 10 twice
    // instead of 10 and 11.
    int next = 10;
    Tessary::UI::Options::RandomRange random = [&](int min, int max) {
        asked.emplace_back(min, max);
        return next++;
    };
    TableData table{nullptr, "", 100, 10, 50};
    EXPECT_EQ(Tessary::UI::Options::DrawOccupancy(table, random), 10);
    EXPECT_EQ(Tessary::UI::Options::DrawOccupancy(table, random), 11) << "a new number each time";
    // Both bounds reach the random source unchanged, so the upper one stays exclusive and 50
    // itself is never asked for as a value.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{10, 50}, {10, 50}}));
    // With 7 to 7 no number lies below the exclusive end, so the minimum is returned. A draw would
    // have given 12.
    EXPECT_EQ(Tessary::UI::Options::DrawOccupancy({nullptr, "", 100, 7, 7}, random), 7);
    // A reversed range counts as empty too: 9 to 3 gives 9, and the source is not called with
    // bounds in the wrong order.
    EXPECT_EQ(Tessary::UI::Options::DrawOccupancy({nullptr, "", 100, 9, 3}, random), 9);
    EXPECT_EQ(asked.size(), 2u) << "no draw for an empty range";
}

TEST_F(LobbyPickers, TheDefaultRandomDrawsWithinTheTablesRangeAnewOnEveryPage) {
    auto* coins = OpenTables();
    // Random is left as the view sets it. A single table keeps the line under test in slot 0.
    coins->Datas = {{nullptr, "ID_TABLE_BEGINNERS", 100, 10, 50}};
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        coins->Init();
        std::string line = TextAt(Table(0, "Players"));
        // The number follows the first ": ". In "PLAYERS: 29" that is found at 7, so parsing
        // starts at 9 and gives 29.
        int count = std::stoi(line.substr(line.find(": ") + 2));
        EXPECT_GE(count, 10);
        EXPECT_LT(count, 50);
        seen.insert(line);
    }
    // Thirty draws from the 40 values 10 to 49 practically cannot all be equal, so one single line
    // would mean the number is not drawn anew.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(LobbyPickers, GameNamesLoseDominoAndAMissingTranslationShowsNothing) {
    // The manager is swapped before the menu loads, and the fixture's texts pointer is moved to
    // the new one too, so Tr and the views use the same table.
    Container::ContainerManager::Remove<Tessary::Localization::LocalizationManager>();
    texts = std::make_shared<Tessary::Localization::LocalizationManager>(
        "id,en,ru\nID_GAME_TYPE_101,DOMINO101,DOMINO101\nID_GAME_TYPE_TELEPHONE,,Телефон\n");
    Container::ContainerManager::Add<Tessary::Localization::LocalizationManager>(texts);
    OpenMenu();
    Tap("MainMenu/MenuButtons/Singleplayer");
    // The entry reads "DOMINO101"; the picker drops "DOMINO" and leaves "101".
    EXPECT_EQ(TextAt(Sp("GameTypeOptions/Option0/Label")), "101");
    EXPECT_EQ(TextAt(Sp("GameTypeOptions/Option1/Label")), "") << "no English text";
    EXPECT_EQ(TextAt(Sp("GameTypeOptions/Header")), "") << "no entry";
}

TEST_F(LobbyPickers, PickersCanBeDrivenToAValueWithoutAClick) {
    OpenMenu();
    auto* gameTypes = FindComponent<Tessary::UI::GameTypeOptionsView>();
    auto* players = FindComponent<Tessary::UI::PlayersOptionsView>();
    std::vector<std::pair<GameTypes, bool>> games;
    std::vector<std::pair<int, bool>> counts;
    // The handlers write to the two vectors by reference. The connections are declared after them
    // and so are destroyed first.
    engine::ScopedConnection a = gameTypes->OnGameTypeSelected.Add([&](GameTypes t, bool f) { games.emplace_back(t, f); });
    engine::ScopedConnection b = players->OnPlayersAmountSelected.Add([&](int n, bool f) { counts.emplace_back(n, f); });
    // No panel is open here: the call alone has to raise the event, exactly once, with the given
    // value and a true flag.
    gameTypes->InvokeDefaultState(GameTypes::TELEPHONE);
    players->InvokeDefaultState(2);
    EXPECT_EQ(games, (std::vector<std::pair<GameTypes, bool>>{{GameTypes::TELEPHONE, true}}));
    EXPECT_EQ(counts, (std::vector<std::pair<int, bool>>{{2, true}}));
}

TEST_F(LobbyPickers, SlidersWriteThePlayersTheMoveTimeInStepsOfFiveAndTheBetInHundreds) {
    OpenMenu();
    auto* settings = FindComponent<Tessary::UI::RoomSettingsView>();
    auto room = std::make_shared<Server::Data::RoomData>();
    settings->Show(room);
    EXPECT_EQ(room->usersAmount, 2) << "the sliders' values are written at once";
    EXPECT_EQ(room->actionTime, 10);
    EXPECT_EQ(room->bet, 100);
    // The time is the slider value times 5 and the bet is the value times 100, so 4 gives 20 and 3
    // gives 300; the players count is taken as it is. The starting 10 and 100 therefore mean
    // slider values 2 and 1.
    settings->actionTimeSlider->SetValue(4);
    settings->betSlider->SetValue(3);
    settings->usersAmountSlider->SetValue(3);
    EXPECT_EQ(room->actionTime, 20);
    EXPECT_EQ(room->bet, 300);
    EXPECT_EQ(room->usersAmount, 3);
    EXPECT_EQ(settings->actionTimeText->GetText(), "20");
    EXPECT_EQ(settings->betText->GetText(), "300");
    EXPECT_EQ(settings->usersAmountText->GetText(), "3");

    // The sliders can still be moved after Hide, but the room must keep 300 and not take the 700
    // that value 7 stands for.
    settings->Hide();
    settings->betSlider->SetValue(7);
    EXPECT_EQ(room->bet, 300) << "a hidden view follows nothing";
    // A null room is a valid argument: the handlers must skip the write and still set the label,
    // here 8 times 100.
    settings->Show(nullptr);
    settings->betSlider->SetValue(8);
    EXPECT_EQ(settings->betText->GetText(), "800") << "without a room only the labels follow";

    // The multiplayer panel keeps it hidden.
    Tap("MainMenu/MenuButtons/Multiplayer");
    EXPECT_FALSE(settings->GetGameObject().ActiveSelf());
}

// ---- the room list ----

class RoomList : public LobbyPickers {
protected:
    Tessary::UI::RoomsView* OpenRooms() {
        OpenMenu();
        Tap("MainMenu/MenuButtons/Multiplayer");
        Tap(Mp("RoomTypeButtons/PrivateRoom"));
        Tap(Mp("PrivateRoom/MainButtons/MyRooms"));
        return FindComponent<Tessary::UI::RoomsView>();
    }
    // The texts of the shown rows: "name|id: ..|password: ..".
    std::vector<std::string> ShownRows(Tessary::UI::RoomsView* view) {
        // The view keeps spare rows hidden for reuse, so Rows() can be longer than the list on
        // screen. Null and inactive rows are left out and the order is kept.
        std::vector<std::string> out;
        for (const auto& row : view->Rows())
            if (row && row->GetGameObject().ActiveInHierarchy())
                out.push_back(row->roomName->GetText() + "|" + row->roomId->GetText() + "|" + row->roomPassword->GetText());
        return out;
    }
};

TEST_F(RoomList, ShowsOneRowPerRoomHidesTheRestAndShowsNoneForAnEmptyOrNullList) {
    auto* view = OpenRooms();
    server->Deliver("roomsRequest", R"({"rooms":[{"roomid":"r-1","name":"A","password":"1"},{"roomid":"r-2","name":"B","password":"2"},)"
                                    R"({"roomid":"r-3","name":"C","password":"3"}]})");
    Runner().Step();
    EXPECT_EQ(ShownRows(view), (std::vector<std::string>{"A|id: r-1|password: 1", "B|id: r-2|password: 2", "C|id: r-3|password: 3"}));
    // The shorter list refills the first row and hides the other two, while Rows() still holds
    // three.
    server->Deliver("roomsRequest", R"({"rooms":[{"roomid":"r-9","name":"Z","password":"9"}]})");
    Runner().Step();
    EXPECT_EQ(ShownRows(view), (std::vector<std::string>{"Z|id: r-9|password: 9"}));
    EXPECT_EQ(view->Rows().size(), 3u) << "rows are reused";
    // An empty array, a null field and a null body all have to end with no shown rows and no
    // logged error.
    for (const char* none : {R"({"rooms":[]})", R"({"rooms":null})", "null"}) {
        server->Deliver("roomsRequest", none);
        Runner().Step();
        EXPECT_EQ(ShownRows(view), std::vector<std::string>{}) << none;
    }
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(RoomList, RemoveSendsTheBareIdAndARowJoinsOnceHoweverOftenTheListCame) {
    auto* view = OpenRooms();
    // The same rows are filled three times. If each filling added another click handler, the
    // single Join click below would send three requests.
    for (int i = 0; i < 3; ++i)
        server->Deliver("roomsRequest", R"({"rooms":[{"roomid":"r-1","name":"A","password":"1"},{"roomid":"r-2","name":"B","password":"2"}]})");
    Runner().Step();
    engine::SimulatedInput::ClickOn(*view->Rows()[1]->GetGameObject().FindChild("Remove"));
    Runner().RunFrames(2);
    // The row's label reads "id: r-2", so the request has to use the room's own id and not the
    // shown text.
    EXPECT_EQ(Sent(RequestCode::removeRoom), std::vector<std::string>{"r-2"});
    // The removed row disappears without the test delivering a new list.
    EXPECT_EQ(ShownRows(view), std::vector<std::string>{"A|id: r-1|password: 1"});
    engine::SimulatedInput::ClickOn(*view->Rows()[0]->GetGameObject().FindChild("Join"));
    Runner().RunFrames(2);
    // This must stop the test on failure, because LastJoin returns null when nothing was sent and
    // is dereferenced next.
    ASSERT_EQ(Sent(RequestCode::joinRoom).size(), 1u);
    EXPECT_EQ(LastJoin()->room->roomid, "r-1");
    EXPECT_TRUE(manager->PrivateRoom);
    EXPECT_TRUE(manager->IsMultiplayer);
}

// ---- the panels' steps ----

TEST_F(LobbyPickers, TheBackKeyStepsBackThroughTheMultiplayerPanel) {
    OpenMenu();
    Tap("MainMenu/MenuButtons/Multiplayer");
    Tap(Mp("RoomTypeButtons/PrivateRoom"));
    // Opening the private area asks for the rooms at once, with the fixture's player id 7 as the
    // data.
    EXPECT_EQ(Sent(RequestCode::roomsRequest), std::vector<std::string>{"7"});
    Tap(Mp("PrivateRoom/MainButtons/JoinRoom"));
    EXPECT_FALSE(Shown(Mp("PrivateRoom/MainButtons")));
    // Each Escape goes back one level only: from the join form to the main buttons, then to the
    // room types, then out of the panel.
    engine::SimulatedInput::PressKey(engine::KeyCode::Escape);
    Runner().RunFrames(2);
    EXPECT_TRUE(Shown(Mp("PrivateRoom/MainButtons")));
    EXPECT_TRUE(Shown(Mp("PrivateRoom/MainButtons/RoomType"))) << "the dropdown is back";
    EXPECT_EQ(Sent(RequestCode::roomsRequest).size(), 2u) << "asked again";
    engine::SimulatedInput::PressKey(engine::KeyCode::Escape);
    Runner().RunFrames(2);
    EXPECT_TRUE(Shown(Mp("RoomTypeButtons")));
    EXPECT_FALSE(Shown(Mp("PrivateRoom")));
    engine::SimulatedInput::PressKey(engine::KeyCode::Escape);
    Runner().RunFrames(2);
    EXPECT_FALSE(Shown("Panels/MultiplayerSettings"));
    // The single-player panel's back button takes the key too.
    Tap("MainMenu/MenuButtons/Singleplayer");
    engine::SimulatedInput::PressKey(engine::KeyCode::Escape);
    Runner().RunFrames(2);
    EXPECT_FALSE(Shown("Panels/SingleplayerSettings"));
}

TEST_F(LobbyPickers, ThePrivateAreaKeepsItsWireTextsAndOnePasswordListener) {
    // Under Russian a translated dropdown entry would differ from the expected "101" and
    // "TELEPHONE".
    texts->ChangeLanguage("ru");
    OpenMenu();
    // Opening the panel repeatedly would pile up handlers on the password field if each opening
    // added one; the count below must still be 1.
    for (int i = 0; i < 3; ++i) {
        Tap("MainMenu/MenuButtons/Multiplayer");
        Tap(Mp("Close"));
    }
    Tap("MainMenu/MenuButtons/Multiplayer");
    Tap(Mp("RoomTypeButtons/PrivateRoom"));
    auto* dropdown = At(Mp("PrivateRoom/MainButtons/RoomType"))->GetComponent<engine::Dropdown>();
    ASSERT_EQ(dropdown->options.size(), 2u);
    EXPECT_EQ(dropdown->options[0].text, "101");
    EXPECT_EQ(dropdown->options[1].text, "TELEPHONE");
    auto* field = At(Mp("PrivateRoom/JoinRoom/Password"))->GetComponent<engine::InputField>();
    EXPECT_EQ(field->OnValueChanged.Count(), 1u);
    Tap(Mp("PrivateRoom/MainButtons/JoinRoom"));
    EXPECT_TRUE(Shown(Mp("PrivateRoom/JoinRoom/Password/Text Area/Placeholder")));
    TypePassword("12");
    EXPECT_FALSE(Shown(Mp("PrivateRoom/JoinRoom/Password/Text Area/Placeholder")));
}

}  // namespace
