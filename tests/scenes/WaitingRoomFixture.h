#pragma once

#include "application/localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "scenes/SceneRegistry.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/SpecialRules.h"
#include "server/data/StartGameData.h"
#include "server/data/User.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "ui/table/UserView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/seating/Draggable.h"
#include "ui/table/seating/DropZone.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The local player's account id.
inline constexpr int ME = 7;

// One player of a room record: id, name, team (-1 unseated) and coins.
struct Seat {
    int id;
    const char* name;
    int team;
    int coins = 1000;
};

// The game scene with a signed-in account (id 7, "Tester", in a private multiplayer room), the
// built-in texts, and a game-server facade that keeps what the table sends. The room's records
// are handed to the views as the waiting-room handlers will hand them; tests touch and drag at
// the places a player would.
class WaitingRoomFixture : public EngineFixture {
protected:
    WaitingRoomFixture() {
        using Container::ContainerManager;
        manager = std::make_shared<Tessary::Application::ApplicationManager>();
        auto account = manager->PlayerAccount();
        account->Authenticated = true;
        account->SetPlayerId(ME);
        account->SetPlayerName("Tester");
        manager->IsMultiplayer = true;
        manager->PrivateRoom = true;
        ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        texts = std::make_shared<Tessary::Localization::LocalizationManager>();
        ContainerManager::Add<Tessary::Localization::LocalizationManager>(texts);
        scenes::RegisterScenes(Scenes());
        LoadGameScene();
    }
    // Loads the game scene afresh (its texts in the language chosen by then).
    void LoadGameScene() {
        Scenes().LoadScene("Game");
        Runner().RunFrames(2);
        table = Tessary::Gameplay::Prototype::prototype().Get();
        room = table->prebattleView.Get();
        server->sent.clear();
    }
    ~WaitingRoomFixture() override {
        Container::ContainerManager::Clear();
        engine::Screen::SetSize(1920, 1080);
    }

    // A room record: `players` in order, managed by `manager`.
    static std::shared_ptr<Server::Data::StartGameData> Room(const std::vector<Seat>& players, int roomManager = ME,
                                                             int usersAmount = 4, int bet = 100,
                                                             const std::string& gameType = "DOMINO101") {
        auto data = std::make_shared<Server::Data::StartGameData>();
        data->players = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::Player>>();
        for (const Seat& seat : players) {
            auto player = std::make_shared<Server::Data::Player>();
            player->user = std::make_shared<Server::Data::User>();
            player->user->id = seat.id;
            player->user->userName = seat.name;
            player->user->coins = seat.coins;
            player->team = seat.team;
            player->isSpectator = seat.team < 0;
            data->players->push_back(player);
        }
        data->specialRules = std::make_shared<Server::Data::SpecialRules>();
        data->room = std::make_shared<Server::Data::RoomData>();
        data->room->name = "Friday";
        data->room->gameType = gameType;
        data->room->usersAmount = usersAmount;
        data->room->bet = bet;
        data->room->actionTime = 30;
        data->room->password = "246810";
        data->room->isMultiplayer = true;
        data->roomManager = roomManager;
        return data;
    }

    // What gamePrestart does to the table before it shows the waiting room, then the frames that
    // follow (the watch's first look at the seating).
    void OpenRoom(std::shared_ptr<Server::Data::StartGameData> data) {
        using Tessary::Gameplay::Prototype;
        Prototype::GameState() = Tessary::Gameplay::GameState::PreGame;
        table->SetUserId(ME);
        table->SetRoomManagerId(data->roomManager);
        room->Show(data);
        Runner().RunFrames(2);
    }
    // What gamePrestartUpdate does: a copy of the record as the server would send it.
    void ServerUpdate(const std::shared_ptr<Server::Data::StartGameData>& data) {
        using Common::Serialization::JsonSerializer;
        table->SetRoomManagerId(data->roomManager);
        room->UpdateSetup(JsonSerializer::Deserialize<std::shared_ptr<Server::Data::StartGameData>>(JsonSerializer::Serialize(data)));
        Runner().RunFrames(2);
    }

    Tessary::UI::UserView* Card(int index) const { return room->userViewers.at(index).Get(); }
    engine::GameObject* ZoneObject(Common::GUI::DropZone* zone) const { return &zone->GetGameObject(); }
    Common::GUI::DropZone* Yours() const { return room->yourZone.Get(); }
    Common::GUI::DropZone* Rivals() const { return room->revealZone.Get(); }
    Common::GUI::DropZone* InRoom() const { return room->playerInRoom.Get(); }
    // The zone a card sits in, by name ("YourZone", "RivalZone", "PlayersInRoom").
    std::string ZoneOf(int card) const { return Card(card)->GetGameObject().Parent()->Name(); }

    static glm::vec2 Centre(const engine::GameObject& object) { return engine::SimulatedInput::CenterOf(object); }

    // A press on the card, `steps` moves of one frame each to `to`, and the release, each in a
    // frame of its own; `during` runs after every move.
    void Drag(int card, glm::vec2 to, int steps = 6, const std::function<void()>& during = {}) {
        Runner().Step();
        glm::vec2 from = Centre(Card(card)->GetGameObject());
        engine::SimulatedInput::PointerDown(from);
        Runner().Step();
        for (int i = 1; i <= steps; ++i) {
            engine::SimulatedInput::PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Runner().Step();
            if (during) during();
        }
        engine::SimulatedInput::PointerUp(to);
        Runner().RunFrames(2);
    }
    void DragTo(int card, Common::GUI::DropZone* zone, int steps = 6) { Drag(card, Centre(*ZoneObject(zone)), steps); }
    // A press where a player would touch the object, then the frames of the click.
    void Tap(const engine::GameObject& object) {
        Runner().Step();
        engine::SimulatedInput::ClickOn(object);
        Runner().RunFrames(2);
    }
    // The object at `path` below the game canvas.
    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("GameCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    static std::string TextAt(const std::string& path) {
        engine::GameObject* o = At(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    // The waiting room's parts.
    static constexpr const char* CARD = "Panels/WaitingRoom/Panel/Card/";
    static std::string Part(const std::string& rest) { return std::string(CARD) + rest; }

    // The gamePrestartUpdate records sent so far, read back.
    std::vector<std::shared_ptr<Server::Data::StartGameData>> Updates() const {
        std::vector<std::shared_ptr<Server::Data::StartGameData>> out;
        for (const auto& s : server->sent)
            if (s.code == Tessary::Server::RequestCode::gamePrestartUpdate)
                out.push_back(Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Server::Data::StartGameData>>(s.data));
        return out;
    }
    int Sends(Tessary::Server::RequestCode code) const { return server->Count(code); }
    // The team of user `id` in a record (-2 when it is not there).
    static int TeamOf(const Server::Data::StartGameData& data, int id) {
        for (const auto& p : *data.players)
            if (p->user->id == id) return p->isSpectator ? -1 : p->team;
        return -2;
    }
    std::string Tr(const std::string& id) const { return texts->GetTranslate(id).value_or(""); }

    TempDataFolder data;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    std::shared_ptr<RecordingServer> server = std::make_shared<RecordingServer>();
    std::shared_ptr<Tessary::Localization::LocalizationManager> texts;
    Tessary::Gameplay::Prototype* table = nullptr;
    Tessary::UI::PrebattleView* room = nullptr;
};

}  // namespace testsupport
