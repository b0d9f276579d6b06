// The statistics page in the main-menu scene: the requests of a mode, the player's figures, the
// top players' rows, replies that do not belong, the mode picker, the sign-in first, and the
// offline statistics server.
#include "engine/ui/Image.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/data/StatsData.h"
#include "server/offline/OfflineServerManager.h"
#include "tests/scenes/SettingsFixture.h"

namespace {

using Server::Data::StatsData;
using Tessary::Application::Install::States::AuthorizationState;
using Tessary::Server::RequestCode;

// A reply of the game server: `id`'s figures for `filter`, naming `top` as the top players.
std::string Reply(int id, const std::string& name, int position, int wins, int losses, const std::vector<int>& top = {},
                  const std::string& filter = "Type_101_2p", int games = 0) {
    // The score is always 100 times the wins, so 9 wins give 900. Names and filters go in
    // unescaped and must hold no quotes or backslashes.
    std::string text = R"({"userId":)" + std::to_string(id) + R"(,"statsFilter":")" + filter + R"(","User":{"id":)" +
                       std::to_string(id) + R"(,"userName":")" + name + R"(","score":)" + std::to_string(100 * wins) +
                       R"(},"topPlayers":[)";
    // A top player is given only an id and a name made from it, such as 31 and "P31"; the figures
    // come in a later reply of that player's own.
    for (std::size_t i = 0; i < top.size(); ++i)
        text += (i ? "," : "") + (R"({"id":)" + std::to_string(top[i]) + R"(,"userName":"P)" + std::to_string(top[i]) + R"("})");
    text += R"(],"playerPosition":)" + std::to_string(position) + R"(,"losses":)" + std::to_string(losses) + R"(,"wins":)" +
            std::to_string(wins) + R"(,"lastGames":[)";
    // Game g has id 500 + g and 10 * g points, and the even ones are won: game 0 is 500 with 0
    // points, won, and game 1 is 501 with 10 points, lost.
    for (int g = 0; g < games; ++g)
        text += (g ? "," : "") + (R"({"gameID":)" + std::to_string(500 + g) + R"(,"score":)" + std::to_string(10 * g) +
                                  R"(,"isWin":)" + (g % 2 ? "false" : "true") + "}");
    return text + "]}";
}

// Opens the statistics page through the settings, as a player would, and reads back the requests
// it sent and the texts it shows. The tests play the server by delivering replies themselves.
class StatisticsPageTest : public testsupport::SettingsFixture {
protected:
    // The record of sends is emptied just before the page's button is pressed, so request counts
    // start with the page's own.
    void Open() {
        OpenMenu();
        OpenSettings();
        server->sent.clear();
        Tap(Settings("Buttons/Statistics"));
    }
    // The statsRequests sent, as (userId, filter).
    std::vector<std::pair<int, std::string>> Requests() const {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& s : server->sent)
            if (s.code == RequestCode::statsRequest) {
                // A request is the same record as a reply, so it can be read back as StatsData; a
                // missing filter shows as "?" instead of ending the test.
                auto request = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<StatsData>>(s.data);
                out.emplace_back(request->userId, request->statsFilter.value_or("?"));
            }
        return out;
    }
    std::string Stats(const std::string& rest) { return TextAt(Page("StatisticsPage", rest)); }
    // The top-player rows as "position name", the empty ones as " ".
    std::vector<std::string> TopRows() {
        // There are always three entries, filled or not, so a cleared list compares equal to three
        // " " strings.
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i) {
            std::string row = "TopPlayers/Top" + std::to_string(i) + "/";
            out.push_back(Stats(row + "Position") + " " + Stats(row + "Name"));
        }
        return out;
    }
    // The filled share of the ring, from 0 to 1.
    float Ring() { return At(Page("StatisticsPage", "Player/Ring"))->GetComponent<engine::Image>()->fillAmount; }
    // Builds the expected label from the text table, so the checks hold in whichever language is
    // set.
    std::string With(const char* id, const std::string& value) {
        return texts->GetTranslateFormatted(id, value);
    }
};

// The player's own reply names the top players, and the page then asks for each of them. Replies
// are kept in order of arrival up to three, and the rows are sorted by place: 34, 31 and 33 arrive
// first and show as places 1, 3 and 4, while 32 comes too late although its place is 2.
TEST_F(StatisticsPageTest, OpeningAsksForThePlayerThenOnceForEachTopPlayer) {
    Open();
    ASSERT_EQ(server->Count(RequestCode::statsRequest), 1);
    // The whole text is compared, so the order of the fields and the null or zero values of the
    // unfilled ones are part of what is checked.
    EXPECT_EQ(server->sent.back().data,
              R"({"userId":7,"statsFilter":"Type_101_2p","gameUserAmount":0,"User":null,"topPlayers":null,)"
              R"("playerPosition":0,"losses":0,"wins":0,"lastGames":null})");
    EXPECT_EQ(TextAt(Settings("Header")), Tr("ID_STATISTICS"));
    EXPECT_FALSE(Shown(Settings("Buttons")));

    // Four top players: four requests, and only the first three replies are kept.
    server->Deliver("statsRequest", Reply(7, "Tester", 12, 3, 2, {31, 32, 33, 34}));
    // All four go out on the player's reply, in the order it names them, without waiting for each
    // other's answers.
    EXPECT_EQ(Requests(), (std::vector<std::pair<int, std::string>>{
                              {7, "Type_101_2p"}, {31, "Type_101_2p"}, {32, "Type_101_2p"}, {33, "Type_101_2p"}, {34, "Type_101_2p"}}));
    server->Deliver("statsRequest", Reply(34, "P34", 4, 1, 1));
    server->Deliver("statsRequest", Reply(31, "P31", 1, 9, 1));
    server->Deliver("statsRequest", Reply(33, "P33", 3, 5, 2));
    server->Deliver("statsRequest", Reply(32, "P32", 2, 7, 2));
    EXPECT_EQ(StatisticsPage()->OtherPlayersStatsData().size(), 3u);
    EXPECT_EQ(TopRows(), (std::vector<std::string>{"1 P31", "3 P33", "4 P34"})) << "the first three to arrive, by place";
    // Row 0 is P31 with 9 wins and 1 loss: a score of 900 and a ratio of 9 / 1.
    EXPECT_EQ(Stats("TopPlayers/Top0/Score"), With("ID_STAT_SCORE", "900"));
    EXPECT_EQ(Stats("TopPlayers/Top0/Ratio"), With("ID_STAT_RATIO_SHORT", "9.00"));
    // One request for the player and four for the top players; a top player's reply must not start
    // another round.
    EXPECT_EQ(server->Count(RequestCode::statsRequest), 5) << "the top players' replies ask for nothing";
    EXPECT_EQ(log.Errors(), 0);
}

// Each reply redraws the rows at once, so a better place that arrives later moves the others down:
// P33 starts in the first row and ends in the third.
TEST_F(StatisticsPageTest, TopPlayersRepliesOutOfOrderShowByPlace) {
    Open();
    server->Deliver("statsRequest", Reply(7, "Tester", 12, 3, 2, {31, 32, 33}));
    const std::vector<std::pair<std::string, std::vector<std::string>>> steps{
        {Reply(33, "P33", 3, 5, 2), {"3 P33", " ", " "}},
        {Reply(31, "P31", 1, 9, 1), {"1 P31", "3 P33", " "}},
        {Reply(32, "P32", 2, 7, 2), {"1 P31", "2 P32", "3 P33"}},
    };
    for (const auto& [reply, rows] : steps) {
        server->Deliver("statsRequest", reply);
        EXPECT_EQ(TopRows(), rows);
    }
}

// One pair of wins and losses with the ratio text and ring fill it must give.
struct FiguresCase {
    int wins;
    int losses;
    const char* ratio;
    float ring;
};

TEST_F(StatisticsPageTest, ThePlayersFiguresRatioAndRing) {
    Open();
    // The ratio is wins / losses, or the wins alone when there are no losses (5 and 0 give 5.00).
    // The ring is wins / (wins + losses), so 3 and 2 give 0.6, and it stands at one half when no
    // game was played. 1 / 8 is exactly 0.125 and must round up to 0.13, where rounding half to
    // even would give 0.12.
    const FiguresCase cases[] = {{5, 0, "5.00", 1.0f}, {0, 0, "0.00", 0.5f}, {3, 2, "1.50", 0.6f}, {1, 8, "0.13", 1.0f / 9}, {2, 3, "0.67", 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wins) + "/" + std::to_string(c.losses));
        // Each case asks anew first, so every reply answers a request of its own.
        StatisticsPage()->RequestStatistic(Server::Data::FilterType::Type_101_2p);
        server->Deliver("statsRequest", Reply(7, "Tester", 12, c.wins, c.losses));
        EXPECT_EQ(Stats("Player/RingRatio"), With("ID_STAT_RATIO_RING", c.ratio));
        EXPECT_EQ(Stats("TopPlayers/You/Ratio"), With("ID_STAT_RATIO_SHORT", c.ratio));
        EXPECT_FLOAT_EQ(Ring(), c.ring);
        EXPECT_EQ(Stats("Player/Games"), With("ID_STAT_GAMES", std::to_string(c.wins + c.losses)));
        EXPECT_EQ(Stats("Player/Wins"), With("ID_STAT_WINS", std::to_string(c.wins)));
        EXPECT_EQ(Stats("Player/Losses"), With("ID_STAT_LOSSES", std::to_string(c.losses)));
        EXPECT_EQ(Stats("Player/Score"), With("ID_STAT_SCORE", std::to_string(100 * c.wins)));
        EXPECT_EQ(Stats("TopPlayers/You/Position"), "12");
        EXPECT_EQ(Stats("TopPlayers/You/Name"), "Tester");
    }
}

// Russian usually writes a decimal comma; the ratio must keep its point whatever the language. The
// full label is spelled out here, so a change of the Russian text also has to be made in this
// test.
TEST_F(StatisticsPageTest, TheRatioHasAPointInRussian) {
    texts->ChangeLanguage("ru");
    Open();
    server->Deliver("statsRequest", Reply(7, "Tester", 12, 1, 8));
    EXPECT_EQ(Stats("TopPlayers/You/Ratio"), "П/П: 0.13");
}

TEST_F(StatisticsPageTest, LastGamesFillAsManyRowsAsThereAreGames) {
    Open();
    // There are three rows: five games fill them all and the rest are dropped. The counts go down
    // from case to case, so rows shown earlier must be hidden again.
    const std::pair<int, std::vector<bool>> cases[] = {{5, {true, true, true}}, {1, {true, false, false}}, {0, {false, false, false}}};
    for (const auto& [games, shown] : cases) {
        SCOPED_TRACE(std::to_string(games) + " games");
        StatisticsPage()->RequestStatistic(Server::Data::FilterType::Type_101_2p);
        server->Deliver("statsRequest", Reply(7, "Tester", 12, 3, 2, {}, "Type_101_2p", games));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(Page("StatisticsPage", "Player/LastGame" + std::to_string(i))), shown[i]) << i;
    }
    // With two games, row 1 holds game 501 with 10 points, which Reply marks as lost.
    server->Deliver("statsRequest", Reply(7, "Tester", 12, 3, 2, {}, "Type_101_2p", 2));
    EXPECT_EQ(Stats("Player/LastGame1/GameId"), With("ID_STAT_GAME", "501"));
    EXPECT_EQ(Stats("Player/LastGame1/Points"), "10");
    auto icon = [&](int i) {
        return At(Page("StatisticsPage", "Player/LastGame" + std::to_string(i) + "/WinState"))->GetComponent<engine::Image>()->color;
    };
    // The expected colours are read from the component itself, so restyling the icons does not
    // break the test.
    auto* player = FindComponent<Tessary::UI::PlayerStatisticsUpdater>();
    EXPECT_EQ(icon(0), player->winStateIconColor);
    EXPECT_EQ(icon(1), player->loseStatIconeColor);
}

// A reply to be refused, with the words by which its warning is found in the log.
struct IgnoredCase {
    const char* name;
    std::string reply;
    const char* warning;
};

TEST_F(StatisticsPageTest, RepliesThatDoNotBelongAreIgnoredWithAWarning) {
    Open();
    // This leaves 31, 32 and 33 asked for, so the readable replies below come from an awaited
    // player and can be refused only for their own flaw.
    server->Deliver("statsRequest", Reply(7, "Tester", 12, 3, 2, {31, 32, 33}));
    const IgnoredCase cases[] = {
        {"another mode", Reply(31, "P31", 1, 9, 1, {}, "Type_TELEPHONE_4p"), "Type_TELEPHONE_4p"},
        {"no user", R"({"userId":31,"statsFilter":"Type_101_2p","User":null,"playerPosition":1})", "without a user"},
        {"not a record", "{\"userId\":", "not readable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log keeps the warnings of earlier cases, so each case checks for one more than
        // before.
        int warnings = log.Count(engine::LogLevel::Warning, c.warning);
        server->Deliver("statsRequest", c.reply);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warning), warnings + 1);
        EXPECT_TRUE(StatisticsPage()->OtherPlayersStatsData().empty());
        EXPECT_EQ(TopRows(), (std::vector<std::string>(3, " ")));
    }
    // A refused reply is worth a warning but must not be logged as an error.
    EXPECT_EQ(log.Errors(), 0);
}

// A mode change has to drop everything that belongs to the earlier mode: its rows, its filter and
// its replies still on the way. One row is filled first so that the clearing can be seen.
TEST_F(StatisticsPageTest, ChoosingAModeClosesThePickerLabelsItsButtonAndStartsAgain) {
    Open();
    server->Deliver("statsRequest", Reply(7, "Tester", 12, 3, 2, {31}));
    server->Deliver("statsRequest", Reply(31, "P31", 1, 9, 1));
    ASSERT_EQ(TopRows()[0], "1 P31");
    // From here on the record holds only what the new mode asks for.
    server->sent.clear();
    Tap(Page("StatisticsPage", "ModeButton"));
    ASSERT_TRUE(Shown(Page("StatisticsPage", "GameModes")));
    Tap(Page("StatisticsPage", "GameModes/List/Mode4"));
    EXPECT_FALSE(Shown(Page("StatisticsPage", "GameModes")));
    EXPECT_EQ(Stats("ModeButton/Text"), Tr("ID_MODE_TELEPHONE_3P"));
    EXPECT_EQ(Requests(), (std::vector<std::pair<int, std::string>>{{7, "Type_TELEPHONE_3p"}}));
    EXPECT_EQ(TopRows(), (std::vector<std::string>(3, " "))) << "the rows of the earlier mode are cleared";
    EXPECT_EQ(StatisticsPage()->FilterType(), Server::Data::FilterType::Type_TELEPHONE_3p);

    // A late reply of the earlier mode is not taken for this one.
    server->Deliver("statsRequest", Reply(7, "Tester", 12, 3, 2, {31}));
    // The late reply names the right player but carries the earlier filter. Had it been taken, the
    // page would have gone on to ask for player 31.
    EXPECT_FALSE(StatisticsPage()->IsAllStatsRequested());
    server->Deliver("statsRequest", Reply(7, "Tester", 12, 4, 4, {40}, "Type_TELEPHONE_3p"));
    // This turns true once the top players have been asked for; the reply of player 40 has not
    // arrived yet.
    EXPECT_TRUE(StatisticsPage()->IsAllStatsRequested());
    EXPECT_EQ(Requests(), (std::vector<std::pair<int, std::string>>{{7, "Type_TELEPHONE_3p"}, {40, "Type_TELEPHONE_3p"}}));

    // The button's label follows the language.
    texts->ChangeLanguage("uk");
    // No tap or new request comes between: changing the language alone must relabel the button,
    // and with the mode chosen last.
    EXPECT_EQ(Stats("ModeButton/Text"), "Телефон · 3 гравці");
}

TEST_F(StatisticsPageTest, WithoutAServerTheRowsAreClearedAndNothingIsAsked) {
    OpenMenu();
    OpenSettings();
    // The server goes only after the settings are open, so it is the statistics page that meets
    // its absence. The fixture's own pointer keeps the object alive, and its record can still be
    // read.
    Container::ContainerManager::Remove<Tessary::Server::ServerBase>();
    auto sentBefore = server->sent.size();
    Tap(Settings("Buttons/Statistics"));
    EXPECT_TRUE(Shown(Settings("StatisticsPage/Content")));
    EXPECT_EQ(server->sent.size(), sentBefore);
    EXPECT_EQ(TopRows(), (std::vector<std::string>(3, " ")));
}

// Signing in comes before the page's content, and the request comes after both the sign-in and the
// reopened connection. It must carry the id of the account that signed in, 21, and not the 7 the
// fixture began with.
TEST_F(StatisticsPageTest, APlayerNotSignedInSignsInFirstAndTheRequestsWaitForTheReopenedSocket) {
    manager->PlayerAccount()->Authenticated = false;
    Open();
    EXPECT_FALSE(Shown(Settings("StatisticsPage/Content")));
    ASSERT_TRUE(Shown("SignIn"));
    auto data = StatisticsPage()->SignInData();
    ASSERT_NE(data, nullptr);
    // The panel must show the very object the page holds, as the test answers the sign-in through
    // it.
    EXPECT_EQ(SignInPanel()->Shown(), data);
    EXPECT_TRUE(server->sent.empty());

    // A failed attempt is logged as a warning and leaves the sign-in open: the same state object
    // then accepts the successful reply.
    data->authorizationState->OnMessageGot("error", "\"Wrong e-mail or password\"");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Wrong e-mail or password"), 1);
    data->authorizationState->OnMessageGot(
        "loginUser", R"({"id":21,"userName":"Lena","coins":700,"email":"lena@example.com","accessToken":"t-21"})");
    Runner().RunFrames(2);
    EXPECT_TRUE(Shown(Settings("StatisticsPage/Content")));
    EXPECT_FALSE(Shown("SignIn"));
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(server->sent.empty()) << "held for the socket that reopens with the new token";
    // Only the report of an open connection releases the held requests, and the statistics one
    // goes out ahead of the purchases one.
    server->ReportConnection(true);
    std::vector<std::string> codes;
    for (const auto& s : server->sent) codes.push_back(Common::Serialization::EnumToString(s.code));
    EXPECT_EQ(codes, (std::vector<std::string>{"statsRequest", "purchasesRequest"}));
    EXPECT_EQ(Requests(), (std::vector<std::pair<int, std::string>>{{21, "Type_101_2p"}})) << "for the new account";
    EXPECT_EQ(log.Errors(), 0);
}

// ---- the offline statistics server ----

class OfflineStatisticsPage : public StatisticsPageTest {
protected:
    // The source is static and has to be switched before the page opens; the constructor runs
    // ahead of the test's body, so Open already finds it set.
    OfflineStatisticsPage() { OfflineServer::OfflineServerManager::STATS_SOURCE() = OfflineServer::StatsSource::offline; }
};

// The figures come from the offline asset while the name is the account's, so the expected numbers
// must be changed along with the asset. 27 wins and 31 losses give 27 / 31 = 0.871, shown as 0.87.
TEST_F(OfflineStatisticsPage, TheAssetsFiguresWithThePlayersNameAndTheGameServerAskedNothing) {
    Open();
    EXPECT_EQ(server->Count(RequestCode::statsRequest), 0) << "the game server is not asked";
    EXPECT_EQ(Stats("TopPlayers/You/Name"), "Tester");
    EXPECT_EQ(Stats("TopPlayers/You/Position"), "12");
    EXPECT_EQ(Stats("Player/Wins"), With("ID_STAT_WINS", "27"));
    EXPECT_EQ(Stats("Player/Losses"), With("ID_STAT_LOSSES", "31"));
    EXPECT_EQ(Stats("Player/RingRatio"), With("ID_STAT_RATIO_RING", "0.87"));
    EXPECT_EQ(TopRows(), (std::vector<std::string>{"1 Marat", "2 Olena", "3 Dmitri"}));
    EXPECT_EQ(Stats("Player/LastGame0/Points"), "145");
    Tap(Page("StatisticsPage", "ModeButton"));
    Tap(Page("StatisticsPage", "GameModes/List/Mode3"));
    // For the second mode it is enough that the first row is filled, so this part does not depend
    // on the names in that asset.
    EXPECT_EQ(TopRows().size(), 3u);
    EXPECT_NE(TopRows()[0], " ") << "the telephone asset's top players";
    EXPECT_EQ(log.Errors(), 0);
}

// When the player is also one of the top players, the reply to that request is about the player
// again. It must count as a top player's and not set off the requests once more. The row takes the
// player's place, 12, so it sorts last and 2 is missing.
TEST_F(OfflineStatisticsPage, APlayerAmongTheTopPlayersIsAskedForOnceWithoutRecursing) {
    // The second top player of the shipped asset is the signed-in player.
    manager->PlayerAccount()->SetPlayerId(1010);
    Open();
    EXPECT_TRUE(StatisticsPage()->IsAllStatsRequested());
    EXPECT_EQ(StatisticsPage()->OtherPlayersStatsData().size(), 3u);
    EXPECT_EQ(TopRows(), (std::vector<std::string>{"1 Marat", "3 Dmitri", "12 Tester"}))
        << "the offline server answers the player's own id with the asset's player";
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
