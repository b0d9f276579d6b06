/*
 * Lets a test play a round against the real game scene by handing it server messages and reading
 * back what the table shows, sends and logs. Short texts such as "6|4 4|2:R" become tiles,
 * SeatSpec and Step turn them into message data, and the fixture serializes that to JSON and
 * delivers it through the recording server. The table then handles it, and the test inspects
 * seats, hands and recorded sends. The container, the table controller and the scenes are shared
 * static state, so the fixture fills the container before loading the scene and clears it at the
 * end.
 */
#pragma once

#include "application/launcher/ApplicationLauncher.h"
#include "application/scenes/GameSceneRecovery.h"
#include "application/scenes/SceneLoadingView.h"
#include "engine/core/GameObject.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "scenes/SceneRegistry.h"
#include "scenes/StartUpScene.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/RoundOverData.h"
#include "server/data/SpecialRules.h"
#include "server/data/StartGameData.h"
#include "server/data/StepData.h"
#include "server/data/Tile.h"
#include "server/data/User.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "ui/table/HandView.h"
#include "ui/table/TableView.h"
#include "ui/table/UserView.h"

#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace testsupport {

// Tiles written "T|B" with an optional side: "6|4 4|2:R".
inline Common::Serialization::Array<std::shared_ptr<Server::Data::Tile>> TilesOf(const std::string& text) {
    // Words are split on whitespace, so an empty text gives an empty array, not null.
    auto tiles = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::Tile>>();
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        // The values sit at fixed places, so each must be a single digit: in "6|4" word[0] gives 6
        // and word[2] gives 4.
        auto tile = std::make_shared<Server::Data::Tile>(word[0] - '0', word[2] - '0');
        // A word longer than four characters carries a side, read from index 4: "4|2:R" has five
        // characters and yields "R". It must be a name that GameSide knows, because the result is
        // dereferenced at once.
        if (word.size() > 4)
            tile->side = *Common::Serialization::EnumFromName<Tessary::Gameplay::GameSide>(word.substr(4));
        tiles->push_back(tile);
    }
    return tiles;
}

// Takes the first tile only. An empty text means no tile and gives null, so Step("").Tile-style
// clearing works by passing an empty string.
inline std::shared_ptr<Server::Data::Tile> TileOf(const std::string& text) {
    return text.empty() ? nullptr : TilesOf(text)->front();
}

// A player of a test room.
struct SeatSpec {
    // Only the id is required and the constructor is implicit, so a seat list can be written as
    // {{7, "6|4"}, {8}}.
    SeatSpec(int id, std::string tiles = "", int team = -1, bool spectator = false, bool noHand = false)
        : id(id), tiles(std::move(tiles)), team(team), spectator(spectator), noHand(noHand) {}
    int id = 0;
    std::string tiles;  // its hand, "T|B ..."
    int team = -1;
    bool spectator = false;
    // Leaves the player's hand null. Empty tiles without this flag give a hand that exists but
    // holds nothing.
    bool noHand = false;
};

// One step the server sends (startStep or finishStep), written as a chain:
// Step(7).Tile("1|2").At(GameSide::R).Exposed("3|4:L").TileSum(5).Json().
class Step {
public:
    // Each setter changes the one StepData and returns the chain itself, so calls may come in any
    // order and a repeated setter overwrites the earlier value.
    explicit Step(int playerId) { step.playerId = playerId; }
    Step& Tile(const std::string& tile) { step.tile = TileOf(tile); return *this; }
    Step& At(Tessary::Gameplay::GameSide side) { step.side = side; return *this; }
    Step& Exposed(const std::string& tiles) { step.exposed = TilesOf(tiles); return *this; }
    // Sends a null list, which differs from Exposed("") with its empty one.
    Step& NoExposed() { step.exposed = nullptr; return *this; }
    Step& Closed(int n) { step.closed = n; return *this; }
    Step& Extra(int n) { step.extra = n; return *this; }
    Step& Points(int n) { step.points = n; return *this; }
    Step& TileSum(int n) { step.tileSum = n; return *this; }
    Step& Vertical(const std::string& tile) { step.vertical = TileOf(tile); return *this; }
    std::string Json() const { return Common::Serialization::JsonSerializer::Serialize(step); }

private:
    Server::Data::StepData step;
};

// The game scene as a room's table loads it, with the real views and controller: the shell's
// loading overlay, a signed-in account (user 7, 2500 coins) and a game-server facade that keeps
// what the table sends and hands it the server's messages. No connection watchdog, so an error
// line is only counted here (in the program it reloads the scene).
class GameTableFixture : public EngineFixture {
protected:
    static constexpr int LOCAL = 7;

    // Everything the scene may look up in the container is registered before LoadScene, so the
    // order of these steps matters.
    GameTableFixture() {
        using Container::ContainerManager;
        using namespace Tessary::Application;
        scenes::RegisterScenes(Scenes());
        ApplicationLauncher::firstLaunch() = false;
        holder = engine::GameObject::Instantiate(scenes::SceneLoadingHolderPrefab());
        // Loading "Game" would otherwise take the holder away with the old scene, leaving the
        // overlay pointer dangling.
        engine::GameObject::DontDestroyOnLoad(holder);
        overlay = holder->GetComponentInChildren<SceneLoadingView>(true);
        // The overlay component belongs to its game object, so the container gets a pointer that
        // does not delete it.
        ContainerManager::Add<SceneLoadingView>(ContainerManager::NonOwning(overlay));
        manager = std::make_shared<ApplicationManager>();
        ContainerManager::Add<ApplicationManager>(manager);
        auto account = manager->PlayerAccount();
        account->Authenticated = true;
        account->SetPlayerId(LOCAL);
        account->SetPlayerName("Tester");
        account->SetCurrency(Common::Economics::CurrencyCode::coins, 2500);
        server = std::make_shared<RecordingServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        Scenes().LoadScene("Game");
        Runner().RunFrames(2);
        // Drops whatever the scene sent while loading, so that Sent reports only what the test
        // itself causes.
        server->sent.clear();
    }
    // The container is static and outlives the fixture, so entries left in it would reach the next
    // test.
    ~GameTableFixture() override { Container::ContainerManager::Clear(); }

    Tessary::Gameplay::Prototype* Table() const { return Tessary::Gameplay::Prototype::prototype().Get(); }
    // The index is a place in the controller's usersView, not a player id, and must be within its
    // range.
    Tessary::UI::UserView* Seat(std::size_t i) const { return Table()->usersView[i].Get(); }
    Tessary::UI::TableView* Line() const { return Table()->TableView().Get(); }

    // The server's message, handled as the frame pump hands it over.
    void Deliver(const std::string& action, const std::string& data) { server->Deliver(action, data); }
    void Frames(int n = 1) { Runner().RunFrames(n); }
    void Seconds(double s) { Runner().RunSeconds(s); }

    // Builds a complete start message in memory, with one player for each seat in the given order.
    // Nothing reaches the table until it is serialized and delivered, so a test can first change
    // fields of the returned data.
    static std::shared_ptr<Server::Data::StartGameData> Game(const std::vector<SeatSpec>& seats,
                                                             const std::string& gameType = "DOMINO101",
                                                             int roomManager = LOCAL, int actionTime = 30) {
        auto data = std::make_shared<Server::Data::StartGameData>();
        data->players = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::Player>>();
        for (const SeatSpec& s : seats) {
            auto player = std::make_shared<Server::Data::Player>();
            player->user = std::make_shared<Server::Data::User>();
            player->user->id = s.id;
            player->user->userName = "Player" + std::to_string(s.id);
            player->team = s.team;
            player->isSpectator = s.spectator;
            if (!s.noHand) {
                player->hand = std::make_shared<Server::Data::Hand>();
                player->hand->ownerId = s.id;
                auto tiles = TilesOf(s.tiles);
                // The hand wants a plain vector while TilesOf returns a serialization array, so
                // the tile pointers are copied over.
                player->hand->tiles = std::make_shared<std::vector<std::shared_ptr<Server::Data::Tile>>>(tiles->begin(),
                                                                                                         tiles->end());
            }
            data->players->push_back(player);
        }
        data->room = std::make_shared<Server::Data::RoomData>();
        data->room->gameType = gameType;
        // Spectators count too: three seats with one spectator among them give 3.
        data->room->usersAmount = static_cast<int>(seats.size());
        data->room->bet = 100;
        data->room->actionTime = actionTime;
        data->specialRules = std::make_shared<Server::Data::SpecialRules>();
        data->roomManager = roomManager;
        return data;
    }
    static std::string Json(const std::shared_ptr<Server::Data::StartGameData>& data) {
        return Common::Serialization::JsonSerializer::Serialize(data);
    }
    // roundOver of round 1 for these players: no winners, 10 points, 15 s to answer.
    static std::string Result(const std::vector<SeatSpec>& seats, bool animation = true) {
        Tessary::Server::RoundOverData data;
        // Uses Game's defaults, so the result carries the type "DOMINO101" even if the round was
        // started with another.
        data.gameData = Game(seats);
        // An empty list rather than null, so that no winners is stated explicitly.
        data.winners = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::Player>>();
        data.round = 1;
        data.score = 10;
        data.remainTime = 15;
        data.playAnimation = animation;
        return Common::Serialization::JsonSerializer::Serialize(data);
    }
    // gameStart for these players.
    void StartRound(const std::vector<SeatSpec>& seats, const std::string& gameType = "DOMINO101") {
        // The data goes through JSON instead of being handed over as an object, so its
        // serialization is exercised as well.
        Deliver("gameStart", Json(Game(seats, gameType)));
    }

    // The sends of one request code, oldest first.
    std::vector<std::string> Sent(Tessary::Server::RequestCode code) const {
        // Recording order is kept, and no match gives an empty vector.
        std::vector<std::string> out;
        for (const auto& s : server->sent)
            if (s.code == code) out.push_back(s.data);
        return out;
    }
    // A line of play as "T|B T|B ...".
    static std::string Pips(const Tessary::Gameplay::TileList& line) {
        // A null line gives an empty text and a null tile prints as "null". The space is added
        // only once something is written, so two tiles give "6|4 4|2" with no space at either end.
        std::string out;
        if (line)
            for (const auto& t : *line) out += (out.empty() ? "" : " ") + (t ? t->ToString() : std::string("null"));
        return out;
    }
    // The hand of the seated user `id` as "T|B ...".
    std::string HandOf(int id) const {
        // A missing hand and an empty one both read as "", while an unknown id gives "<not
        // seated>", so a test can tell an absent player from one without tiles. The user list
        // itself must exist.
        for (const auto& p : *Table()->Users())
            if (p->user->id == id) return p->hand && p->hand->tiles ? Pips(p->hand->tiles) : "";
        return "<not seated>";
    }
    std::shared_ptr<Server::Data::Player> PlayerOf(int id) const {
        // Returns the table's own player object, not a copy, or null when nobody has the id.
        for (const auto& p : *Table()->Users())
            if (p->user->id == id) return p;
        return nullptr;
    }
    // Error lines and warnings logged since the last call.
    std::vector<std::string> Errors() const { return log.At(engine::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return log.At(engine::LogLevel::Warning); }
    bool ReloadRequested() const { return Tessary::Application::GameSceneRecovery::Pending(); }
    // Reads the overlay object's own active flag, whereas Shown below also takes the parents into
    // account.
    bool OverlayShown() const { return overlay->GetGameObject().ActiveSelf(); }

    // Declared first among the fixture's members, so it is destroyed after the manager and the
    // server.
    TempDataFolder data;
    // Both raw pointers refer to objects the engine owns; the fixture never deletes them.
    engine::GameObject* holder = nullptr;
    Tessary::Application::SceneLoadingView* overlay = nullptr;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    // Shared with the container, and held here so that tests can deliver messages and read the
    // sends directly.
    std::shared_ptr<RecordingServer> server;
};

}  // namespace testsupport

namespace testsupport {

// Whether a view's panel is up.
template <typename V>
bool Shown(const engine::Ptr<V>& view) {
    // A null view, a view without a panel, and a panel under an inactive parent all count as not
    // shown.
    auto* v = view.Get();
    return v && v->ObjectToHide() && v->ObjectToHide()->ActiveInHierarchy();
}

}  // namespace testsupport
