// The table controller's waiting-room and room buttons and the room manager's two dialogs.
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

namespace {

// What the dialog lists and sends of a player: a copy, so that the round's own records stay as
// the server sent them, without the user's password and access token. A player chosen in both
// of the dialog's lists is this one copy twice, which the codec writes once and then refers to.
std::shared_ptr<::Server::Data::Player> OutgoingCopy(const ::Server::Data::Player& player) {
    auto copy = std::make_shared<::Server::Data::Player>(player);
    if (player.user) {
        copy->user = std::make_shared<::Server::Data::User>(*player.user);
        copy->user->password.reset();
        copy->user->accessToken.reset();
    }
    return copy;
}

}  // namespace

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
    // A kick alone keeps the manager the room has.
    data->roomManager = roomManagerId;
    data->users = Common::Serialization::MakeList<std::shared_ptr<::Server::Data::Player>>();
    const PlayerList& players = users && !users->empty() ? users : PrestartUsers();
    if (players)
        for (const auto& player : *players)
            if (player && !(player->user && player->user->id == self)) data->users->push_back(OutgoingCopy(*player));
    view->Updated.Remove(this, &Prototype::OnRoomChanged);
    view->Updated.Add(this, &Prototype::OnRoomChanged);
    view->Show(data);
}

void Prototype::OnRoomChanged(std::shared_ptr<::Server::Data::RoomManagmentData> roomManagmentData) {
    if (auto server = ContainerManager::Get<Server::ServerBase>())
        server->Send(Server::RequestCode::roomManagement, Common::Serialization::JsonSerializer::Serialize(roomManagmentData));
}

void Prototype::SendTerminateRoom() {
    if (auto server = ContainerManager::Get<Server::ServerBase>()) server->Send(Server::RequestCode::terminateRoom, "");
}

void Prototype::SendLeaveRoom() {
    if (auto server = ContainerManager::Get<Server::ServerBase>()) server->Send(Server::RequestCode::removeRoom, "");
}

void Prototype::SendCancelGame() {
    if (auto server = ContainerManager::Get<Server::ServerBase>()) server->Send(Server::RequestCode::accept, "");
}

}  // namespace Tessary::Gameplay
