/*
 * Checks a statistics server that answers requests from assets held in memory, and the component
 * that builds such a server when its object becomes active. The first group of tests fills the
 * server with hand-made assets, passes it JSON requests and compares the replies that arrive
 * through its MessageGot event. The second group activates the component and looks at what it
 * writes into its assets and which server it hands out. The service registry, the choice of
 * statistics source and the assets path are reached through static calls, so the tests that change
 * them put them back. Anything the component reads on activation has to be registered before that
 * moment.
 */
#include "engine/core/GameObject.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "platform/files/Resources.h"
#include "server/account/ApplicationManager.h"
#include "server/data/StatsData.h"
#include "server/offline/OfflineServer.h"
#include "server/offline/OfflineServerManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <stdexcept>

namespace {

using Container::ContainerManager;
using OfflineServer::OfflineServerManager;
using OfflineServer::StatsSource;
using OfflineServer::Data::OfflinePlayer;
using OfflineServer::Data::OfflineServerData;
using Server::Data::FilterType;
using Server::Data::StatsData;
using Tessary::Server::RequestCode;
namespace json = Common::Serialization;

constexpr int kPlayerId = 77;

// The arguments are positional and losses come before wins: Top(6, 2, "Bob", 4000, 20, 80) is a
// player in second place with 20 losses and 80 wins.
OfflinePlayer Top(int id, int position, const char* name, int score, int losses, int wins) {
    return OfflinePlayer{id, position, name, score, losses, wins};
}

// An asset of `filter` with the signed-in player (77, "Nadia") and the first `tops` of four top players.
std::shared_ptr<OfflineServerData> Asset(FilterType filter, std::size_t tops = 4) {
    auto asset = std::make_shared<OfflineServerData>();
    auto& d = asset->userData;
    d.userId = kPlayerId;
    d.statsFilter = filter;
    // Stays 2 whatever the filter is, so the three-player asset reports 2 as well, and the lookup
    // test expects that.
    d.gameUserAmount = 2;
    d.player = Top(kPlayerId, 40, "Nadia", 900, 11, 9);
    const OfflinePlayer all[] = {Top(5, 1, "Ann", 5000, 10, 90), Top(6, 2, "Bob", 4000, 20, 80),
                                 Top(7, 3, "Cid", 3000, 30, 70), Top(8, 4, "Dan", 2000, 40, 60)};
    d.topPlayers = json::MakeArray<OfflinePlayer>();
    // `tops` may be at most 4, the length of `all`; a larger value would read past its end.
    for (std::size_t i = 0; i < tops; ++i) d.topPlayers->push_back(all[i]);
    // The position, losses and wins repeat those of the player entry above, so the expected 40, 11
    // and 9 hold whichever of the two places a reply takes them from.
    d.playerPosition = 40;
    d.losses = 11;
    d.wins = 9;
    auto game = std::make_shared<Server::Data::LastGameData>();
    game->gameID = 31;
    game->score = 120;
    game->isWin = true;
    d.lastGames = json::MakeArray({game});
    return asset;
}

// Builds the JSON text that Send expects. Neither argument is checked here, so a test can ask for
// an unknown filter or for an id such as 999 that no asset contains.
std::string Request(const std::string& filter, int userId) {
    auto request = std::make_shared<StatsData>();
    request->userId = userId;
    request->statsFilter = filter;
    return json::JsonSerializer::Serialize(request);
}

class OfflineServerTest : public testsupport::EngineFixture {
protected:
    // A server over the 101 two-player asset (four top players), a two-top-player asset for
    // three players, and no readable asset for TELEPHONE with two.
    OfflineServerTest()
        : server(::OfflineServer::OfflineServer::DataBase{{"Type_101_2p", Asset(FilterType::Type_101_2p)},
                                                          {"Type_101_3p", Asset(FilterType::Type_101_3p, 2)},
                                                          {"Type_TELEPHONE_2p", nullptr}}) {
        // Both lists grow together, so actions[i] and replies[i] belong to the same message. A
        // reply is stored as it was parsed and may be null, which is why tests check the pointer
        // before they read through it.
        connection = server.MessageGot.Add([this](const std::string& action, const std::string& data) {
            actions.push_back(action);
            replies.push_back(json::JsonSerializer::Deserialize<std::shared_ptr<StatsData>>(data));
        });
    }

    ::OfflineServer::OfflineServer server;
    // Declared after the server so that it is destroyed before it.
    engine::ScopedConnection connection;
    std::vector<std::string> actions;
    std::vector<std::shared_ptr<StatsData>> replies;
};

// One row of the lookup table. The expected reply fields have defaults, so a row that expects no
// reply can end after its warning count.
struct LookupCase {
    const char* name;
    RequestCode code;
    std::string data;
    bool replies;
    int warnings;
    // Of the reply: its id, name, score, position, losses, wins and the number of top players.
    int id = 0;
    const char* userName = "";
    int score = 0, position = 0, losses = 0, wins = 0;
    std::size_t tops = 0;
};

// A known id gets its own entry, while an unknown one falls back to the signed-in player: a
// request for 999 is answered with id 77. The search covers the whole top list although a reply
// carries at most three entries, so id 8 is found in fourth place and still comes with three top
// players. A filter without a usable asset, or text that does not parse, costs one warning and
// gives no reply; a JSON null or another action is passed over silently.
TEST_F(OfflineServerTest, AnswersStatisticsByTheLookupRules) {
    const LookupCase cases[] = {
        {"the signed-in player", RequestCode::statsRequest, Request("Type_101_2p", kPlayerId), true, 0,
         kPlayerId, "Nadia", 900, 40, 11, 9, 3},
        {"the second top player", RequestCode::statsRequest, Request("Type_101_2p", 6), true, 0,
         6, "Bob", 4000, 2, 20, 80, 3},
        {"the fourth top player, who is not sent", RequestCode::statsRequest, Request("Type_101_2p", 8), true, 0,
         8, "Dan", 2000, 4, 40, 60, 3},
        {"an id nobody has", RequestCode::statsRequest, Request("Type_101_2p", 999), true, 0,
         kPlayerId, "Nadia", 900, 40, 11, 9, 3},
        {"an asset with two top players", RequestCode::statsRequest, Request("Type_101_3p", kPlayerId), true, 0,
         kPlayerId, "Nadia", 900, 40, 11, 9, 2},
        {"an unknown filter", RequestCode::statsRequest, Request("Type_DOMINO_9p", kPlayerId), false, 1},
        {"no filter", RequestCode::statsRequest, R"({"userId":77})", false, 1},
        {"an unreadable asset", RequestCode::statsRequest, Request("Type_TELEPHONE_2p", kPlayerId), false, 1},
        {"a filter with no asset at all", RequestCode::statsRequest, Request("Type_TELEPHONE_4p", kPlayerId), false, 1},
        {"a request that is no JSON", RequestCode::statsRequest, "{\"userId\":", false, 1},
        {"a request of nothing", RequestCode::statsRequest, "null", false, 0},
        {"another action", RequestCode::roomsRequest, Request("Type_101_2p", kPlayerId), false, 0},
        {"a support message", RequestCode::supportMessage, "{}", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one server and one log, so what the previous row left must go before the
        // counts mean anything.
        actions.clear();
        replies.clear();
        log.Clear();
        EXPECT_NO_THROW(server.Send(c.code, c.data));
        // The count is exact, so a row with 0 also proves that the request was ignored or answered
        // without a warning.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Errors(), 0);
        if (!c.replies) {
            EXPECT_TRUE(actions.empty());
            continue;
        }
        // Comparing the whole list demands exactly one message. It has to be an ASSERT because
        // replies[0] is read next; a failure here ends the test and leaves the later rows
        // unchecked.
        ASSERT_EQ(actions, std::vector<std::string>{"statsRequest"}) << "answered inside Send";
        const auto& r = replies[0];
        ASSERT_TRUE(r && r->user);
        // For the unknown id this is the id of the player who was substituted, not the one in the
        // request.
        EXPECT_EQ(r->userId, c.id);
        EXPECT_EQ(r->user->id, c.id);
        EXPECT_EQ(r->user->userName, c.userName);
        EXPECT_EQ(r->user->score, c.score);
        EXPECT_EQ(r->playerPosition, c.position);
        EXPECT_EQ(r->losses, c.losses);
        EXPECT_EQ(r->wins, c.wins);
        EXPECT_EQ(r->gameUserAmount, 2);
        ASSERT_TRUE(r->topPlayers);
        ASSERT_EQ(r->topPlayers->size(), c.tops);
        // Three names are enough because no row expects more than three top players. Their ids run
        // from 5, so index 2 must be Cid with id 7.
        const char* topNames[] = {"Ann", "Bob", "Cid"};
        for (std::size_t i = 0; i < c.tops; ++i) {
            EXPECT_EQ((*r->topPlayers)[i]->userName, topNames[i]);
            EXPECT_EQ((*r->topPlayers)[i]->id, static_cast<int>(5 + i));
            EXPECT_EQ((*r->topPlayers)[i]->email, std::nullopt) << "only id, name and score";
        }
        ASSERT_TRUE(r->lastGames);
        ASSERT_EQ(r->lastGames->size(), 1u) << "the games list is always the asset's";
        EXPECT_EQ((*r->lastGames)[0]->gameID, 31);
    }
}

// The order of the requests matters: Bob is asked for first, so if his data had been written into
// the shared asset, the second reply would show it in place of Nadia's.
TEST_F(OfflineServerTest, TheReplyNamesItsFilterAndLeavesTheAssetUnchanged) {
    server.Send(RequestCode::statsRequest, Request("Type_101_2p", 6));
    server.Send(RequestCode::statsRequest, Request("Type_101_2p", kPlayerId));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0]->statsFilter, "Type_101_2p");
    EXPECT_EQ(replies[1]->user->userName, "Nadia") << "a top player's request changed only its copy";
}

TEST_F(OfflineServerTest, AListenerThatThrowsDoesNotLeaveSend) {
    // This listener is added beside the fixture's own. Its exception has to end up as one logged
    // error that carries its text.
    auto throwing = server.MessageGot.Add([](const std::string&, const std::string&) { throw std::runtime_error("boom"); });
    EXPECT_NO_THROW(server.Send(RequestCode::statsRequest, Request("Type_101_2p", kPlayerId)));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "boom"), 1);
}

TEST_F(OfflineServerTest, ConnectingAndLeavingDoNothing) {
    server.Connect();
    server.LeaveRoom();
    server.Disconnect();
    EXPECT_FALSE(server.IsConnected());
    EXPECT_TRUE(actions.empty());
}

class OfflineServerManagerTest : public testsupport::EngineFixture {
protected:
    // The manager on an inactive object, so that it is created when the test activates it.
    OfflineServerManager* MakeManager(OfflineServerManager::Assets assets) {
        holder = engine::GameObject::Create("OfflineServer");
        holder->SetActive(false);
        auto* manager = holder->AddComponent<OfflineServerManager>(std::move(assets));
        holder->SetActive(true);
        return manager;
    }

    testsupport::TempDataFolder data;
    engine::GameObject* holder = nullptr;
};

TEST_F(OfflineServerManagerTest, WritesTheSignedInPlayerIntoEveryAssetAndServesThem) {
    auto application = std::make_shared<Tessary::Application::ApplicationManager>();
    application->PlayerAccount()->SetPlayerId(42);
    application->PlayerAccount()->SetPlayerName("Vera");
    // Registered before MakeManager, because the manager looks for the signed-in player while it
    // is being activated.
    ContainerManager::Add<Tessary::Application::ApplicationManager>(application);
    auto assets = OfflineServerManager::LoadAssets();
    auto* manager = MakeManager(assets);

    for (const auto& asset : {assets.data_101_2p, assets.data_101_3p, assets.data_101_4p, assets.data_telephone_2p,
                              assets.data_telephone_3p, assets.data_telephone_4p}) {
        ASSERT_TRUE(asset);
        // The id is stored twice, at the top of the data and in the player entry, and both must
        // change together with the name.
        EXPECT_EQ(asset->userData.userId, 42);
        EXPECT_EQ(asset->userData.player.userID, 42);
        EXPECT_EQ(asset->userData.player.userName, "Vera");
    }
    ASSERT_TRUE(manager->ServerInstance());
    // Declared before the connection, so it outlives the listener that holds a reference to it.
    std::shared_ptr<StatsData> reply;
    auto c = manager->ServerInstance()->MessageGot.Add([&](const std::string&, const std::string& text) {
        reply = json::JsonSerializer::Deserialize<std::shared_ptr<StatsData>>(text);
    });
    manager->ServerInstance()->Send(RequestCode::statsRequest, Request("Type_TELEPHONE_3p", 42));
    ASSERT_TRUE(reply && reply->user);
    EXPECT_EQ(reply->user->userName, "Vera");
    EXPECT_EQ(reply->statsFilter, "Type_TELEPHONE_3p");
    // Covers loading, activation and the request together, so each of the six assets must have
    // loaded without a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // Empties the registry, since the test without an application manager depends on finding none
    // there.
    ContainerManager::Clear();
}

// One manager is asked repeatedly while the setting and the registry change, which shows that the
// choice is made at each call and not fixed on activation.
TEST_F(OfflineServerManagerTest, TheStatisticsServerFollowsTheSetting) {
    auto online = std::make_shared<testsupport::RecordingServer>();
    ContainerManager::Add<Tessary::Server::ServerBase>(online);
    auto* manager = MakeManager({});
    EXPECT_EQ(OfflineServerManager::STATS_SOURCE(), StatsSource::server) << "the default";
    EXPECT_EQ(manager->StatisticsServer(), online);
    OfflineServerManager::STATS_SOURCE() = StatsSource::offline;
    EXPECT_EQ(manager->StatisticsServer(), manager->ServerInstance());
    EXPECT_NE(manager->ServerInstance(), online);
    ContainerManager::Clear();
    // Puts the default back for later tests, and makes the last check go to the registry, which is
    // now empty.
    OfflineServerManager::STATS_SOURCE() = StatsSource::server;
    EXPECT_EQ(manager->StatisticsServer(), nullptr) << "no registered server";
}

// With nobody registered the manager warns once, leaves Nadia in place and still creates its
// server, although the other five assets are null.
TEST_F(OfflineServerManagerTest, WithoutTheApplicationManagerTheAssetsKeepTheirPlayer) {
    OfflineServerManager::Assets assets;
    assets.data_101_2p = Asset(FilterType::Type_101_2p);
    auto* manager = MakeManager(assets);
    EXPECT_EQ(assets.data_101_2p->userData.player.userName, "Nadia");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no signed-in player"), 1);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_TRUE(manager->ServerInstance());
}

TEST(OfflineServerAssets, EachShippedAssetHoldsItsFilterAndAtLeastThreeTopPlayers) {
    const std::pair<const char*, FilterType> files[] = {
        {"OfflineServer/data_101_2p", FilterType::Type_101_2p},
        {"OfflineServer/data_101_3p", FilterType::Type_101_3p},
        {"OfflineServer/data_101_4p", FilterType::Type_101_4p},
        {"OfflineServer/data_telephone_2p", FilterType::Type_TELEPHONE_2p},
        {"OfflineServer/data_telephone_3p", FilterType::Type_TELEPHONE_3p},
        {"OfflineServer/data_telephone_4p", FilterType::Type_TELEPHONE_4p},
    };
    for (const auto& [name, filter] : files) {
        SCOPED_TRACE(name);
        auto asset = OfflineServerManager::LoadAsset(name);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->userData.statsFilter, filter);
        ASSERT_TRUE(asset->userData.topPlayers);
        // Three is the most top players that a reply carries, so a shorter list would give a
        // shorter reply.
        EXPECT_GE(asset->userData.topPlayers->size(), 3u);
        // Positions must follow the list order from 1, because replies take their top players from
        // the front of the list.
        for (std::size_t i = 0; i < asset->userData.topPlayers->size(); ++i)
            EXPECT_EQ((*asset->userData.topPlayers)[i].playerPosition, static_cast<int>(i + 1));
        ASSERT_TRUE(asset->userData.lastGames);
        EXPECT_FALSE(asset->userData.lastGames->empty());
    }
}

TEST_F(OfflineServerManagerTest, AMissingOrBrokenAssetIsAWarningAndNoAsset) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "OfflineServer");
    // The JSON breaks off inside an array. The temporary stream closes at the end of this
    // statement, so the text is on disk before the load; data_101_3p is never written and stands
    // for the missing file.
    std::ofstream(folder.Path() / "OfflineServer" / "data_101_2p.json") << "{\"userData\": [";
    platform::Resources::SetAssetsPath(folder.Path());
    EXPECT_EQ(OfflineServerManager::LoadAsset("OfflineServer/data_101_2p"), nullptr);
    EXPECT_EQ(OfflineServerManager::LoadAsset("OfflineServer/data_101_3p"), nullptr);
    // The path would otherwise outlive this test and still point at its temporary folder.
    platform::Resources::SetAssetsPath({});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not readable"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "missing"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
