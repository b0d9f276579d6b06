// The game scene in a public room of the test server with one of its bots, over real TLS and the
// client's own transport: a cancel vote answered at the table, the server taking the player out,
// and a reconnection replay that never fits.
#include "tests/scenes/RoundEndFixture.h"

#include <nlohmann/json.hpp>

namespace {

using namespace std::chrono_literals;
using namespace roundend;
using Tessary::Server::RequestCode;

// Plays the client's game scene against a live server and checks both ends of each exchange: the
// screen through the active scene and its views, the wire through the server's counts of messages
// received and sent. The tests bring a round under way with PlayingAgainstABot, provoke an ending
// by an admin request, a server knob or plain play, and wait for its effect with Until, which
// keeps frames running meanwhile. The counts run over the whole test, so a check for new messages
// needs a reading taken beforehand.
TEST_F(RoundEndEndToEnd, ACancelVoteAnsweredYesEndsInTheMainMenuWithoutLeaving) {
    PlayingAgainstABot();
    const int bot = BotId();
    // BotId gives 0 when the room has no state or no bot, and the vote below needs a real user id.
    ASSERT_NE(bot, 0) << server.Games().RoomsState();
    Admin("/admin/rooms/" + roomId + "/vote", {{"userId", bot}});
    ASSERT_TRUE(Until([this] { return VoteShown(); }));
    Tap(Table()->warningPopupView->confirmButton->GetGameObject());
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; }));
    EXPECT_EQ(Received("accept"), 1);
    EXPECT_EQ(Received("leaveRoom"), 0);
    EXPECT_EQ(SentToClient("cancelGame"), 1);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
}

TEST_F(RoundEndEndToEnd, ACancelVoteAnsweredNoPlaysOn) {
    PlayingAgainstABot();
    Admin("/admin/rooms/" + roomId + "/vote", {{"userId", BotId()}});
    ASSERT_TRUE(Until([this] { return VoteShown(); }));
    Tap(Table()->warningPopupView->cancelButton->GetGameObject());
    ASSERT_TRUE(Until([this] { return Received("decline") == 1; }));
    // Runs past the second that the overlay is allowed, so the next check sees its settled state.
    Runner().RunReal(1100ms);
    EXPECT_FALSE(overlay->GetGameObject().ActiveSelf()) << "the overlay is gone within a second";
    ASSERT_TRUE(TilesLaid()) << "play goes on";
    EXPECT_EQ(Scenes().ActiveSceneName(), "Game");
    EXPECT_EQ(SentToClient("cancelGame"), 0);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
}

TEST_F(RoundEndEndToEnd, TakenOutOfTheRoomByTheServerTheTableGoesToTheMainMenuWithoutLeaving) {
    PlayingAgainstABot();
    Admin("/admin/left", {{"userId", LOCAL}});
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; }));
    EXPECT_EQ(SentToClient("leftRoom"), 1);
    EXPECT_EQ(Received("leaveRoom"), 0);
}

TEST_F(RoundEndEndToEnd, AReplayThatNeverFitsEndsInTheMainMenuAfterSevenRequests) {
    PlayingAgainstABot();
    // A replay can only misfit with two tiles laid.
    ASSERT_TRUE(TilesLaid(2));
    // Set only now, because the first two tiles need an undisturbed table. The 20 faults outnumber
    // the seven requests allowed, so the faults do not run out before the client gives up.
    server.UpdateKnobs([](testserver::Knobs& k) {
        k.game.progressFault = "misfit";
        k.game.progressFaults = 20;
    });
    // Joining and loading the scene may already have asked for a replay; only requests after this
    // reading belong to the reload below.
    const int before = Received("gameProgress");
    Scenes().LoadScene("Game");
    ASSERT_TRUE(Until([this] { return Received("leaveRoom") == 1; }, 30s))
        << Received("gameProgress") - before << " requests; errors: " << log.At(engine::LogLevel::Error).size()
        << " in " << Scenes().ActiveSceneName();
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; }));
    EXPECT_LE(Received("gameProgress") - before, 7);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "failed 7 times in a row"), 1);
}

TEST_F(RoundEndEndToEnd, AWholeTwoPlayerGameEndsInItsResultsAndTheRematchReachesTheNextGame) {
    // Set before the room is joined. The short bot delay replaces the fixture's 300 ms, and the
    // low target score keeps the whole game within the 150 s wait.
    server.UpdateKnobs([](testserver::Knobs& k) {
        k.game.botDelayMs = 50;
        k.game.targetScore = 8;
    });
    // Short turns: a turn the local player cannot take by pointer runs out soon.
    PlayingAgainstABot(5);
    int roundsShown = 0;
    bool roundOverWasShown = false;
    auto gameOverShown = [this] {
        auto* view = Table() ? Table()->gameOverView.Get() : nullptr;
        return view && view->ObjectToHide() && view->ObjectToHide()->ActiveInHierarchy();
    };
    ASSERT_TRUE(Until([&] {
        // A draw is tried only when no move was sent, so one poll does not both lay and draw.
        if (!MoveIfMyTurn()) DrawIfMyTurn();
        auto* view = Table() ? Table()->roundOverView.Get() : nullptr;
        const bool shown = view && view->ObjectToHide() && view->ObjectToHide()->ActiveInHierarchy();
        // Counts the change from hidden to shown: a panel that stays up for 40 polls adds one, not
        // 40.
        if (shown && !roundOverWasShown) ++roundsShown;
        roundOverWasShown = shown;
        return gameOverShown();
    }, 150s)) << server.Games().RoomsState();
    EXPECT_GE(SentToClient("roundOver"), 1);
    EXPECT_GE(roundsShown, SentToClient("roundOver") - 1) << "every round's statistics but the last shown";
    EXPECT_EQ(server.Count("refused"), 0) << "every move legal";
    EXPECT_EQ(server.Count("reload-burst"), 0);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());

    // The rows as the server's result has them.
    nlohmann::json result;
    // Each match overwrites the last, so the latest gameOver is kept. With none, the result stays
    // null and the contains check below fails cleanly instead of throwing.
    for (const auto& e : server.Record())
        if (e.kind == "out" && e.action == "gameOver") result = nlohmann::json::parse(e.data);
    ASSERT_TRUE(result.contains("gameData") && result["gameData"].contains("players")) << result.dump();
    auto* panel = Table()->gameOverView.Get();
    ASSERT_EQ(panel->views.size(), result["gameData"]["players"].size());
    for (std::size_t i = 0; i < panel->views.size(); ++i) {
        const nlohmann::json& player = result["gameData"]["players"][i];
        ASSERT_TRUE(player.contains("User") && player["User"].contains("userName")) << player.dump();
        EXPECT_EQ(panel->views[i]->userNameText->GetText(), player["User"]["userName"].get<std::string>());
        bool won = false;
        for (const auto& winner : result["winners"]) won = won || winner["User"]["id"] == player["User"]["id"];
        // The result's score goes on top of a winner's own: with 5 of their own and a result of 4
        // the row reads 9, while a loser's 5 stays 5.
        const int score = player["score"].get<int>() + (won ? result["score"].get<int>() : 0);
        const int bank = result["bank"].get<int>(), bet = result["bet"].get<int>();
        EXPECT_EQ(panel->views[i]->scoreText->GetText(), std::to_string(score));
        // With a bank of 200 and a bet of 100, a winner's row reads +100 and a loser's -100; a
        // bank of 0 gives a dash in both.
        EXPECT_EQ(panel->views[i]->betText->GetText(),
                  bank == 0 ? "-" : won ? "+" + std::to_string(bank - bet) : "-" + std::to_string(bet));
    }

    // The rematch: accept, the table again, and the next game's table standing in the new scene
    // (a game already under way comes as its replay).
    Prototype* old = Table();
    Tap(panel->rematchButton->GetGameObject());
    EXPECT_EQ(Received("accept"), 1);
    // The old table may still stand while the scene reloads, so only a different Prototype that
    // already has its TableView counts.
    EXPECT_TRUE(Until([&] { return Table() && Table() != old && Table()->TableView(); }, 45s));
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
}

}  // namespace
