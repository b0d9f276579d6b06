// The round's statistics and the game's results in the game scene, as a player meets them: the
// scores and prizes the panels show for the server's result, the game-over buttons by room and
// role and what each press sends, the rematch countdown, and the cancel vote's summaries.
#include "application/scenes/SceneLoadingView.h"
#include "gameplay/handlers/CancelGameHandler.h"
#include "scenes/StartUpScene.h"
#include "server/data/Hand.h"
#include "server/data/RoundOverData.h"
#include "server/data/StartGameData.h"
#include "server/data/Tile.h"
#include "tests/scenes/SocialTableFixture.h"
#include "engine/text/Unicode.h"
#include "ui/table/GameOverRow.h"
#include "ui/table/SeatTemplates.h"
#include "ui/table/TileView.h"
#include "ui/table/GameOverView.h"
#include "ui/table/NavigateButtonsView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/popups/CancelPopupView.h"
#include "ui/table/popups/WarningPopupView.h"

namespace {

using ::Server::Data::Player;
using Tessary::Gameplay::CancelStatus;
using Tessary::Gameplay::Handlers::CancelGameHandler;
using Tessary::Server::RequestCode;
using Tessary::Server::RoundOverData;
using Tessary::UI::GameOverView;
using Tessary::UI::RoundOverView;

// A compact player for the case tables. The last two fields have defaults, so most rows give only
// id, team and score.
struct PlayerSpec {
    int id;
    int team;
    int score;
    int memory = 0;
    // Tiles written as two digits with one character between them and one character after each
    // tile, such as "0-3 6-5".
    std::string hand = "";
};

// The name is derived from the id, so the checks can rebuild the expected text from the spec
// alone.
std::shared_ptr<Player> MakePlayer(const PlayerSpec& spec) {
    auto player = std::make_shared<Player>();
    player->user = std::make_shared<::Server::Data::User>();
    player->user->id = spec.id;
    player->user->userName = "Player" + std::to_string(spec.id);
    player->team = spec.team;
    player->score = spec.score;
    player->memoryScore = spec.memory;
    player->hand = std::make_shared<::Server::Data::Hand>();
    player->hand->ownerId = spec.id;
    player->hand->tiles = std::make_shared<std::vector<std::shared_ptr<::Server::Data::Tile>>>();
    // Each tile takes four characters, the last one three. "0-3 6-5" has 7: i = 0 reads 0 and 3, i
    // = 4 reads 6 and 5, and i = 8 ends the loop. Adding to i, instead of subtracting from the
    // unsigned size, keeps a text shorter than three characters from wrapping round; it gives no
    // tiles.
    for (std::size_t i = 0; i + 2 < spec.hand.size(); i += 4)
        player->hand->tiles->push_back(std::make_shared<::Server::Data::Tile>(spec.hand[i] - '0', spec.hand[i + 2] - '0'));
    return player;
}

// A result of the server: its players, the winners among them by id, and the round's figures.
std::shared_ptr<RoundOverData> Result(const std::vector<PlayerSpec>& players, const std::vector<int>& winners,
                                      int score, int bank = 400, int bet = 100, int roomManager = 7) {
    auto data = std::make_shared<RoundOverData>();
    data->gameData = std::make_shared<::Server::Data::StartGameData>();
    data->gameData->players = Common::Serialization::MakeArray<std::shared_ptr<Player>>();
    // The default, 7, is the id of the player at this client, so unless a test says otherwise that
    // player manages the room.
    data->gameData->roomManager = roomManager;
    data->winners = Common::Serialization::MakeArray<std::shared_ptr<Player>>();
    for (const PlayerSpec& spec : players) {
        auto player = MakePlayer(spec);
        data->gameData->players->push_back(player);
        // A winner is a fresh object equal to the seated player, not the same pointer, so the
        // panels have to compare ids. An id that no player has adds no winner.
        for (int id : winners)
            if (id == spec.id) data->winners->push_back(MakePlayer(spec));
    }
    data->score = score;
    data->bank = bank;
    data->bet = bet;
    // The round and the remaining time are the same for each result; the tests expect them as the
    // 3 in the title and the 10 on the timer.
    data->round = 3;
    data->remainTime = 10;
    // Show then fills the round panel at once. The animation test sets this back to true before
    // its show.
    data->playAnimation = false;
    return data;
}

// Adds what the result panels need around the table: a main menu scene to return to, a record of
// loaded scenes and the loading overlay.
class TableResults : public testsupport::SocialTableFixture {
protected:
    TableResults() {
        // An empty scene is enough, since the tests only check that it becomes the active one.
        Scenes().Register("MainMenu", [](engine::Scene&) {});
        // Scene loads are collected in order. Tests that check them clear the list first, so that
        // loads from opening the table do not count.
        Scenes().SceneLoaded.Add([this](const std::string& name) { loads.push_back(name); });
        engine::GameObject* holder = engine::GameObject::Instantiate(scenes::SceneLoadingHolderPrefab());
        // The overlay is kept as a raw pointer for the whole test while scenes are loaded again
        // and again, so its holder has to survive scene changes.
        engine::GameObject::DontDestroyOnLoad(holder);
        overlay = holder->GetComponentInChildren<Tessary::Application::SceneLoadingView>(true);
        // The container gets a pointer it does not own; the overlay's lifetime stays with its
        // scene object.
        Container::ContainerManager::Add<Tessary::Application::SceneLoadingView>(
            Container::ContainerManager::NonOwning(overlay));
    }
    // The table as its scene leaves it once loaded: the loading overlay gone.
    void Open(bool privateRoom = false) {
        OpenTable(privateRoom);
        // The overlay is hidden by hand and given two frames to go. A failed assertion here ends
        // only this helper, and the calling test goes on.
        overlay->Hide();
        Runner().RunFrames(2);
        ASSERT_FALSE(OverlayShown());
    }
    // Looks at the object the view hides, not at the view's own object, and counts it as hidden
    // when a parent is inactive. A null view, or one with no such object, is not shown.
    template <typename V>
    static bool ViewShown(const engine::Ptr<V>& view) {
        auto* v = view.Get();
        return v && v->ObjectToHide() && v->ObjectToHide()->ActiveInHierarchy();
    }
    bool OverlayShown() const { return overlay->GetGameObject().ActiveSelf(); }
    RoundOverView* RoundOver() const { return Table()->roundOverView.Get(); }
    GameOverView* GameOver() const { return Table()->gameOverView.Get(); }
    // The marker keeps a missing text apart from one that is there but blank.
    static std::string TextOf(const engine::Ptr<engine::Text>& text) { return text.Get() ? text->GetText() : "<none>"; }
    // Usable asks for more than Visible below: a button that is drawn but greyed out is visible
    // and not usable. The button tests compare both to tell a disabled button from a hidden one.
    static bool Usable(const engine::Ptr<engine::Button>& button) {
        return button.Get() && button->GetGameObject().ActiveInHierarchy() && button->interactable;
    }
    static bool Visible(const engine::Ptr<engine::Button>& button) {
        return button.Get() && button->GetGameObject().ActiveInHierarchy();
    }
    // The header follows youWon and spectator, not the winners in the data, so a test that checks
    // the header has to pass flags that fit its result.
    void ShowGameOver(std::shared_ptr<RoundOverData> data, bool youWon = false, bool spectator = false) {
        GameOver()->Show(std::make_shared<GameOverView::GameOverViewData>(data, youWon, spectator));
        Runner().RunFrames(2);
    }
    // The handler is looked up by the server action it answers. The cast gives null if something
    // else is registered there, so check the result before using it.
    CancelGameHandler* Vote() const {
        return dynamic_cast<CancelGameHandler*>(Table()->ServerEventsHandler().Find("confirmCancelGame"));
    }
    std::string PopupTitle() const { return Table()->warningPopupView->titleText->GetText(); }
    std::string PopupBody() const { return Table()->warningPopupView->bodyText->GetText(); }
    bool PopupShown() const { return ViewShown(Table()->warningPopupView); }
    // The countdown is a view of its own beside the warning popup, so either can be up without the
    // other.
    bool CountdownShown() const { return ViewShown(Table()->cancelPopupView); }
    std::string Countdown() const { return Table()->cancelPopupView->_timerText->GetText(); }

    std::vector<std::string> loads;
    Tessary::Application::SceneLoadingView* overlay = nullptr;
};

TEST_F(TableResults, TheRoundsStatisticsShowEachSeatsRoundAndTotalScore) {
    struct Case {
        const char* name;
        std::vector<PlayerSpec> players;
        std::vector<int> winners;
        std::vector<std::string> roundScores;
        std::vector<std::string> totalScores;
        bool boneyard;
    };
    // The round's 25 points go to the winner and to the winner's team mates, and everyone else
    // gets 0. In the third case 22 wins for team 0, so 7 shows 25 as well. The boneyard appears
    // for two and three players and is hidden for four.
    const Case cases[] = {
        {"two players, the winner by id", {{7, 0, 45}, {21, 1, 30, 7}}, {7}, {"25", "0"}, {"45 ", "30 (7)"}, true},
        {"three players, two losers", {{7, 0, 10}, {21, 1, 60}, {22, 2, 0}}, {21}, {"0", "25", "0"}, {"10 ", "60 ", "0 "}, true},
        {"four players, the partner of the winner",
         {{7, 0, 50}, {21, 1, 20, 7}, {22, 0, 50}, {23, 1, 20}},
         {22},
         {"25", "0", "25", "0"},
         {"50 ", "20 (7)", "50 ", "20 "},
         false},
        {"no winner", {{7, 0, 5}, {21, 1, 5}}, {}, {"0", "0"}, {"5 ", "5 "}, true},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = Result(c.players, c.winners, 25);
        // One spare tile, so the amount reads 1 in each case, even in the four-player one where
        // the boneyard itself is hidden.
        data->extra = Common::Serialization::MakeArray<std::shared_ptr<::Server::Data::Tile>>();
        data->extra->push_back(std::make_shared<::Server::Data::Tile>(6, 6));
        RoundOver()->Show(data);
        // Without the animation the panel is filled at once, before any frame.
        EXPECT_FALSE(RoundOver()->Running());
        EXPECT_TRUE(ViewShown(engine::Ptr<RoundOverView>(RoundOver())));
        Runner().RunFrames(2);
        EXPECT_EQ(TextOf(RoundOver()->roundOverText), Tr("ID_ROUND") + " 3 " + engine::Unicode::ToLower(Tr("ID_STATISTICS")));
        // All four places are checked, not only the taken ones: the same panel is shown case after
        // case, and the last case has to hide the two seats that the four-player case filled.
        for (std::size_t i = 0; i < 4; ++i) {
            const bool seated = i < c.players.size();
            EXPECT_EQ(TextOf(RoundOver()->roundScores[i]), seated ? c.roundScores[i] : "") << i;
            EXPECT_EQ(TextOf(RoundOver()->totalScores[i]), seated ? c.totalScores[i] : "") << i;
            EXPECT_EQ(ViewShown(RoundOver()->userViews[i]), seated) << i;
            if (seated) {
                EXPECT_EQ(TextOf(RoundOver()->userViews[i]->userName), "Player" + std::to_string(c.players[i].id));
            }
        }
        EXPECT_EQ(RoundOver()->boneyardRoot->ActiveSelf(), c.boneyard);
        EXPECT_EQ(TextOf(RoundOver()->tilesAmount), "1");
    }
}

TEST_F(TableResults, WithTheAnimationTheTilesFlyAwayAndTheStatisticsFollowTwoSecondsLater) {
    Open();
    engine::GameObject* tile =
        engine::GameObject::Instantiate(Tessary::UI::SeatTemplates::HandTile(false), At("GameplayMainRect"));
    ASSERT_EQ(tile->Tag(), RoundOverView::HAND_TILE_TAG);
    tile->GetComponent<Tessary::UI::TileView>()->SetIsTemplate(false);
    // A handle that turns null once the object is destroyed. The raw pointer cannot tell, and must
    // not be used after the tile is gone.
    engine::Ptr<engine::GameObject> thrown(tile);
    int raised = 0;
    // The connection ends with this scope, so the static event does not keep a callback that
    // refers to a dead counter.
    engine::ScopedConnection counting = RoundOverView::RoundOver().Add([&] { ++raised; });
    auto data = Result({{7, 0, 45}, {21, 1, 30}}, {7}, 25);
    data->playAnimation = true;
    RoundOver()->Show(data);
    EXPECT_TRUE(RoundOverView::FlyingAway(*tile));
    // The checks fall at 1.0, 1.5 and 2.1 seconds after the show: the tile still exists, then it
    // is gone with the panel still hidden, then the panel is up and the event has been raised
    // once.
    Runner().RunSeconds(1.0);
    EXPECT_TRUE(thrown.Get()) << "still flying";
    Runner().RunSeconds(0.5);
    EXPECT_FALSE(thrown.Get()) << "destroyed 1.3 s after the show";
    EXPECT_FALSE(ViewShown(engine::Ptr<RoundOverView>(RoundOver())));
    EXPECT_EQ(raised, 0);
    Runner().RunSeconds(0.6);
    EXPECT_TRUE(ViewShown(engine::Ptr<RoundOverView>(RoundOver())));
    EXPECT_EQ(raised, 1);
}

TEST_F(TableResults, PrizesFollowTheBankTheBetAndTheWinners) {
    struct Case {
        const char* name;
        std::vector<PlayerSpec> players;
        std::vector<int> winners;
        int bank;
        int bet;
        std::vector<std::string> scores;
        std::vector<std::string> prizes;
    };
    // Winners and their team mates gain the round's 21 points, 80 + 21 = 101, and share the bank
    // less their bet: 400 / 1 - 100 = +300 alone, 400 / 2 - 100 = +100 for a pair. Losers show
    // -100. With no bank each prize is a dash, though the score still grows, 40 + 21 = 61; with no
    // winners everyone loses the bet.
    const Case cases[] = {
        {"two players, bank 400, bet 100", {{7, 0, 80}, {21, 1, 40}}, {7}, 400, 100, {"101", "40"}, {"+300", "-100"}},
        {"team winners", {{7, 0, 80}, {21, 1, 40}, {22, 0, 80}, {23, 1, 40}}, {22}, 400, 100,
         {"101", "40", "101", "40"}, {"+100", "-100", "+100", "-100"}},
        {"no bank", {{7, 0, 80}, {21, 1, 40}}, {21}, 0, 100, {"80", "61"}, {"-", "-"}},
        {"no winners", {{7, 0, 80}, {21, 1, 40}}, {}, 400, 100, {"80", "40"}, {"-100", "-100"}},
        {"half the bank below the bet", {{7, 0, 80}, {21, 1, 40}, {22, 0, 80}, {23, 1, 40}}, {7}, 100, 100,
         {"101", "40", "101", "40"}, {"+-50", "-100", "+-50", "-100"}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowGameOver(Result(c.players, c.winners, 21, c.bank, c.bet));
        // Stops here on a wrong count, since the loop below indexes the rows by player.
        ASSERT_EQ(GameOver()->views.size(), c.players.size());
        for (std::size_t i = 0; i < c.players.size(); ++i) {
            Tessary::UI::GameOverRow* row = GameOver()->views[i].Get();
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(TextOf(row->userNameText), "Player" + std::to_string(c.players[i].id));
            EXPECT_EQ(TextOf(row->scoreText), c.scores[i]) << i;
            EXPECT_EQ(TextOf(row->betText), c.prizes[i]) << i;
        }
    }
    // Rows of the earlier shows are gone: one row per player of the last.
    std::size_t rows = 0;
    // A destroyed row can still be among the children until the engine removes it, so rows waiting
    // for that are left out, as are children that are not rows.
    for (engine::GameObject* child : GameOver()->parent->Children())
        if (child->GetComponent<Tessary::UI::GameOverRow>() && !child->PendingDestroy()) ++rows;
    // The index has to name the last case of the table, so a case added at the end means changing
    // it.
    EXPECT_EQ(rows, cases[4].players.size());
}

TEST_F(TableResults, TheGameOverButtonsFollowTheRoomAndTheRole) {
    struct Case {
        const char* name;
        bool privateRoom;
        int roomManager;
        bool spectator;
        // The private rematch has two flags because players and spectators see the button without
        // being able to press it.
        bool mainMenu, rematch, privateRematch, privateRematchUsable, settings;
        const char* header;
    };
    // Player 7 is the one at this client. In a private room only the manager can start again or
    // change the settings, and has no main menu button; watching as a spectator takes those rights
    // away even from the manager. In a public room being the manager changes nothing.
    const Case cases[] = {
        {"public room", false, 21, false, true, true, false, false, false, "ID_YOU_LOSE"},
        {"public room, its manager", false, 7, false, true, true, false, false, false, "ID_YOU_LOSE"},
        {"private room, its manager", true, 7, false, false, false, true, true, true, "ID_YOU_LOSE"},
        {"private room, a player", true, 21, false, true, false, true, false, false, "ID_YOU_LOSE"},
        {"private room, a spectator", true, 21, true, true, false, true, false, false, "Game Over"},
        {"private room, the manager watching", true, 7, true, true, false, true, false, false, "Game Over"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The room's kind is switched on the open table, and has to be set before the show because
        // the buttons are chosen from it.
        manager->PrivateRoom = c.privateRoom;
        ShowGameOver(Result({{7, 0, 80}, {21, 1, 40}}, {21}, 21, 400, 100, c.roomManager), false, c.spectator);
        EXPECT_EQ(Visible(GameOver()->mainMenuButton), c.mainMenu);
        EXPECT_EQ(Visible(GameOver()->rematchButton), c.rematch);
        EXPECT_EQ(Usable(GameOver()->rematchButton), c.rematch);
        EXPECT_EQ(Visible(GameOver()->privateRematchButton), c.privateRematch);
        EXPECT_EQ(Usable(GameOver()->privateRematchButton), c.privateRematchUsable);
        EXPECT_EQ(Visible(GameOver()->gameSettingsButton), c.settings);
        // Headers beginning with ID_ are looked up in the current language; the spectator's header
        // is compared as it stands.
        const std::string header = std::string(c.header).starts_with("ID_") ? Tr(c.header) : c.header;
        EXPECT_EQ(TextOf(GameOver()->gameOverText), header);
        EXPECT_TRUE(GameOver()->timerRoot->ActiveInHierarchy());
        EXPECT_EQ(TextOf(GameOver()->timerText), "10");
    }
    ShowGameOver(Result({{7, 0, 80}, {21, 1, 40}}, {7}, 21), true);
    EXPECT_EQ(TextOf(GameOver()->gameOverText), Tr("ID_YOU_WON"));
}

TEST_F(TableResults, TheCountdownAtZeroDisablesOnlyTheRematch) {
    Open();
    for (bool privateRoom : {false, true}) {
        SCOPED_TRACE(privateRoom ? "private" : "public");
        manager->PrivateRoom = privateRoom;
        auto data = Result({{7, 0, 80}, {21, 1, 40}}, {21}, 21);
        data->remainTime = 3;
        ShowGameOver(data);
        // Each step runs a tenth of a second past the tick it waits for: at 1.1 s one of the 3
        // seconds is gone, and at 3.1 s the timer has reached 0.
        Runner().RunSeconds(1.1);
        EXPECT_EQ(TextOf(GameOver()->timerText), "2");
        Runner().RunSeconds(2.0);
        EXPECT_EQ(TextOf(GameOver()->timerText), "0");
        EXPECT_FALSE(GameOver()->Counting());
        // Read straight from the button, because in a private room it is hidden and Usable would
        // be false whatever its state.
        EXPECT_FALSE(GameOver()->rematchButton->interactable);
        // The other buttons stay usable at zero, each in the kind of room that shows it. Player 7
        // manages the room here, so the private room offers rematch and settings but no main menu.
        EXPECT_EQ(Usable(GameOver()->mainMenuButton), !privateRoom);
        EXPECT_EQ(Usable(GameOver()->privateRematchButton), privateRoom);
        EXPECT_EQ(Usable(GameOver()->gameSettingsButton), privateRoom);
    }
    // Hidden, the panel stops counting.
    ShowGameOver(Result({{7, 0, 80}, {21, 1, 40}}, {21}, 21));
    // This result starts with 10 seconds left, so the counting can stop only because of Hide and
    // not because time ran out.
    GameOver()->Hide();
    EXPECT_FALSE(GameOver()->Counting());
}

// A finished round or game covers the table: its chat and options buttons lie under the panel's
// shade, so a touch where they are drawn opens neither; once the panel goes, the same touch does.
TEST_F(TableResults, TheTablesButtonsLieUnderAnOpenResultPanel) {
    Open();
    SeatFour();
    auto centreOf = [](const std::string& path) { return At(path)->Transform().WorldBounds().Center(); };
    // The centres are taken while the table is uncovered, and the same points are touched again
    // later.
    const glm::vec2 chat = centreOf("TableButtons/ChatButton");
    const glm::vec2 options = centreOf("TableButtons/OptionsButton");
    auto data = Result({{7, 0, 80}, {21, 1, 40}, {22, 0, 80}, {23, 1, 40}}, {7}, 21);
    for (const char* panel : {"round over", "game over"}) {
        SCOPED_TRACE(panel);
        if (std::string(panel) == "round over") {
            RoundOver()->Show(data);
            Runner().RunFrames(2);
        } else {
            ShowGameOver(data, true);
        }
        // The touches go to points on the screen, not to the button objects, so whatever lies on
        // top receives them.
        for (glm::vec2 at : {chat, options}) TapAt(at);
        EXPECT_FALSE(ViewShown(Table()->ChatView()));
        EXPECT_FALSE(ViewShown(Table()->navigateButtonsView));
        // Both panels are hidden whichever was shown, so each pass starts from a bare table.
        RoundOver()->Hide();
        GameOver()->Hide();
    }
    Runner().RunFrames(2);
    // Shows that the point really hits the chat button; without this, the checks above would also
    // pass if the touches had missed.
    TapAt(chat);
    EXPECT_TRUE(ViewShown(Table()->ChatView())) << "the touch lands on the chat button once the panels are gone";
}

TEST_F(TableResults, EachGameOverButtonSendsItsRequestAndLoadsTheTableAgain) {
    struct Case {
        const char* name;
        bool privateRoom;
        // A function instead of a pointer, because the table is opened anew for each case and the
        // button exists only once its view does.
        std::function<engine::Ptr<engine::Button>(GameOverView*)> button;
        RequestCode code;
    };
    const Case cases[] = {
        {"rematch", false, [](GameOverView* v) { return v->rematchButton; }, RequestCode::accept},
        {"private rematch", true, [](GameOverView* v) { return v->privateRematchButton; }, RequestCode::newGame},
        {"game settings", true, [](GameOverView* v) { return v->gameSettingsButton; }, RequestCode::gamePrestart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.privateRoom);
        // Cleared after opening, so only what the press causes is compared below.
        loads.clear();
        server->sent.clear();
        ShowGameOver(Result({{7, 0, 80}, {21, 1, 40}}, {7}, 21), true);
        Tap(&c.button(GameOver())->GetGameObject());
        // Exactly one request of this code: a press that sent it twice would fail.
        EXPECT_EQ(Sent(c.code), std::vector<std::string>{""});
        EXPECT_TRUE(Runner().RunUntil([&] { return !loads.empty(); }, 30));
        EXPECT_EQ(loads, std::vector<std::string>{"Game"});
    }
    // The main menu: the room is left first.
    Open();
    server->sent.clear();
    loads.clear();
    ShowGameOver(Result({{7, 0, 80}, {21, 1, 40}}, {21}, 21));
    Tap(&GameOver()->mainMenuButton->GetGameObject());
    EXPECT_TRUE(Runner().RunUntil([&] { return Scenes().ActiveSceneName() == "MainMenu"; }, 30));
    // Going to the menu must not count as agreeing to a rematch.
    EXPECT_EQ(Sent(RequestCode::accept), std::vector<std::string>{});
    EXPECT_FALSE(Sent(RequestCode::leaveRoom).empty());
}

TEST_F(TableResults, TheVoteSummariesListTheAnswersInTheOrderTheyCame) {
    Open();
    SeatFour();
    CancelGameHandler* vote = Vote();
    ASSERT_NE(vote, nullptr);
    // On an empty list this adds each of the four seated players with an unknown answer.
    vote->InitList();
    ASSERT_EQ(vote->statuses.size(), 4u);
    for (const auto& [id, status] : vote->statuses) EXPECT_EQ(status, CancelStatus::Unknown) << id;
    vote->statuses.clear();
    // The list keeps the order of first answers: 22, 7, 99, 21. The second answer of 22 changes
    // its entry without moving it, so Boris comes first and reads as no. The summary leaves out
    // 99, who has no seat, and writes a held answer as dots.
    vote->SetStatus(22, CancelStatus::Yes);
    vote->SetStatus(7, CancelStatus::No);
    vote->SetStatus(99, CancelStatus::Yes);  // nobody at the table
    vote->SetStatus(21, CancelStatus::Holded);
    vote->SetStatus(22, CancelStatus::No);  // in place
    vote->InitList();                       // answers known: nothing changes
    const std::string summary =
        "Boris : " + Tr("ID_NO") + "\nTester : " + Tr("ID_NO") + "\nAnna : ...\n";
    EXPECT_EQ(vote->SummaryText(), summary);

    // With true the popup stands alone; with false it comes with the 30-second countdown.
    vote->ShowInfoPopup(true);
    EXPECT_EQ(PopupTitle(), Tr("ID_CANCEL_INFO_TITLE"));
    EXPECT_EQ(PopupBody(), std::string(CancelGameHandler::SUMMARY_STYLE) + summary);
    EXPECT_FALSE(CountdownShown());
    vote->ShowInfoPopup(false);
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(Countdown(), "30");

    vote->ShowDiscardWindow();
    EXPECT_EQ(PopupTitle(), Tr("ID_CANCEL_DISCARD_TITLE"));
    EXPECT_EQ(vote->watchingStatus, Tessary::Gameplay::WatchingStatus::PlayerWatchingDiscard);
    EXPECT_EQ(Countdown(), "5");
    // Half a second past the 5-second window: both views close, and the answers and the watching
    // status are reset for the next vote.
    Runner().RunSeconds(5.5);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(CountdownShown());
    EXPECT_TRUE(vote->statuses.empty());
    EXPECT_EQ(vote->watchingStatus, Tessary::Gameplay::WatchingStatus::None);

    // Once player 7 manages the room, the same window is recorded as watched by the host.
    Table()->SetRoomManagerId(7);
    vote->ShowDiscardWindow();
    EXPECT_EQ(vote->watchingStatus, Tessary::Gameplay::WatchingStatus::HostWatchingDiscard);
    // Lets this window run out before the next popup is checked.
    Runner().RunSeconds(5.5);

    server->sent.clear();
    vote->ShowCancelAgreedPopup();
    EXPECT_EQ(PopupTitle(), Tr("ID_CANCEL_AGREE_TITLE"));
    EXPECT_EQ(PopupBody(), Tr("ID_CANCEL_AGREE_BODY"));
    // Brackets the delay: nothing is sent by 2.5 seconds, and the accept has gone out by 3.5.
    Runner().RunSeconds(2.5);
    EXPECT_TRUE(Sent(RequestCode::accept).empty());
    // Has to come before the next second runs, because the table may be loaded again within it.
    loads.clear();
    Runner().RunSeconds(1.0);
    EXPECT_EQ(Sent(RequestCode::accept), std::vector<std::string>{""});
    EXPECT_TRUE(Runner().RunUntil([&] { return !loads.empty(); }, 30));
    EXPECT_EQ(loads, std::vector<std::string>{"Game"});
}

TEST_F(TableResults, AVoteIsAnsweredByItsButtonsOrHeldWhenNobodyAnswers) {
    struct Case {
        const char* name;
        // A null name leaves the vote unanswered until the countdown ends.
        const char* press;  // the popup's button, or none
        RequestCode answer;
    };
    const Case cases[] = {
        {"yes", "ConfirmButton", RequestCode::accept},
        {"no", "CancelButton", RequestCode::decline},
        {"no answer", nullptr, RequestCode::confirmCancelGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(true);
        SeatFour();
        server->sent.clear();
        Deliver("confirmCancelGame", "{}");
        ASSERT_TRUE(PopupShown());
        EXPECT_EQ(PopupTitle(), Tr("ID_CANCEL_PLAYER_TITLE"));
        EXPECT_EQ(Countdown(), "30");
        if (c.press) {
            engine::Button* button = std::string(c.press) == "ConfirmButton" ? Table()->warningPopupView->confirmButton.Get()
                                                                             : Table()->warningPopupView->cancelButton.Get();
            Tap(&button->GetGameObject());
            EXPECT_EQ(Sent(c.answer), std::vector<std::string>{""});
            EXPECT_TRUE(OverlayShown());
            // The overlay covers the table after a press and is gone 1.1 seconds later. By then a
            // no has ended the countdown, while a yes leaves it running.
            Runner().RunSeconds(1.1);
            EXPECT_FALSE(OverlayShown()) << "the overlay goes within a second";
            EXPECT_EQ(CountdownShown(), c.answer == RequestCode::accept) << "yes keeps the countdown";
        }
        // Enough for the 30-second countdown to run out, whether or not a button was pressed
        // first.
        Runner().RunSeconds(30.0);
        const auto held = Sent(RequestCode::confirmCancelGame);
        // A no ended the countdown early, so no held answer may follow and the checks below do not
        // apply.
        if (c.answer == RequestCode::decline) {
            EXPECT_TRUE(held.empty());
            continue;
        }
        // Reached for a yes as well as for no answer: in both the countdown runs to its end and
        // sends one held answer. Stopping on a wrong count also protects the indexing below.
        ASSERT_EQ(held.size(), 1u) << "one held answer after 30 s";
        // The fields are searched for one by one, so their order in the message does not matter.
        EXPECT_NE(held[0].find("\"holded\":true"), std::string::npos) << held[0];
        EXPECT_NE(held[0].find("\"userId\":7"), std::string::npos) << held[0];
        EXPECT_FALSE(CountdownShown());
    }
}

TEST_F(TableResults, LeavingTheRoomByTheServersWord) {
    struct Case {
        const char* action;
        bool leaves;
    };
    // Each of these actions ends in the main menu. Only the first two also make the client send
    // its own request to leave the room.
    const Case cases[] = {{"terminateRoom", true}, {"removeRoom", true}, {"leftRoom", false}, {"cancelGame", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The previous case ended in the main menu, so the table is opened again; otherwise the
        // wait below would be over before anything happened.
        Open(true);
        SeatFour();
        // Cleared after the seating, so a leave request found below was caused by the delivered
        // action.
        server->sent.clear();
        Deliver(c.action, "{}");
        EXPECT_TRUE(Runner().RunUntil([&] { return Scenes().ActiveSceneName() == "MainMenu"; }, 30));
        EXPECT_EQ(!Sent(RequestCode::leaveRoom).empty(), c.leaves);
    }
}

}  // namespace
