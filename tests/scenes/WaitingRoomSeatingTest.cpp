// Seating in the waiting room as the room manager drags the cards: where each drag lands, what it
// sends (one record per finished drag, nothing while it runs), the zones' limits and reports, the
// gap's place, and a server update or a short purse in the middle of it.
#include "tests/scenes/WaitingRoomFixture.h"
#include "ui/table/popups/WarningPopupView.h"

#include <map>

namespace {

using Tessary::Server::RequestCode;
using testsupport::ME;
using testsupport::Seat;
using testsupport::WaitingRoomFixture;

// Shared by the drag suites below: one helper turns a case's word into a point on the screen, the
// other turns a list of teams into players, so that a case can be written as plain values.
class Seating : public WaitingRoomFixture {
protected:
    // Reads the zones' positions at the time of the call, so the room has to be open first. A word
    // other than the three zone names falls through to the point outside the zones, so a misspelt
    // zone in a case acts as a drop onto nothing.
    glm::vec2 Target(const std::string& where) const {
        if (where == "yours") return Centre(*ZoneObject(Yours()));
        if (where == "rivals") return Centre(*ZoneObject(Rivals()));
        if (where == "room") return Centre(*ZoneObject(InRoom()));
        // The manager's name at the panel's top left: inside the panel, outside every zone.
        return Centre(*At(Part("RoomManager")));
    }
    // The place in the list decides who the player is: {0, 1, -1} gives Tester (ME) on team 0,
    // Anna (11) on team 1 and Boris (12) without a team. There are four names, so a longer list
    // would read past them.
    std::vector<Seat> Players(const std::vector<int>& teams) const {
        static const char* names[] = {"Tester", "Anna", "Boris", "Clara"};
        std::vector<Seat> players;
        for (std::size_t i = 0; i < teams.size(); ++i) players.push_back({i == 0 ? ME : 10 + static_cast<int>(i), names[i], teams[i]});
        return players;
    }
};

// One drag and its outcome. The card number is the player's place in teams, so card 2 is Boris.
// When sends is 0 there is no record to look into and teamAfter is not compared.
struct DragCase {
    const char* name;
    int usersAmount;
    std::vector<int> teams;  // of Tester, Anna (11), Boris (12), Clara (13)
    int card;
    const char* to;
    const char* landsIn;
    int sends;
    int teamAfter;  // of the dragged player in the sent record
};

class Drags : public Seating, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drags, LandWhereTheZonesLetThemAndSendOnceWhenTheSeatingChanged) {
    const DragCase& c = GetParam();
    OpenRoom(Room(Players(c.teams), ME, c.usersAmount));
    // Opening the room sends a record of its own, which must not count towards the drag.
    server->sent.clear();
    int during = 0;
    // The callback runs while the drag goes on, and the highest count is kept, so a send at one of
    // the steps in between shows up even though the drop adds its own later.
    Drag(c.card, Target(c.to), 6, [&] { during = std::max(during, Sends(RequestCode::gamePrestartUpdate)); });
    EXPECT_EQ(during, 0) << "nothing is sent while the card is dragged";
    EXPECT_EQ(ZoneOf(c.card), c.landsIn);
    EXPECT_TRUE(Card(c.card)->GetGameObject().ActiveSelf());
    auto updates = Updates();
    // Has to stop the test on a mismatch, since the next line takes the last update.
    ASSERT_EQ(static_cast<int>(updates.size()), c.sends);
    if (c.sends) { EXPECT_EQ(TeamOf(*updates.back(), Card(c.card)->UserId()), c.teamAfter); }
    // The gap is gone, and nothing else went to the server.
    EXPECT_EQ(Card(c.card)->GetGameObject().GetComponent<Common::GUI::Draggable>()->PlaceHolder(), nullptr);
    // The two sizes differ as soon as a request of another kind goes out.
    EXPECT_EQ(server->sent.size(), updates.size());
    EXPECT_EQ(log.Errors(), 0);
}

// The two refusals have different causes. In AFullZoneRefusesTheDrop the table of four has seats
// left, but Tester and Anna already fill YourZone. In AFullTableRefusesAnotherTeamPlayer RivalZone
// holds only Anna, but she and Tester take both seats of a table for two.
INSTANTIATE_TEST_SUITE_P(
    Cases, Drags,
    ::testing::Values(DragCase{"SeatsAPlayerOfTheRoom", 4, {0, -1, -1, -1}, 1, "rivals", "RivalZone", 1, 1},
                      DragCase{"MovesAPlayerToTheOtherTeam", 4, {0, 1, -1, -1}, 0, "rivals", "RivalZone", 1, 1},
                      DragCase{"UnseatsAPlayerBackIntoTheRoom", 4, {0, 1, -1, -1}, 1, "room", "PlayersInRoom", 1, -1},
                      DragCase{"AFullZoneRefusesTheDrop", 4, {0, 0, -1, -1}, 2, "yours", "PlayersInRoom", 0, -1},
                      DragCase{"AFullTableRefusesAnotherTeamPlayer", 2, {0, 1, -1, -1}, 2, "rivals", "PlayersInRoom", 0, -1},
                      DragCase{"ADropOutsideEveryZoneReturnsTheCard", 4, {0, -1, -1, -1}, 1, "outside", "PlayersInRoom", 0, -1},
                      DragCase{"ADropOnItsOwnZoneChangesNothing", 4, {0, 0, -1, -1}, 1, "yours", "YourZone", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With two seats taken by Tester and Anna, Boris is the extra player whose drags show whether the
// zones are open.
TEST_F(Seating, TeamZonesCloseWhenTheTableIsFullAndOpenAgainWhenAPlayerLeavesATeam) {
    OpenRoom(Room(Players({0, 1, -1}), ME, 2));
    // A full table shows on the first drag out of the room.
    Drag(2, Target("outside"));
    EXPECT_EQ(Yours()->CurrentLimit(), 0);
    EXPECT_EQ(Rivals()->CurrentLimit(), 0);
    // Anna leaving RivalZone frees a seat at the table, not just in her zone, so both team zones
    // return to their full limit.
    DragTo(1, InRoom());
    EXPECT_EQ(ZoneOf(1), "PlayersInRoom");
    EXPECT_EQ(Yours()->CurrentLimit(), Yours()->MaxLimit());
    EXPECT_EQ(Rivals()->CurrentLimit(), Rivals()->MaxLimit());
    // Boris takes the freed seat, the table is full once more and the limit drops back to 0.
    DragTo(2, Rivals());
    EXPECT_EQ(ZoneOf(2), "RivalZone");
    EXPECT_EQ(Rivals()->CurrentLimit(), 0);
}

struct ReportCase {
    const char* name;
    std::vector<int> teams;
    int card;
    const char* to;
    std::vector<std::string> reports;  // "zone id count", in order
};

class Reports : public Seating, public ::testing::WithParamInterface<ReportCase> {};

// The whole list is compared, so a missing report, an extra one or a swapped order fails the case.
TEST_P(Reports, ADragOutCountsTheZoneWithoutTheCardADropWithIt) {
    const ReportCase& c = GetParam();
    OpenRoom(Room(Players(c.teams)));
    std::vector<std::string> reports;
    // Declared after reports so that the connections end first; the handlers hold a reference to
    // that vector.
    std::vector<engine::ScopedConnection> listening;
    for (auto* zone : {Yours(), Rivals(), InRoom()})
        listening.emplace_back(zone->SlotPlayerCountChanged.Add([&reports, zone](int id, int count) {
            reports.push_back(zone->GetGameObject().Name() + " " + std::to_string(id) + " " + std::to_string(count));
        }));
    Drag(c.card, Target(c.to));
    EXPECT_EQ(reports, c.reports);
}

// In the first case three players wait in the room: taking Boris out leaves 2, and the drop makes
// RivalZone 1. In the other two the card goes back where it came from, and that return is not
// reported, so only the drag out is listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reports,
    ::testing::Values(ReportCase{"FromTheRoomIntoATeam", {0, -1, -1, -1}, 2, "rivals", {"PlayersInRoom 12 2", "RivalZone 12 1"}},
                      ReportCase{"OutOfATeamOntoNothing", {0, 0, -1, -1}, 1, "outside", {"YourZone 11 1"}},
                      ReportCase{"IntoAFullTeam", {0, 0, -1, -1}, 2, "yours", {"PlayersInRoom 12 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct GapCase {
    const char* name;
    bool farRight;
    int index;  // of the gap, and then of the card
};

class Gap : public Seating, public ::testing::WithParamInterface<GapCase> {};

// The card is dragged within its own zone, so only its place among the other cards can change.
TEST_P(Gap, ComesFirstLeftOfEveryCardAndLastRightOfThem) {
    OpenRoom(Room(Players({-1, -1, -1, -1})));
    engine::GameObject* zone = ZoneObject(InRoom());
    auto bounds = zone->Transform().WorldBounds();
    // The point lies 20 units inside the zone's edge, so the drop still falls on the zone.
    glm::vec2 end{GetParam().farRight ? bounds.max.x - 20 : bounds.min.x + 20, Centre(*zone).y};
    auto* drag = Card(1)->GetGameObject().GetComponent<Common::GUI::Draggable>();
    int gapIndex = -1;
    Drag(1, end, 6, [&] {
        // Keeps the last index seen while a gap exists, which is the one the drop uses; it stays
        // -1 if no gap ever appears.
        if (engine::GameObject* gap = drag->PlaceHolder()) gapIndex = gap->SiblingIndex();
    });
    EXPECT_EQ(gapIndex, GetParam().index);
    EXPECT_EQ(ZoneOf(1), "PlayersInRoom");
    EXPECT_EQ(Card(1)->GetGameObject().SiblingIndex(), GetParam().index);
}

// With card 1 lifted, three cards remain at 0 to 2, so a gap at the far right gets index 3.
INSTANTIATE_TEST_SUITE_P(Ends, Gap, ::testing::Values(GapCase{"FarRight", true, 3}, GapCase{"FarLeft", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second argument of Room makes Anna (11) the manager, while the local player is still Tester.
TEST_F(Seating, OnlyTheManagerDrags) {
    OpenRoom(Room(Players({0, -1, -1, -1}), 11));
    server->sent.clear();
    EXPECT_TRUE(Shown(Part("InputBlocker")));
    EXPECT_FALSE(Shown(Part("Start")));
    DragTo(1, Rivals());
    EXPECT_EQ(ZoneOf(1), "PlayersInRoom");
    EXPECT_EQ(server->sent.size(), 0u);
}

TEST_F(Seating, APoorPlayerDraggedIntoATeamWarnsTheManagerAndKeepsTheStartDisabled) {
    auto players = Players({0, 0, 1, -1});
    // Clara starts without a team, so her short purse matters to the warning only once she is
    // dropped into one.
    players[3].coins = 50;
    OpenRoom(Room(players));
    server->sent.clear();
    auto* warning = table->warningPopupView.Get();
    DragTo(3, Rivals());
    ASSERT_TRUE(warning->ObjectToHide()->ActiveSelf());
    EXPECT_EQ(TextAt("Popups/WarningPopup/Card/Title"), "Warning!");
    EXPECT_EQ(TextAt("Popups/WarningPopup/Card/Body"), "One of player hasn't enough coins for bet");
    EXPECT_EQ(TextAt("Popups/WarningPopup/Card/Buttons/Confirm/Text"), "Ok");
    EXPECT_FALSE(Shown("Popups/WarningPopup/Card/Buttons/Cancel"));
    // The warning only informs: the drop went out, and the start stays disabled.
    auto updates = Updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(TeamOf(*updates.back(), 13), 1);
    EXPECT_FALSE(room->confirmButton->interactable);
    Tap(*At("Popups/WarningPopup/Card/Buttons/Confirm"));
    EXPECT_FALSE(warning->ObjectToHide()->ActiveSelf());
    EXPECT_EQ(ZoneOf(3), "RivalZone") << "Ok puts the cards where the record has them";
    EXPECT_EQ(Updates().size(), 1u);
}

TEST_F(Seating, AServerUpdateDuringADragLeavesTheDraggedCardAlone) {
    auto players = Players({0, -1, -1, -1});
    OpenRoom(Room(players));
    server->sent.clear();
    auto* drag = Card(1)->GetGameObject().GetComponent<Common::GUI::Draggable>();
    bool updated = false;
    // Changed after the room was opened, so only the record delivered during the drag has Boris on
    // team 0.
    players[2].team = 0;
    Drag(1, Target("rivals"), 6, [&] {
        // The callback runs more than once, and the update must arrive a single time and only once
        // the card is really being dragged.
        if (updated || !drag->IsDragging()) return;
        updated = true;
        ServerUpdate(Room(players));
        EXPECT_TRUE(drag->IsDragging());
        EXPECT_EQ(ZoneOf(2), "YourZone");
        EXPECT_EQ(Sends(RequestCode::gamePrestartUpdate), 0) << "the watch holds while the drag runs";
    });
    EXPECT_EQ(ZoneOf(1), "RivalZone");
    auto updates = Updates();
    // One record carries both changes: Anna's drop on team 1 and the seat the server gave Boris
    // meanwhile.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(TeamOf(*updates[0], 11), 1);
    EXPECT_EQ(TeamOf(*updates[0], 12), 0);
}

TEST_F(Seating, AServerUpdateWithoutTheDraggedPlayerEndsTheDrag) {
    auto players = Players({0, -1, -1, -1});
    OpenRoom(Room(players));
    auto* drag = Card(1)->GetGameObject().GetComponent<Common::GUI::Draggable>();
    bool updated = false;
    Drag(1, Target("rivals"), 6, [&] {
        if (updated || !drag->IsDragging()) return;
        updated = true;
        // Removes Anna, whose card is under the pointer. The three players left fill cards 0 to 2,
        // so card 1 passes to Boris (12) and card 3 is hidden.
        players.erase(players.begin() + 1);
        ServerUpdate(Room(players));
    });
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(Card(1)->UserId(), 12) << "the card shows the player now at its place";
    EXPECT_EQ(ZoneOf(1), "PlayersInRoom");
    EXPECT_FALSE(Card(3)->GetGameObject().ActiveSelf());
    // The two are Boris and Clara, the players without a team.
    EXPECT_EQ(ZoneObject(InRoom())->GetComponentsInChildren<Common::GUI::Draggable>(false).size(), 2u);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(Seating, TheRecordsSentAndHeldCarryNoPasswordOrToken) {
    auto data = Room(Players({0, -1, -1, -1}));
    for (const auto& player : *data->players) {
        player->user->password = "secret";
        player->user->accessToken = "token";
    }
    OpenRoom(data);
    DragTo(1, Rivals());
    // Without this the loop below would pass with nothing to look at.
    ASSERT_FALSE(server->sent.empty());
    for (const auto& sent : server->sent) {
        EXPECT_EQ(sent.data.find("secret"), std::string::npos) << sent.data;
        // The search is case-sensitive, so the field name accessToken does not match; only the
        // value, with its closing quote, does.
        EXPECT_EQ(sent.data.find("token\""), std::string::npos) << sent.data;
    }
    for (const auto& player : *room->Data()->players) {
        EXPECT_FALSE(player->user->password.has_value());
        EXPECT_FALSE(player->user->accessToken.has_value());
    }
}

}  // namespace
