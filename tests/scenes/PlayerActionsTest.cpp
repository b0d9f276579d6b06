// The local player's actions at the table, in the game scene with its real views: a hand tile
// touched and then its ghost, or dragged onto it, sends the move; the boneyard panel opens and
// closes; the room manager's dialogs; gifts, chat and voice through the table's operations.
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Toggle.h"
#include "server/data/RoomManagmentData.h"
#include "tests/scenes/GameTableFixture.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/TileView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/room/RoomManagmentView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Common::Serialization::JsonSerializer;
using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::Prototype;
using Tessary::Server::RequestCode;
using Tessary::UI::TileView;
using testsupport::Step;

// Shared helpers for the tests below. They act either through the simulated pointer or by calling
// the table's own handlers, then judge the result by the requests recorded by the fixture, the
// warnings and the state of the views. Each lookup returns raw pointers to live views, so look a
// tile up again after a step that may rebuild the hand or the line.
class PlayerActions : public testsupport::GameTableFixture {
protected:
    // The local player's view of `pips` in its hand, once the deal has landed.
    TileView* HandTile(const std::string& pips) {
        // The match is on the exact text, so "5|3" and "3|5" are different tiles here. A hand
        // without the tile gives null, which callers must assert on before they click.
        for (const auto& view : Seat(0)->HandView()->tiles)
            if (view && view->Tile() && view->Tile()->ToString() == pips) return view.Get();
        return nullptr;
    }
    // The grey ghosts on the table, in laying order.
    std::vector<TileView*> Ghosts() {
        std::vector<TileView*> out;
        // A view counts only if it is marked as a possible place and is shown. Laid tiles fail the
        // first check, and ghosts that are hidden but still listed fail the second.
        for (const auto& view : Line()->ActiveTiles())
            if (view && view->GetIsPossibleInstallationLocation() && view->GetGameObject().ActiveInHierarchy())
                out.push_back(view.Get());
        return out;
    }
    // Input is handled as frames run, so a click needs frames on both sides: one before it for
    // pending changes to the views, and two after it before a test reads the effects.
    void Click(engine::GameObject& object) {
        Frames(1);
        engine::SimulatedInput::ClickOn(object);
        Frames(2);
    }
    // A round of the local player 7 and player 8 dealt and landed, 7 to open.
    void Dealt(const std::string& gameType = "DOMINO101") {
        // The tile sum in the start step counts both hands: 3 + 3 = 6 here. Tests that go on from
        // this deal pass 5 after the first tile is laid and 4 after the second.
        StartRound({{7, "5|3 6|1 2|2"}, {8, "3|4 5|5 0|1"}}, gameType);
        Seconds(7.0);
        Deliver("startStep", Step(7).Exposed("5|3:C 6|1:C 2|2:C").TileSum(6).Json());
        Frames(2);
    }
    // Parses each recorded body of this request in sending order. A body that is not valid JSON
    // throws, so requests without a JSON body are compared through Sent directly.
    std::vector<nlohmann::json> SentJson(RequestCode code) const {
        std::vector<nlohmann::json> out;
        for (const auto& text : Sent(code)) out.push_back(nlohmann::json::parse(text));
        return out;
    }
};

TEST_F(PlayerActions, AHandTileTouchedThenItsGhostSendsTheRoundsFirstTileAsC) {
    Dealt();
    TileView* tile = HandTile("5|3");
    ASSERT_NE(tile, nullptr);
    Click(tile->GetGameObject());
    auto ghosts = Ghosts();
    // Asserted rather than expected, because the lines below index the first ghost.
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_EQ(ghosts[0]->Tile()->ToString(), "3|5") << "pips exchanged";
    EXPECT_EQ(ghosts[0]->Tile()->side, GameSide::F);
    Click(ghosts[0]->GetGameObject());
    auto moves = SentJson(RequestCode::finishStep);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]["playerId"], 7);
    EXPECT_EQ(moves[0]["tile"]["T"], 3);
    EXPECT_EQ(moves[0]["tile"]["B"], 5);
    // The side sent is not the ghost's own: the ghost carries F, while the first tile of a round
    // goes out as C.
    EXPECT_EQ(moves[0]["side"], "C");
    EXPECT_TRUE(Table()->IsBlocked());
    // While the move waits for the server, touches send nothing more.
    Click(ghosts[0]->GetGameObject());
    EXPECT_EQ(Sent(RequestCode::finishStep).size(), 1u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerActions, AHandTileDraggedOntoAGhostSendsItTurnedForItsEnd) {
    Dealt();
    // A laid tile reads from B to T, left to right: 3|5 at C shows as 5-3, and 4|3 at R adds 3-4.
    // The open ends are therefore 5 and 4.
    Deliver("finishStep", Step(7).Tile("3|5").At(GameSide::C).TileSum(5).Json());
    Deliver("startStep", Step(8).Exposed("3|4:R").TileSum(5).Json());
    Deliver("finishStep", Step(8).Tile("4|3").At(GameSide::R).TileSum(4).Json());
    Deliver("startStep", Step(7).Exposed("5|5:L").Extra(14).TileSum(4).Json());
    Seconds(1.5);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    // The line reads 5-3 3-4: the left pip is 5, the right pip 4; 6|1 matches neither.
    TileView* tile = HandTile("6|1");
    ASSERT_NE(tile, nullptr);
    Click(tile->GetGameObject());
    EXPECT_TRUE(Ghosts().empty()) << "no end fits";
    // The server's answer to a draw: 1|5 joins the hand and the extra count falls from 14 to 13.
    // Its 5 fits the left end, so exactly one ghost is expected later.
    Deliver("rebuy", R"({"playerId":7,"tiles":[{"T":1,"B":5}],"exposed":[{"T":1,"B":5,"side":"L"}],"closed":0,"extra":13})");
    Seconds(2.0);
    TileView* drawn = HandTile("1|5");
    ASSERT_NE(drawn, nullptr);
    // Taken before the press, since this point is the base for the whole drag path. The ghost's
    // centre can only be read later, once the drag has laid it.
    glm::vec2 from = engine::SimulatedInput::CenterOf(drawn->GetGameObject());
    // The drag's start lays the ghosts; the drop on the ghost at L sends the move.
    engine::SimulatedInput::PointerDown(from);
    Frames(1);
    // Moving 30 units with the pointer held is enough to turn the press into a drag.
    engine::SimulatedInput::PointerMove(from + glm::vec2(0, 30));
    Frames(2);
    auto ghosts = Ghosts();
    ASSERT_EQ(ghosts.size(), 1u);
    glm::vec2 to = engine::SimulatedInput::CenterOf(ghosts[0]->GetGameObject());
    // Six equal steps, from 1/6 of the way to 6/6, so the last move ends exactly on the ghost.
    // Without the cast, integer division would give 0 for the first five steps.
    for (int i = 1; i <= 6; ++i) {
        engine::SimulatedInput::PointerMove(from + (to - from) * (static_cast<float>(i) / 6.0f));
        Frames(1);
    }
    engine::SimulatedInput::PointerUp(to);
    Frames(2);
    auto moves = SentJson(RequestCode::finishStep);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]["tile"]["T"], 5) << "T meets the left pip 5";
    EXPECT_EQ(moves[0]["tile"]["B"], 1);
    EXPECT_EQ(moves[0]["side"], "L");
    EXPECT_TRUE(Ghosts().empty()) << "the drag's end clears them";
}

TEST_F(PlayerActions, AGhostTouchedOutsideTheLocalTurnSendsNothing) {
    Dealt();
    Deliver("finishStep", Step(7).Tile("3|5").At(GameSide::C).TileSum(5).Json());
    Deliver("startStep", Step(8).Exposed("3|4:L").TileSum(5).Json());
    auto ghost = testsupport::TileOf("3|4:L");
    // The handler is called directly, so neither a ghost nor the pointer takes part and only the
    // turn decides. The refusal must also leave the table unblocked, or the player could not move
    // when the turn comes.
    Table()->OnTileClicked(ghost, GameSide::L);
    EXPECT_TRUE(Sent(RequestCode::finishStep).empty());
    EXPECT_FALSE(Table()->IsBlocked());
    EXPECT_EQ(Warnings(), std::vector<std::string>{"A place on the table was touched outside the local player's turn"});
}

// One situation for the boneyard button and whether the panel should open. With emptyTable set, no
// tile is laid and no further step starts, so localTurn and playable have no effect.
struct StackCase {
    const char* name;
    const char* gameType;
    bool localTurn;
    bool playable;
    bool blocked;
    bool emptyTable;
    bool opens;
};

class BoneyardButton : public PlayerActions, public testing::WithParamInterface<StackCase> {};

TEST_P(BoneyardButton, OpensOnTheLocalTurnOverATableUnlessTelephoneLetsThePlayerPlay) {
    const StackCase& c = GetParam();
    Dealt(c.gameType);
    if (!c.emptyTable) {
        Deliver("finishStep", Step(7).Tile("3|5").At(GameSide::C).TileSum(5).Json());
        Deliver("startStep", Step(c.localTurn ? 7 : 8).Exposed(c.playable ? "5|5:R 2|2:R" : "").Extra(14).TileSum(5).Json());
        // The local hand holds 2|2 (and not 5|5): exposing it gives the player a tile to play.
    }
    Frames(2);
    // The panel is hidden and given a second to close, so that its final state comes from the
    // button and not from the steps delivered above. The block is set last for the same reason.
    Table()->dominosStack->Hide();
    Seconds(1.0);
    Table()->SetIsBlocked(c.blocked);
    Table()->OnDominoStackButtonClicked();
    Frames(2);
    EXPECT_EQ(Table()->dominosStack->IsActive(), c.opens);
    EXPECT_TRUE(Errors().empty());
}

// The three refusals at the end each break one condition: the local turn, no waiting move, a tile
// on the table. The TELEPHONE pair differs only in playable, which blocks opening there but not in
// DOMINO101. The names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoneyardButton,
    testing::Values(StackCase{"Domino101WithAPlayableTile", "DOMINO101", true, true, false, false, true},
                    StackCase{"TelephoneWithAPlayableTile", "TELEPHONE", true, true, false, false, false},
                    StackCase{"TelephoneWithNothingToPlay", "TELEPHONE", true, false, false, false, true},
                    StackCase{"AnotherPlayersTurn", "DOMINO101", false, false, false, false, false},
                    StackCase{"WhileAMoveWaits", "DOMINO101", true, false, true, false, false},
                    StackCase{"AnEmptyTable", "DOMINO101", true, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerActions, TheHandOpenedStackDrawsWhatTheTableLeavesAndNothingBeyond) {
    // Hands of 7 and 8 after the first move hold 5; the line holds 1; 21 tiles are put aside:
    // one tile is left to draw.
    Dealt();
    Deliver("finishStep", Step(7).Tile("3|5").At(GameSide::C).TileSum(5).Json());
    Deliver("startStep", Step(7).Exposed("5|5:R").Closed(21).Extra(1).TileSum(5).Json());
    Table()->OnDominoStackButtonClicked();
    Frames(2);
    ASSERT_TRUE(Table()->dominosStack->IsActive());
    auto* button = Table()->dominosStack->dominos.front().Get();
    Table()->dominosStack->DominoClick(*button);
    EXPECT_EQ(Sent(RequestCode::rebuy), std::vector<std::string>{""});

    // The count is shared state and is changed without a new step: 5 in hands + 1 on the line + 22
    // aside = 28, the whole set.
    Prototype::ClosedAmount() = 22;  // nothing left: a pick asks for nothing
    Table()->dominosStack->Hide();
    Seconds(1.0);
    // Clears any lock left by the first pick; otherwise the second could be stopped by the lock
    // and not by the empty boneyard.
    Table()->dominosStack->SetIsLocked(false);
    Table()->OnDominoStackButtonClicked();
    Frames(2);
    Table()->dominosStack->DominoClick(*Table()->dominosStack->dominos.front().Get());
    EXPECT_EQ(Sent(RequestCode::rebuy).size(), 1u);
}

TEST_F(PlayerActions, TheStackClosesUnlessTheLocalTurnHasExposedTilesTheHandLacks) {
    Dealt();
    // Leaves player 7 with 6|1 and 2|2, the hand the last two checks depend on.
    Deliver("finishStep", Step(7).Tile("3|5").At(GameSide::C).TileSum(5).Json());
    Deliver("startStep", Step(8).Exposed("3|4:L").TileSum(5).Json());
    EXPECT_TRUE(Table()->CanCloseBoneyard()) << "another seat's turn";
    Deliver("startStep", Step(7).NoExposed().Extra(14).TileSum(5).Json());
    EXPECT_TRUE(Table()->CanCloseBoneyard()) << "nothing exposed";
    Deliver("startStep", Step(7).Exposed("5|5:R").Extra(14).TileSum(5).Json());
    EXPECT_FALSE(Table()->CanCloseBoneyard()) << "the hand lacks the exposed 5|5";
    Deliver("startStep", Step(7).Exposed("6|1:R").Extra(14).TileSum(5).Json());
    EXPECT_TRUE(Table()->CanCloseBoneyard()) << "the hand holds 6|1";
}

TEST_F(PlayerActions, TheManagersDialogsSendCopiesWithoutSecretsAndKeepTheManagerOnAKick) {
    auto game = Game({{7, "", 0}, {8, "", 1}, {9, "", -1}}, "DOMINO101", LOCAL);
    for (const auto& p : *game->players) {
        p->user->password = "secret";
        p->user->accessToken = "token";
    }
    Deliver("gamePrestart", Json(game));
    // A separate list whose entries point to the same players, so a change to a user through one
    // list shows in the other.
    Prototype::PrestartUsers() = std::make_shared<Tessary::Gameplay::PlayerList::element_type>(game->players->begin(),
                                                                                             game->players->end());
    for (const auto& p : *Prototype::PrestartUsers()) p->user->password = "secret";

    Table()->OnRemovePlayerButtonClicked();
    auto* dialog = Table()->removePlayerView.Get();
    ASSERT_TRUE(testsupport::Shown(Table()->removePlayerView));
    // Toggles follow the list without the manager: index 0 is 8, index 1 is 9.
    dialog->kickToggles[1]->SetIsOn(true);  // the second listed: 9 (the manager 7 is left out)
    dialog->OnConfirmButtonClicked();
    auto sent = SentJson(RequestCode::roomManagement);
    ASSERT_EQ(sent.size(), 1u);
    const auto& data = sent[0];
    EXPECT_EQ(data["roomManager"], LOCAL) << "a kick alone keeps the manager";
    ASSERT_EQ(data["users"].size(), 2u);
    EXPECT_EQ(data["kickedUsers"][0]["User"]["id"], 9);
    EXPECT_TRUE(data["users"][1].contains("$ref")) << "the kicked player is one copy, written once";
    // The raw text is searched, so a leaked value is found under any key. The search is
    // case-sensitive, so a field name such as accessToken does not match "token".
    std::string text = Sent(RequestCode::roomManagement)[0];
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(text.find("token"), std::string::npos);
    for (const auto& p : *Prototype::PrestartUsers()) EXPECT_EQ(p->user->password, "secret") << "the room's own records stay";

    // With 8 as manager the local player loses the right to assign one, so the button must not
    // open the dialog.
    Table()->SetRoomManagerId(8);
    Table()->OnManagerAssignButtonClicked();
    EXPECT_FALSE(testsupport::Shown(Table()->managerAssignView)) << "only the manager";
}

TEST_F(PlayerActions, AGiftGoesToTheSeatsPlayerWhenTheCoinsCoverItAndNeverToNobody) {
    StartRound({{7, "1|2"}, {8, "3|4"}});
    Table()->OnGiftClicked(3);
    EXPECT_EQ(Table()->GiftReceiverId(), 0);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"No player sits in seat 3 to take a gift"});
    // The result tells whether the coins cover the price, not whether a gift was sent: it is true
    // here although nothing goes out.
    EXPECT_TRUE(Table()->OnGiftButtonClcked(100, "rose"));
    EXPECT_TRUE(Sent(RequestCode::sendGift).empty()) << "no receiver 0 goes out";

    Table()->OnGiftClicked(1);
    EXPECT_EQ(Table()->GiftReceiverId(), 8);
    // The balance is 2500, so 2501 is one too many and 2500 is the highest price accepted.
    EXPECT_FALSE(Table()->OnGiftButtonClcked(2501, "rose")) << "short of coins";
    EXPECT_TRUE(Sent(RequestCode::sendGift).empty());
    EXPECT_TRUE(Table()->OnGiftButtonClcked(2500, "rose")) << "an equal balance sends";
    auto gifts = SentJson(RequestCode::sendGift);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0], nlohmann::json::parse(R"({"giftId":"rose","senderId":7,"receiverId":8,"price":2500})"));

    // The round ends and the seats go: the chosen player is no longer seated.
    Table()->Reset();
    Seconds(1.0);
    // The receiver is checked against the seats again on sending, so the earlier choice of 8 no
    // longer counts and the total stays at one.
    EXPECT_TRUE(Table()->OnGiftButtonClcked(100, "rose"));
    EXPECT_EQ(Sent(RequestCode::sendGift).size(), 1u);
}

TEST_F(PlayerActions, ChatAndVoiceGoOutAsChatMessagesOnlyWithSomethingToSay) {
    Table()->SetUserId(LOCAL);
    Table()->SendChatMessage("Tester", "hi all");
    auto chats = SentJson(RequestCode::chatMessage);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0]["messageText"], "hi all");
    EXPECT_EQ(chats[0]["userName"], "Tester");
    EXPECT_EQ(chats[0]["userId"], LOCAL);
    EXPECT_TRUE(chats[0]["messageVoice"].is_null());

    Table()->SendVoiceMessage();
    EXPECT_EQ(Sent(RequestCode::chatMessage).size(), 1u) << "nothing recorded";
    // Switched on by hand first, so the last check can show that none of the four voice calls
    // below turns it off.
    Table()->recordingIndicator->SetActive(true);
    Table()->CreateVoiceMessage();
    Table()->StopRecordingVoiceMessage();
    Table()->DeleteVoiceMessage();
    Table()->SendVoiceMessage();
    EXPECT_EQ(Sent(RequestCode::chatMessage).size(), 1u) << "deleted before sending";
    EXPECT_TRUE(Table()->recordingIndicator->ActiveSelf()) << "the indicator stays as it was";
}

TEST_F(PlayerActions, TheRoomButtonsSendTheirRequests) {
    Table()->SendTerminateRoom();
    Table()->SendLeaveRoom();
    Table()->SendCancelGame();
    EXPECT_EQ(Sent(RequestCode::terminateRoom), std::vector<std::string>{""});
    // The method names and request codes do not pair up by name: SendLeaveRoom sends removeRoom
    // and SendCancelGame sends accept, while leaveRoom comes from the quit button.
    EXPECT_EQ(Sent(RequestCode::removeRoom), std::vector<std::string>{""});
    EXPECT_EQ(Sent(RequestCode::accept), std::vector<std::string>{""});
    Table()->OnQuitButtonClicked();
    EXPECT_EQ(Sent(RequestCode::leaveRoom).size(), 1u);
    // The scene change takes effect over the following frames, so the name is read only after
    // them.
    Frames(5);
    EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu");
}

}  // namespace
