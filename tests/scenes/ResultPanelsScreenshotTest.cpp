// The round's statistics and the game's results as the players see them, in English, Russian and
// Ukrainian at three window shapes: pictures for people to look at, and checks of what is on them.
#include "engine/core/Random.h"
#include "engine/text/Unicode.h"
#include "server/data/Hand.h"
#include "server/data/RoundOverData.h"
#include "server/data/StartGameData.h"
#include "server/data/Tile.h"
#include "tests/scenes/SocialTableFixture.h"
#include "ui/table/GameOverView.h"
#include "ui/table/HandView.h"
#include "ui/table/RoundOverView.h"

namespace {

using ::Server::Data::Player;
using ::Server::Data::Tile;
using Tessary::Server::RoundOverData;

// Builds a player with its own user, hand and tile list. The list is created even when no tiles
// are given, so an empty hand is an empty list and not a null pointer.
std::shared_ptr<Player> MakePlayer(int id, const std::string& name, int team, int score, int memory,
                                   const std::vector<std::pair<int, int>>& tiles) {
    auto player = std::make_shared<Player>();
    player->user = std::make_shared<::Server::Data::User>();
    player->user->id = id;
    player->user->userName = name;
    player->team = team;
    player->score = score;
    player->memoryScore = memory;
    player->hand = std::make_shared<::Server::Data::Hand>();
    player->hand->ownerId = id;
    player->hand->tiles = std::make_shared<std::vector<std::shared_ptr<Tile>>>();
    for (auto [t, b] : tiles) player->hand->tiles->push_back(std::make_shared<Tile>(t, b));
    return player;
}

// The parameter is the language code. It picks the texts the panels use and becomes part of each
// picture's file name, so runs for different languages do not overwrite one another.
class ResultPanelsScreenshot : public testsupport::SocialTableFixture,
                               public ::testing::WithParamInterface<const char*> {
protected:
    // The screen stays at this size after the call, so the checks that follow a shot apply to the
    // same window shape as the picture. The two frames let the layout follow the new size before
    // the capture.
    void Shoot(const std::string& name, glm::ivec2 size) {
        engine::Screen::SetSize(size.x, size.y);
        Runner().RunFrames(2);
        auto shot = engine::Screenshot::Capture(Engine());
        auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(shot->SavePng(folder / (name + "-" + GetParam() + "-" + std::to_string(size.x) + "x" +
                                            std::to_string(size.y) + ".png")));
    }
    // Whether the object's box lies on the screen.
    static bool OnScreen(const engine::GameObject& object) {
        // Both sides of the comparison are in canvas units, with one unit of slack for rounding:
        // on a canvas 1920 wide a right edge at 1921 passes and one at 1922 fails.
        engine::Rect box = object.Transform().WorldBounds();
        glm::vec2 screen = engine::Screen::CanvasSize();
        return box.min.x >= -1 && box.min.y >= -1 && box.max.x <= screen.x + 1 && box.max.y <= screen.y + 1;
    }
};

// Aspect ratios of 16:9, 4:3 and 20:9.
const glm::ivec2 SHAPES[] = {{1920, 1080}, {1024, 768}, {2400, 1080}};

TEST_P(ResultPanelsScreenshot, ARoundOverOfFourAndTheGameOver) {
    texts->ChangeLanguage(GetParam());
    // A fixed seed makes draws from the engine's generator repeat from run to run, so pictures can
    // be compared.
    engine::Random::Seed(5);
    OpenTable();
    auto data = std::make_shared<RoundOverData>();
    data->gameData = std::make_shared<::Server::Data::StartGameData>();
    data->gameData->players = Common::Serialization::MakeArray<std::shared_ptr<Player>>();
    // Players 7 and 22 are team 0 with 64 points, 21 and 23 are team 1 with 30. Only 21 has a
    // memory score.
    data->gameData->players->push_back(MakePlayer(7, "Tester", 0, 64, 0, {{0, 3}, {6, 5}}));
    data->gameData->players->push_back(MakePlayer(21, "Иван", 1, 30, 7, {{0, 1}, {1, 3}, {2, 3}}));
    data->gameData->players->push_back(MakePlayer(22, "Alexandrovich", 0, 64, 0, {}));
    data->gameData->players->push_back(MakePlayer(23, "Светлана", 1, 30, 0, {{1, 6}, {2, 4}, {2, 6}, {3, 4}, {4, 4}}));
    data->winners = Common::Serialization::MakeArray<std::shared_ptr<Player>>();
    // The winner is a second object with the id of a seated player, so it can be matched by id but
    // not by pointer.
    data->winners->push_back(MakePlayer(22, "Alexandrovich", 0, 64, 0, {}));
    data->round = 4;
    data->score = 37;
    data->bank = 400;
    data->bet = 100;
    data->remainTime = 15;
    // With the animation on, the statistics would appear only about two seconds later, long after
    // the three frames run below.
    data->playAnimation = false;
    Table()->roundOverView->Show(data);
    Runner().RunFrames(3);

    const std::string title = Tr("ID_ROUND") + " 4 " + engine::Unicode::ToLower(Tr("ID_STATISTICS"));
    for (glm::ivec2 size : SHAPES) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Shoot("round-over", size);
        EXPECT_TRUE(ShowsText(title)) << title;
        // A long name is cut as on its seat.
        for (const char* name : {"Tester", "Иван", "Alexandrov...", "Светлана"}) EXPECT_TRUE(ShowsText(name)) << name;
        // A total without memory points ends in a space, "64 ", while 7 memory points give "30
        // (7)".
        for (const char* score : {"37", "64 ", "30 (7)", "30 "}) EXPECT_TRUE(ShowsText(score)) << score;
        for (const char* head : {"ID_RESULTS_PLAYER", "ID_RESULTS_ROUND", "ID_RESULTS_TOTAL", "ID_RESULTS_HAND"})
            EXPECT_TRUE(ShowsText(Tr(head))) << head;
        // Every hand face up: 2 + 3 + 0 + 5 tiles.
        std::size_t tiles = 0;
        for (const auto& seat : Table()->roundOverView->userViews)
            if (auto* hand = seat->HandView()) tiles += hand->tiles.size();
        EXPECT_EQ(tiles, 10u);
        // The panel's first child is measured, at the size the last shot set.
        EXPECT_TRUE(OnScreen(*At("Panels/RoundOverView/Panel")->Child(0)));
        EXPECT_EQ(TextsThatDoNotFit(), std::vector<std::string>{});
    }

    Table()->roundOverView->Hide();
    // The game-over panel adds these points to the winning team's totals: 64 + 37 = 101.
    data->score = 37;
    Table()->gameOverView->Show(std::make_shared<Tessary::UI::GameOverView::GameOverViewData>(data, true, false));
    Runner().RunFrames(3);
    for (glm::ivec2 size : SHAPES) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Shoot("game-over", size);
        EXPECT_TRUE(ShowsText(Tr("ID_YOU_WON")));
        for (const char* name : {"Tester", "Иван", "Alexandrovich", "Светлана"}) EXPECT_TRUE(ShowsText(name)) << name;
        // The bank of 400 is split between the two winners, 200 each, less the bet of 100, which
        // gives +100; the losers show -100. The 15 is the countdown, still at its start because
        // only a few frames have run.
        for (const char* text : {"101", "30", "+100", "-100", "15"}) EXPECT_TRUE(ShowsText(text)) << text;
        for (const char* id : {"ID_RESULTS_PLAYER", "ID_RESULTS_SCORE", "ID_RESULTS_PRIZE", "ID_GAMEOVER_MAIN_MENU",
                               "ID_GAMEOVER_REMATCH"})
            EXPECT_TRUE(ShowsText(Tr(id))) << id;
        EXPECT_TRUE(OnScreen(*At("Panels/GameOverView")->Child(0)));
        EXPECT_EQ(TextsThatDoNotFit(), std::vector<std::string>{});
    }
}

// Three languages, three shapes and two panels make 18 pictures.
INSTANTIATE_TEST_SUITE_P(Languages, ResultPanelsScreenshot, ::testing::Values("en", "ru", "uk"));

}  // namespace
