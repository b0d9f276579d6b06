// One frame of the game scene's waiting room while the manager drags a card back and forth
// between the rival zone and the players in the room: the pointer's hit test, the drag with its
// gap, the zones' enter and exit reports, the seating watch and the layout. No drawing.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/SimulatedInput.h"
#include "engine/runtime/UiSystems.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "platform/files/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/SceneRegistry.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/SpecialRules.h"
#include "server/data/StartGameData.h"
#include "server/data/User.h"
#include "ui/table/UserView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/seating/Draggable.h"
#include "ui/table/seating/DropZone.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// The same id serves as the first player, the signed-in account, the table's user and the room's
// manager. They must agree for this client to act as the manager.
constexpr int MANAGER = 7;

// Describes a room with three seated players and one spectator. The ids are 7, 11, 12 and 13,
// because index 0 takes MANAGER and the others take 10 + i.
std::shared_ptr<Server::Data::StartGameData> FourPlayers() {
    auto data = std::make_shared<Server::Data::StartGameData>();
    data->players = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::Player>>();
    // Two players in team 0, one in team 1, and -1 for the last, which the loop turns into a
    // spectator. The drag picks its card by that index, 3, so the order matters.
    int teams[] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
        auto player = std::make_shared<Server::Data::Player>();
        player->user = std::make_shared<Server::Data::User>();
        player->user->id = i == 0 ? MANAGER : 10 + i;
        player->user->userName = "Player " + std::to_string(i);
        player->user->coins = 1000;
        player->team = teams[i];
        player->isSpectator = teams[i] < 0;
        data->players->push_back(player);
    }
    data->specialRules = std::make_shared<Server::Data::SpecialRules>();
    data->room = std::make_shared<Server::Data::RoomData>();
    data->room->gameType = "DOMINO101";
    data->room->usersAmount = 4;
    data->room->bet = 100;
    data->room->actionTime = 30;
    data->room->password = "246810";
    data->roomManager = MANAGER;
    return data;
}

// Brings the waiting room to the point where a card is already being dragged, so the benchmark
// times nothing but frames of the drag. The pointers lead into the loaded scene and are valid
// until the destructor destroys it.
struct RoomWithADrag {
    RoomWithADrag() {
        engine::Log::SetQuiet(true);
        // The process id keeps two runs at the same time from sharing a folder, which the
        // destructor deletes.
        folder = std::filesystem::temp_directory_path() / ("waiting-room-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The folder and the store are opened before the application manager and the scene are
        // created, so neither works on the user's real data.
        platform::DataFolder::SetPath(folder);
        platform::KeyValueStore::OpenCurrent(folder);
        engine::Screen::SetSize(1920, 1080);
        engine::InstallUiSystems(engine);
        auto manager = std::make_shared<Tessary::Application::ApplicationManager>();
        manager->PlayerAccount()->SetPlayerId(MANAGER);
        Container::ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        scenes::RegisterScenes(engine.Scenes());
        engine.Scenes().LoadScene("Game");
        engine.Step(1.0 / 60);
        auto* table = Tessary::Gameplay::Prototype::prototype().Get();
        table->SetUserId(MANAGER);
        table->SetRoomManagerId(MANAGER);
        room = table->prebattleView.Get();
        room->Show(FourPlayers());
        // A frame passes before the centres are read, so that the positions come from a room that
        // has been laid out.
        engine.Step(1.0 / 60);
        rivals = engine::SimulatedInput::CenterOf(room->revealZone->GetGameObject());
        inRoom = engine::SimulatedInput::CenterOf(room->playerInRoom->GetGameObject());
        // The watching player's card, pressed and pulled out of the room.
        engine::GameObject& card = room->userViewers[3]->GetGameObject();
        // Null if the card has no Draggable; the benchmark checks for this before it starts.
        drag = card.GetComponent<Common::GUI::Draggable>();
        // The press and the move get a frame each, so the card is seen pressed before the pointer
        // travels. The move ends 40 units off the centre of the room's zone.
        engine::SimulatedInput::PointerDown(engine::SimulatedInput::CenterOf(card));
        engine.Step(1.0 / 60);
        engine::SimulatedInput::PointerMove(inRoom + glm::vec2(0, 40));
        engine.Step(1.0 / 60);
    }
    // The order matters: scene objects go first, while the container and the store they may use
    // still exist, and the store is closed before its folder is deleted.
    ~RoomWithADrag() {
        engine.Scenes().DestroyAll();
        Container::ContainerManager::Clear();
        platform::KeyValueStore::CloseCurrent();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    engine::Engine engine;
    Tessary::UI::PrebattleView* room = nullptr;
    Common::GUI::Draggable* drag = nullptr;
    glm::vec2 rivals{}, inRoom{};
};

// The pointer changes zone on every iteration, starting with the rival zone, so each timed frame
// has a crossing to handle. A resting pointer would measure a cheaper frame.
void BM_WaitingRoomFrameDuringADrag(benchmark::State& state) {
    RoomWithADrag scene;
    // Without a live drag the loop would time idle frames, so the run is reported as an error
    // instead.
    if (!scene.drag || !scene.drag->IsDragging()) {
        state.SkipWithError("the card is not dragged");
        return;
    }
    bool overRivals = false;
    for (auto _ : state) {
        overRivals = !overRivals;
        engine::SimulatedInput::PointerMove(overRivals ? scene.rivals : scene.inRoom);
        scene.engine.Step(1.0 / 60);
    }
    // Checked again at the end, because a drag lost midway would make the average too low.
    if (!scene.drag->IsDragging()) state.SkipWithError("the drag ended");
    // A fixed figure printed beside the measured time for comparison; it is not measured.
    state.counters["target_ms"] = 1;
}
BENCHMARK(BM_WaitingRoomFrameDuringADrag)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
