// A whole four-player TELEPHONE team game against the test server's bots over TLS, the local
// player moving by pointer input: every round's tiles gone before the next is dealt, the lines
// of each round mirrored, and the round's statistics and the game's results as the server sent
// them, rendered to PNGs in English and in Russian.
#include "tests/e2e/TableRoundsFixture.h"

#include "application/localization/LocalizationManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/runtime/Screenshot.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Text.h"
#include "ui/table/GameOverRow.h"
#include "ui/table/GameOverView.h"
#include "ui/table/RoundOverView.h"

#include <filesystem>

namespace {

using Tessary::UI::RoundOverView;

class TeamGame : public testsupport::TableRoundsFixture {
protected:
    TeamGame() {
        server.UpdateKnobs([](testserver::Knobs& k) {
            k.game.seed = 2;
            k.game.botDelayMs = 60;
            k.game.passDelayMs = 100;
            k.game.targetScore = 150;
        });
    }

    // Joins the public four-seat TELEPHONE table for beginners (bet 100) from the menu; the
    // server's bots fill its other seats.
    void JoinPublicTelephoneTable() {
        const std::string mp = "Panels/MultiplayerSettings/Card/";
        TapMenu("MainMenu/MenuButtons/Multiplayer");
        TapMenu(mp + "RoomTypeButtons/PublicRoom");
        TapMenu(mp + "PublicOptions/GameTypeOptions/Option1");
        TapMenu(mp + "PublicOptions/PlayersOptions/Option2");
        TapMenu(mp + "PublicOptions/ChooseTable/CoinsTables/Table0/Play");
        ASSERT_TRUE(Until([&] { return InGame() && !server.Games().RoomOf(Local()).empty(); })) << server.RecordJson();
        roomId = server.Games().RoomOf(Local());
    }

    std::string Tr(const std::string& id) const {
        return Tessary::Localization::LocalizationManager::Registered()->GetTranslate(id).value_or(id);
    }

    void OnHandled(const Seen& m) override {
        TableRoundsFixture::OnHandled(m);
        if (m.action == "roundOver") {
            // The round's tile views as the round ends: all of them go before the next is dealt.
            finishedRound.clear();
            for (const char* tag : {RoundOverView::HAND_TILE_TAG, RoundOverView::TABLE_TILE_TAG})
                for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(tag)) {
                    auto* view = object->GetComponent<Tessary::UI::TileView>();
                    if (view && !view->GetIsTemplate() && !object->PendingDestroy() && !InResults(*object))
                        finishedRound.emplace_back(object);
                }
            ++tileSnapshots;
        }
        if (m.action == "gameStart") {
            ++roundsStarted;
            // The second round's statistics (the first to score at its end) wait for their pictures.
            if (roundsStarted == 2 && holdSecondRound) server.UpdateKnobs([](testserver::Knobs& k) { k.game.holdNextRound = true; });
            if (!finishedRound.empty()) checkTilesAt = engine::Time::Now() + RoundOverView::DominoTilesFlyAwayTime + 0.2;
        }
        if (m.action == "startStep" && checkTilesAt > 0 && engine::Time::Now() >= checkTilesAt) {
            for (const auto& tile : finishedRound)
                if (tile && !tile->PendingDestroy())
                    ADD_FAILURE() << "a tile view of round " << roundsStarted - 1 << " is still in the scene: "
                                  << tile->Name();
            finishedRound.clear();
            checkTilesAt = 0;
            ++tileChecks;
        }
    }
    static bool InResults(const engine::GameObject& object) {
        for (const engine::GameObject* o = &object; o; o = o->Parent())
            if (o->Name() == "RoundOverView") return true;
        return false;
    }

    // The last `action` the server sent, parsed.
    nlohmann::json LastSent(const std::string& action) const {
        auto sent = Of("out", action);
        return sent.empty() ? nlohmann::json() : nlohmann::json::parse(sent.back().data);
    }
    static std::vector<std::string> TilesOf(const nlohmann::json& player) {
        std::vector<std::string> out;
        if (player.contains("Hand") && player["Hand"].is_object() && player["Hand"]["tiles"].is_array())
            for (const auto& t : player["Hand"]["tiles"])
                out.push_back(std::to_string(t["T"].get<int>()) + "|" + std::to_string(t["B"].get<int>()));
        return Sorted(out);
    }
    static bool Won(const nlohmann::json& result, const nlohmann::json& player) {
        for (const auto& winner : result["winners"])
            if (winner["User"]["id"] == player["User"]["id"] || winner["team"] == player["team"]) return true;
        return false;
    }
    static std::string TextOf(const engine::Ptr<engine::Text>& text) { return text ? text->GetText() : "<none>"; }

    // The shown texts under `root` that overflow their boxes, as "name: text".
    static std::vector<std::string> TextsThatDoNotFit(engine::GameObject& root) {
        std::vector<std::string> out;
        for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(false)) {
            if (text->GetText().empty()) continue;
            glm::vec2 box = text->Transform().GetRect().Size();
            glm::vec2 used = text->Layout().size;
            if (used.x > box.x + 2.0f || used.y > box.y + 2.0f)
                out.push_back(text->GetGameObject().Name() + ": " + text->GetText());
        }
        return out;
    }
    // The screen at each window shape as "<name>-<language>-<w>x<h>.png" among the build's
    // screenshots, `root`'s texts fitting their boxes at each.
    void Shoot(const std::string& name, engine::GameObject& root) {
        const glm::ivec2 before{engine::Screen::Width(), engine::Screen::Height()};
        for (glm::ivec2 size : {glm::ivec2{1920, 1080}, glm::ivec2{1024, 768}}) {
            engine::Screen::SetSize(size.x, size.y);
            Frame();
            Frame();
            auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
            std::filesystem::create_directories(folder);
            const std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
            EXPECT_TRUE(engine::Screenshot::Capture(Engine())->SavePng(folder / (name + "-" + language + "-" + shape + ".png")));
            EXPECT_EQ(TextsThatDoNotFit(root), std::vector<std::string>{}) << shape;
        }
        engine::Screen::SetSize(before.x, before.y);
        Frame();
    }

    // The round's statistics against the server's `roundOver`: the title's round, and for each
    // seat its name, round score, total score and hand face up.
    void ExpectTheRoundAsTheServerSentIt(RoundOverView& panel) {
        const nlohmann::json result = LastSent("roundOver");
        ASSERT_TRUE(result.contains("gameData")) << result.dump();
        const auto& players = result["gameData"]["players"];
        ASSERT_EQ(players.size(), 4u);
        const std::string title = Tr("ID_ROUND") + " " + std::to_string(result["round"].get<int>()) + " " +
                                  engine::Unicode::ToLower(Tr("ID_STATISTICS"));
        EXPECT_EQ(TextOf(panel.roundOverText), title);
        ASSERT_GE(panel.userViews.size(), 4u);
        for (std::size_t i = 0; i < players.size(); ++i) {
            const auto& player = players[i];
            SCOPED_TRACE(player.dump());
            auto* seat = panel.userViews[i].Get();
            ASSERT_TRUE(seat && seat->userName);
            EXPECT_EQ(seat->userName->GetText(), player["User"]["userName"].get<std::string>());
            EXPECT_EQ(TextOf(panel.roundScores[i]), Won(result, player) ? std::to_string(result["score"].get<int>()) : "0");
            const int memory = player.value("memoryScore", 0);
            EXPECT_EQ(TextOf(panel.totalScores[i]), std::to_string(player["score"].get<int>()) + " " +
                                                        (memory > 0 ? "(" + std::to_string(memory) + ")" : ""));
            std::vector<std::string> shown;
            if (auto* hand = seat->HandView())
                for (const auto& tile : hand->tiles)
                    if (tile && tile->Tile() && tile->GetGameObject().ActiveInHierarchy()) shown.push_back(Text(*tile->Tile()));
            EXPECT_EQ(Sorted(shown), TilesOf(player));
        }
    }

    // The game's results against the server's `gameOver`: each row's name, score and prize.
    void ExpectTheGameAsTheServerSentIt(Tessary::UI::GameOverView& panel) {
        const nlohmann::json result = LastSent("gameOver");
        ASSERT_TRUE(result.contains("gameData")) << result.dump();
        const auto& players = result["gameData"]["players"];
        ASSERT_EQ(panel.views.size(), players.size());
        const int bank = result["bank"].get<int>(), bet = result["bet"].get<int>();
        const int winners = static_cast<int>(result["winners"].size());
        for (std::size_t i = 0; i < players.size(); ++i) {
            const auto& player = players[i];
            SCOPED_TRACE(player.dump());
            auto* row = panel.views[i].Get();
            ASSERT_TRUE(row);
            const bool won = Won(result, player);
            EXPECT_EQ(TextOf(row->userNameText), player["User"]["userName"].get<std::string>());
            EXPECT_EQ(TextOf(row->scoreText), std::to_string(player["score"].get<int>() + (won ? result["score"].get<int>() : 0)));
            EXPECT_EQ(TextOf(row->betText), bank == 0 ? "-"
                                            : won     ? "+" + std::to_string(bank / winners - bet)
                                                      : "-" + std::to_string(bet));
        }
    }

    static bool Shown(const Common::GUI::Viewer* view) {
        return view && view->ObjectToHide() && view->ObjectToHide()->ActiveInHierarchy();
    }

    // What the client handled, for a failure's message.
    std::string Story() {
        std::string out = "in " + Scenes().ActiveSceneName() + ", handled:";
        for (const auto& a : actions)
            if (a != "pong") out += " " + a;
        return out + "\n" + RoomState().dump();
    }

    std::string language = "en";
    bool holdSecondRound = true;  // the second round's statistics wait for their pictures
    std::vector<engine::Ptr<engine::GameObject>> finishedRound;
    double checkTilesAt = 0;
    int roundsStarted = 0, tileSnapshots = 0, tileChecks = 0;
};

class TeamGameInLanguages : public TeamGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(TeamGameInLanguages, AWholeGameOfRoundsEndsInResultsAsTheServerSentThem) {
    ASSERT_TRUE(reached) << server.RecordJson();
    language = GetParam();
    Tessary::Localization::LocalizationManager::Registered()->ChangeLanguage(language);
    const auto started = std::chrono::steady_clock::now();
    JoinPublicTelephoneTable();

    // The second round's statistics, held by the server.
    auto roundShown = [&] {
        auto* panel = Table() ? Table()->roundOverView.Get() : nullptr;
        return panel && Shown(panel) && !panel->Running();
    };
    ASSERT_TRUE(Play([&] { return (roundsStarted == 2 && roundShown()) || !Of("out", "gameOver").empty(); })) << Story();
    ASSERT_EQ(Of("out", "gameOver").size(), 0u) << "the game lasts more than one round";
    RoundOverView& round = *Table()->roundOverView;
    ExpectTheRoundAsTheServerSentIt(round);
    Shoot("team-round-over", round.GetGameObject());
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.holdNextRound = false; });

    // The rounds after it race their statistics (the next round comes before they show), up to
    // the game's results.
    auto gameShown = [&] {
        auto* panel = Table() ? Table()->gameOverView.Get() : nullptr;
        return panel && Shown(panel) && !panel->views.empty();
    };
    ASSERT_TRUE(Play(gameShown, {}, std::chrono::seconds(120))) << Story();
    Tessary::UI::GameOverView& game = *Table()->gameOverView;
    ExpectTheGameAsTheServerSentIt(game);
    Shoot("team-game-over", game.GetGameObject());

    EXPECT_GE(roundsOver, 3) << "several rounds";
    EXPECT_EQ(roundsStarted, roundsOver);
    EXPECT_EQ(tileChecks, roundsOver - 1) << "every next round checked for the last one's tiles";
    ExpectACleanRecord();
    for (const auto& e : Of("out", "roundOver")) {
        auto j = nlohmann::json::parse(e.data);
        std::cout << "[ round ] " << j["round"] << " score " << j["score"];
        for (const auto& p : j["gameData"]["players"]) std::cout << " " << p["score"];
        std::cout << "\n";
    }
    std::cout << "[ game ] " << roundsOver << " rounds in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Languages, TeamGameInLanguages, ::testing::Values("en", "ru"));

// Each next round asked at once after the last one's end: its statistics are settled before they
// fill, and still the next deal lies side by side in the hand (every tile can be touched) and the
// finished round's tiles go.
TEST_F(TeamGame, WithEachNextRoundAtOnceTheUnshownResultsLeaveAPlayableTableAndNoTiles) {
    ASSERT_TRUE(reached) << server.RecordJson();
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.roundOverPauseMs = 0; });
    holdSecondRound = false;
    JoinPublicTelephoneTable();
    ASSERT_TRUE(Play([&] { return std::count(actions.begin(), actions.end(), "gameOver") > 0; }, {}, std::chrono::seconds(120)))
        << Story();
    EXPECT_GE(roundsOver, 3) << "several rounds";
    EXPECT_EQ(tileChecks, roundsOver - 1) << "every next round checked for the last one's tiles";
    ExpectACleanRecord();
}

}  // namespace
