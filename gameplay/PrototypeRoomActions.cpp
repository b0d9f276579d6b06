// The table controller's waiting-room buttons and the room manager's two dialogs.
#include "application/scenes/SceneLoadingView.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Player.h"
#include "server/data/RoomManagmentData.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/room/RoomManagmentView.h"

namespace Tessary::Gameplay {

using Container::ContainerManager;

void Prototype::OnSetupButtonClicked() {
    if (auto* view = prebattleView.Get()) view->Show(nullptr);
}

void Prototype::OnConfirmButtonClicked() {
    if (auto server = ContainerManager::Get<Server::ServerBase>()) server->Send(Server::RequestCode::accept, "");
    if (ContainerManager::Contains<Application::SceneLoadingView>())
        ContainerManager::Get<Application::SceneLoadingView>()->Show(Application::LoadingType::Default);
    if (auto* view = roundConfirmationView.Get()) view->Hide();
}

void Prototype::OnManagerAssignButtonClicked() { OpenRoomDialog(managerAssignView); }

void Prototype::OnRemovePlayerButtonClicked() { OpenRoomDialog(removePlayerView); }

void Prototype::OpenRoomDialog(const engine::Ptr<UI::RoomManagmentView>& dialog) {
    if (userId != roomManagerId) return;
    UI::RoomManagmentView* view = dialog.Get();
    if (!view) return;
    int self = 0;
    if (ContainerManager::Contains<Application::ApplicationManager>())
        self = ContainerManager::Get<Application::ApplicationManager>()->PlayerAccount()->PlayerId();
    auto data = std::make_shared<::Server::Data::RoomManagmentData>();
    data->users = Common::Serialization::MakeList<std::shared_ptr<::Server::Data::Player>>();
    const PlayerList& players = users && !users->empty() ? users : PrestartUsers();
    if (players)
        for (const auto& player : *players)
            if (player && !(player->user && player->user->id == self)) data->users->push_back(player);
    view->Updated.Remove(this, &Prototype::OnRoomChanged);
    view->Updated.Add(this, &Prototype::OnRoomChanged);
    view->Show(data);
}

void Prototype::OnRoomChanged(std::shared_ptr<::Server::Data::RoomManagmentData> roomManagmentData) {
    if (auto server = ContainerManager::Get<Server::ServerBase>())
        server->Send(Server::RequestCode::roomManagement, Common::Serialization::JsonSerializer::Serialize(roomManagmentData));
}

}  // namespace Tessary::Gameplay
