// The game table with four seats in a round of teams, as the players see it, in English and
// Russian at three window shapes: pictures for people to look at, and checks of what is on them.
#include "application/localization/LocalizationManager.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/runtime/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "scenes/SceneRegistry.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Player.h"
#include "server/data/Tile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TempFolder.h"
#include "ui/table/BubbleView.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/HandView.h"
#include "ui/table/ProgressBarView.h"
#include "ui/table/StockView.h"
#include "ui/table/TableTemplates.h"
#include "ui/table/TableView.h"
#include "ui/table/TileView.h"
#include "ui/table/UserView.h"
#include "ui/table/VoiceChatHandler.h"

#include <filesystem>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

namespace {

using Container::ContainerManager;
using ::Server::Data::Player;
using ::Server::Data::Tile;
using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::Prototype;
using Tessary::UI::UserView;

std::shared_ptr<Tile> MakeTile(int t, int b, bool mine) {
    auto tile = std::make_shared<Tile>(t, b);
    tile->isMine = mine;
    return tile;
}

std::shared_ptr<Player> MakePlayer(int id, const std::string& name, int team, int score, int memory,
                                   const std::vector<std::pair<int, int>>& tiles, bool mine) {
    auto player = std::make_shared<Player>();
    player->user = std::make_shared<::Server::Data::User>();
    player->user->id = id;
    player->user->userName = name;
    player->team = team;
    player->score = score;
    player->memoryScore = memory;
    player->totalScore = score + 40;
    player->hand = std::make_shared<::Server::Data::Hand>();
    player->hand->isGameProgress = true;
    player->hand->tiles = std::make_shared<std::vector<std::shared_ptr<Tile>>>();
    for (auto [t, b] : tiles) player->hand->tiles->push_back(MakeTile(t, b, mine));
    return player;
}

class GameSeatsScreenshot : public testsupport::EngineFixture, public ::testing::WithParamInterface<const char*> {
protected:
    GameSeatsScreenshot() {
        scenes::RegisterScenes(Scenes());
        manager = std::make_shared<Tessary::Application::ApplicationManager>();
        manager->IsMultiplayer = true;
        manager->PrivateRoom = true;
        ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        texts = std::make_shared<Tessary::Localization::LocalizationManager>();
        ContainerManager::Add<Tessary::Localization::LocalizationManager>(texts);
    }
    ~GameSeatsScreenshot() override {
        ContainerManager::Clear();
        engine::Screen::SetSize(1920, 1080);
    }

    template <typename T>
    static T* Find(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("GameCanvas");
        engine::GameObject* object = root ? root->FindChild(path) : nullptr;
        return object ? object->GetComponent<T>() : nullptr;
    }
    static UserView* SeatAt(const std::string& name) { return Find<UserView>("GameplayMainRect/" + name); }
    std::string Tr(const std::string& id) const { return texts->GetTranslate(id).value_or(id); }

    static bool Shows(const std::string& value) { return testsupport::ShowsText("GameCanvas", value); }
    // Shown texts that overflow their boxes, as "name: text".
    static std::vector<std::string> TextsThatDoNotFit() { return testsupport::TextsThatDoNotFit("GameCanvas"); }
    // The colour drawn in an object's box, `share` of its width from the left, halfway up.
    static engine::Color32 ColourAt(const engine::SurfaceRenderTarget& shot, const engine::GameObject& object,
                                    float share) {
        engine::Rect box = object.Transform().WorldBounds();
        glm::vec2 at{box.min.x + box.Size().x * share, box.Center().y};
        glm::vec2 pixel = engine::Screen::CanvasToPixel(at);
        return shot.PixelAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }

    // A round of four in two teams: the local player's turn with two tiles exposed, another seat
    // on extra time, a move's points and a voice message in the bubbles, tiles on the table, the
    // boneyard open with three tiles out of play, and the voice panel recording.
    void SetTheTable() {
        Scenes().LoadScene("Game");
        Runner().RunFrames(2);
        auto* controller = Prototype::prototype().Get();
        ASSERT_NE(controller, nullptr);
        bottom = SeatAt("UserView Bottom");
        left = SeatAt("UserView Left");
        top = SeatAt("UserView Top");
        right = SeatAt("UserView Right");
        ASSERT_TRUE(bottom && left && top && right);
        Prototype::GameType() = "DOMINO101";
        auto* table = engine::GameObject::Instantiate(Tessary::UI::TableTemplates::Table(), controller->tableRoot.Get());
        auto* tableView = table->GetComponent<Tessary::UI::TableView>();
        controller->SetTableView(engine::Ptr<Tessary::UI::TableView>(tableView));
        for (auto [t, b, side] : {std::tuple{6, 6, GameSide::C}, {6, 2, GameSide::R}, {4, 6, GameSide::L}})
            tableView->FitTile(MakeTile(t, b, true), side, false, 2, false, nullptr);
        Prototype::ExposedValues()->push_back(MakeTile(2, 5, true));
        Prototype::ExposedValues()->push_back(MakeTile(4, 1, true));

        bottom->Show(MakePlayer(1, "Alice", 0, 12, 3, {{2, 5}, {0, 3}, {4, 1}, {6, 5}, {3, 3}, {1, 2}, {0, 0}}, true));
        left->Show(MakePlayer(2, "Иван", 1, 8, 0, {{0, 1}, {0, 2}, {0, 4}, {1, 1}, {1, 3}, {2, 3}}, false));
        top->Show(MakePlayer(3, "Alexandrovich", 0, 0, 0, {{0, 5}, {0, 6}, {1, 4}, {1, 5}, {2, 2}}, false));
        right->Show(MakePlayer(4, "Светлана", 1, 0, 0, {{1, 6}, {2, 4}, {2, 6}, {3, 4}, {3, 5}, {4, 4}}, false));
        top->ShowMessageBubble("+3", 60.0f);
        std::vector<float> samples(8000, 0.2f);
        left->ShowMessageBubble(std::nullopt, 60.0f, Common::Chat::VoiceMessage::ToByteArray(samples));
        controller->stockView->Show(11);
        controller->stockView->SetActivity(true);
        controller->dominosStack->Show(std::make_shared<Tessary::UI::DominosStackViewData>(8, 3, [] {}));
        Find<Tessary::UI::VoiceChatHandler>("GameplayMainRect/VoiceChat")->OnVoiceButtonPointerDown();
        Runner().RunSeconds(2.0);
        // The turns start last, so that the bars show where they start.
        bottom->OnUserStartStep(30, 12);
        right->OnAdditionalTimer(30, 20);
        Runner().Step();
    }

    testsupport::TempDataFolder data;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    std::shared_ptr<testsupport::RecordingServer> server = std::make_shared<testsupport::RecordingServer>();
    std::shared_ptr<Tessary::Localization::LocalizationManager> texts;
    UserView* bottom = nullptr;
    UserView* left = nullptr;
    UserView* top = nullptr;
    UserView* right = nullptr;
};

TEST_P(GameSeatsScreenshot, FourSeatsAroundTheTable) {
    texts->ChangeLanguage(GetParam());
    engine::Random::Seed(3);
    SetTheTable();
    for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
        std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
        SCOPED_TRACE(shape);
        engine::Screen::SetSize(size.x, size.y);
        auto shot = engine::Screenshot::Capture(Engine());
        auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
        EXPECT_TRUE(shot->SavePng(folder / ("game-seats-" + std::string(GetParam()) + "-" + shape + ".png")));

        // The names, one cut; the scores with the memory score; both team labels.
        for (const char* name : {"Alice", "Иван", "Alexandrov...", "Светлана"}) EXPECT_TRUE(Shows(name)) << name;
        EXPECT_TRUE(Shows("12 (3)"));
        std::string teamA = Tr("ID_TEAM_SCORE"), teamB = teamA;
        teamA = teamA.replace(teamA.find("$0$"), 3, "Alice");
        teamA = teamA.replace(teamA.find("$1$"), 3, "Alexandrovich");
        teamA = teamA.substr(0, teamA.rfind(':') + 1) + " 12 (3)";
        teamB = teamB.replace(teamB.find("$0$"), 3, "Иван");
        teamB = teamB.replace(teamB.find("$1$"), 3, "Светлана");
        teamB = teamB.substr(0, teamB.rfind(':') + 1) + " 8 ";
        EXPECT_TRUE(Shows(teamA)) << teamA;
        EXPECT_TRUE(Shows(teamB)) << teamB;
        // Each seat of a team shows the team's score, whichever of the two holds it.
        for (UserView* seat : {bottom, top}) EXPECT_EQ(seat->userScore->GetText(), "12 (3)");
        for (UserView* seat : {left, right}) EXPECT_EQ(seat->userScore->GetText(), "8 ");
        // The bubbles: the move's points, and a voice message with its play button.
        EXPECT_EQ(top->bubleView->_text->GetText(), "+3");
        EXPECT_FLOAT_EQ(top->bubleView->ObjectToHide()->Transform().localScale.x, 1.0f);
        EXPECT_TRUE(left->bubleView->_playButton->GetGameObject().ActiveInHierarchy());
        // The panels, in the language: the boneyard with "+3" out of play, the voice recording.
        for (const char* id : {"ID_BONEYARD", "ID_VOICE_RECORDING"}) EXPECT_TRUE(Shows(Tr(id))) << id;
        EXPECT_TRUE(Shows("+3"));
        EXPECT_TRUE(Shows("11"));
        EXPECT_EQ(TextsThatDoNotFit(), std::vector<std::string>{});

        // The timer bars as drawn: green at 12 of 30 s, red on extra time.
        engine::Color32 green = ColourAt(*shot, bottom->stepProgressView->progressBarViewImage->GetGameObject(), 0.1f);
        EXPECT_GT(green.g, 200);
        EXPECT_LT(green.r, 60);
        EXPECT_NEAR(bottom->stepProgressView->progressBarViewImage->fillAmount, 12.0f / 30.0f, 0.01f);
        EXPECT_NEAR(right->stepProgressView->progressBarViewImage->fillAmount, 20.0f / 90.0f, 0.01f);
        engine::Color32 red = ColourAt(*shot, right->stepProgressView->progressBarViewImage->GetGameObject(), 0.1f);
        EXPECT_GT(red.r, 200);
        EXPECT_LT(red.g, 60);
        // The local hand greyed by exposure: the two exposed tiles bright, the others dimmed.
        auto* hand = bottom->HandView();
        for (const auto& view : hand->tiles) {
            bool exposed = view->Tile()->ToString() == "2|5" || view->Tile()->ToString() == "4|1";
            EXPECT_FLOAT_EQ(view->GetTileImage()->color.r, exposed ? 1.0f : 0.5f) << view->Tile()->ToString();
        }
        // Every seat's plate on the screen and clear of the others.
        std::vector<engine::Rect> plates;
        for (UserView* seat : {bottom, left, top, right})
            plates.push_back(seat->ObjectToHide()->FindChild("Plate")->Transform().WorldBounds());
        glm::vec2 screen = engine::Screen::CanvasSize();
        for (std::size_t i = 0; i < plates.size(); ++i) {
            EXPECT_TRUE(plates[i].min.x >= 0 && plates[i].min.y >= 0 && plates[i].max.x <= screen.x &&
                        plates[i].max.y <= screen.y);
            for (std::size_t j = i + 1; j < plates.size(); ++j)
                EXPECT_FALSE(plates[i].min.x < plates[j].max.x && plates[j].min.x < plates[i].max.x &&
                             plates[i].min.y < plates[j].max.y && plates[j].min.y < plates[i].max.y);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GameSeatsScreenshot, ::testing::Values("en", "ru"));

}  // namespace
