// Whole games on the test server over real TLS: wire bots, each with its own model of the game
// client's checks, play both game types at two, three and four seats against the server's bots;
// the record is replayed through the same checks, and moves, balances and spacing are verified.
#include "tests/server/GameWireFixture.h"
#include "tests/support/WireBot.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::WireBot;

struct GameCase {
    const char* gameType;
    int players;
    int wireBots;
};

std::string Name(const testing::TestParamInfo<GameCase>& info) {
    return std::string(info.param.gameType) + "_" + std::to_string(info.param.players) + "p_" +
           std::to_string(info.param.wireBots) + "wire";
}

constexpr int BET = 100;
constexpr int ROUND_PAUSE_MS = 300;
constexpr int GAME_PAUSE_MS = 400;

class WholeGameTest : public testsupport::GameWireFixture, public testing::WithParamInterface<GameCase> {
protected:
    WholeGameTest() {
        Knobs([](auto& k) {
            k.botDelayMs = 0;
            k.passDelayMs = 0;
            k.botFillSeconds = 1;
            k.confirmSeconds = 5;
            k.roundOverPauseMs = ROUND_PAUSE_MS;
            k.gameOverPauseMs = GAME_PAUSE_MS;
            k.noTablePauseMs = 100;
            k.targetScore = 25;
            k.seed = 20240303;
        });
    }

    // The envelopes the server sent to `client` (from the record), in order.
    std::vector<std::pair<std::string, std::string>> SentTo(std::uint64_t client) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : server.Record())
            if (e.kind == "out" && e.client == client) out.emplace_back(e.action, e.data);
        return out;
    }
};

TEST_P(WholeGameTest, WireBotsPlayAWholeGameThatEveryCheckAccepts) {
    const GameCase& c = GetParam();
    std::vector<std::unique_ptr<WireBot>> bots;
    std::vector<WireBot*> all;
    for (int i = 0; i < c.wireBots; ++i) {
        int id = 500 + i;
        auto& client = Connect(id, 1000);
        bots.push_back(std::make_unique<WireBot>(client, id));
        all.push_back(bots.back().get());
        // Every other wire bot also opens the boneyard while holding a playable tile (101 allows it).
        bots.back()->Settings().drawWhenPlayable = i % 2 == 1;
        client.Send("joinRoom", testsupport::JoinJson(false, true, true, c.gameType, c.players, BET));
    }
    ASSERT_TRUE(WireBot::PlayUntil(all, [&] {
        return std::all_of(all.begin(), all.end(), [](WireBot* b) { return b->Model().games >= 1; });
    }, 90s)) << "the game did not end: " << server.Games().RoomsState();
    ASSERT_EQ(server.Games().RoomOf(500), server.Games().RoomOf(500 + c.wireBots - 1));

    for (WireBot* bot : all) {
        SCOPED_TRACE("wire bot " + std::to_string(bot->UserId()));
        EXPECT_TRUE(bot->Model().failures.empty()) << bot->Model().failures.front();
        EXPECT_GE(bot->Model().rounds, 1);
        EXPECT_GT(bot->Model().moves, 0);
    }
    EXPECT_EQ(CountRecord("refused"), 0);
    for (const auto& e : server.Record())
        if (e.kind == "refused") ADD_FAILURE() << "refused " << e.action << ": " << e.note;
    EXPECT_EQ(CountRecord("reload-burst"), 0);
    EXPECT_EQ(CountRecord("bad-envelope"), 0);

    for (WireBot* bot : all) {
        SCOPED_TRACE("wire bot " + std::to_string(bot->UserId()));
        auto received = bot->Client().Received();
        // Replayed from the record, the same checks find the same game.
        std::uint64_t clientId = 0;
        for (const auto& info : server.Clients())
            if (info.userId == bot->UserId()) clientId = info.id;
        ASSERT_NE(clientId, 0u);
        auto replayed = testsupport::ReplayModel(SentTo(clientId));
        EXPECT_TRUE(replayed.failures.empty());
        EXPECT_EQ(replayed.moves, bot->Model().moves);

        // Nothing of the room between `userJoinedRoom` and the answer to its `gameProgress`.
        auto joined = std::find_if(received.begin(), received.end(), [](const auto& e) { return e.action == "userJoinedRoom"; });
        ASSERT_NE(joined, received.end());
        for (auto it = std::next(joined); it != received.end(); ++it) {
            if (it->action == "balanceRequest") continue;
            EXPECT_TRUE(it->action == "gamePrestart" || it->action == "gameStart" || it->action == "gameProgress")
                << it->action;
            break;
        }

        // Spacing, from the record (the server's side of the wire): the next round's or game's
        // first message goes out at least the results' pause after them.
        std::vector<testserver::RecordEntry> out;
        for (const auto& e : server.Record())
            if (e.kind == "out" && e.client == clientId) out.push_back(e);
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i].action != "roundOver" && out[i].action != "gameOver") continue;
            int pause = out[i].action == "roundOver" ? ROUND_PAUSE_MS : GAME_PAUSE_MS;
            for (std::size_t k = i + 1; k < out.size(); ++k) {
                const auto& next = out[k].action;
                if (next == "gameOver") break;
                if (next == "gameStart" || next == "gamePrestart" || next == "confirmRoundStart" ||
                    next == "teamRoundConfirmation" || next == "confirmGameStart") {
                    EXPECT_GE(out[k].ms - out[i].ms, pause) << out[i].action << " then " << next;
                    break;
                }
            }
        }

        // The balance: the bet went into the bank; a winner takes it (half each at four).
        auto over = std::find_if(received.rbegin(), received.rend(), [](const auto& e) { return e.action == "gameOver"; });
        ASSERT_NE(over, received.rend());
        json result = json::parse(over->data);
        bool won = false;
        for (const auto& w : result["winners"])
            if (w["User"]["id"] == bot->UserId()) won = true;
        int bank = BET * c.players;
        int share = won ? (c.players == 4 ? bank / 2 : bank) : 0;
        EXPECT_EQ(server.Accounts().Coins(bot->UserId()), 1000 - BET + share);
        auto balance = std::find_if(received.rbegin(), received.rend(), [](const auto& e) { return e.action == "balanceRequest"; });
        ASSERT_NE(balance, received.rend());
        EXPECT_EQ(json::parse(balance->data)["coins"], 1000 - BET + share);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, WholeGameTest,
                         testing::Values(GameCase{"DOMINO101", 2, 1}, GameCase{"DOMINO101", 3, 1},
                                         GameCase{"DOMINO101", 4, 1}, GameCase{"DOMINO101", 4, 2},
                                         GameCase{"TELEPHONE", 2, 1}, GameCase{"TELEPHONE", 3, 1},
                                         GameCase{"TELEPHONE", 4, 1}, GameCase{"TELEPHONE", 4, 2}),
                         Name);

}  // namespace
