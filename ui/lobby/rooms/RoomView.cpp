/*
 * Shows one room in a row's three texts and turns the row's two buttons into a signal and a server
 * request. Both buttons act on Target, the room the row was last given.
 */
#include "ui/lobby/rooms/RoomView.h"

#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "server/link/ServerBase.h"

namespace Tessary::UI {

void RoomView::Show(std::shared_ptr<::Server::Data::RoomData> room) {
    // `room` is moved from here, so the lines below read Target instead.
    BaseTargetViewer::Show(std::move(room));
    const auto& shown = Target;
    // A null room and a room without a name both give an empty text.
    if (engine::Text* text = roomName.Get()) text->SetText(shown ? shown->name.value_or("") : "");
    if (engine::Text* text = roomId.Get()) text->SetText(engine::Format("id: {0}", shown ? shown->roomid.value_or("") : ""));
    if (engine::Text* text = roomPassword.Get())
        text->SetText(engine::Format("password: {0}", shown ? shown->password.value_or("") : ""));
}

void RoomView::OnRoomClicked() {
    // Held for the call: a listener may show this row another room.
    auto room = Target;
    RoomClicked.Raise(room);
}

void RoomView::OnRemoveClicked() {
    using Container::ContainerManager;
    // Without a room or a registered server nothing is sent, yet the row still hides. No answer is
    // awaited.
    if (Target && ContainerManager::Contains<Server::ServerBase>())
        ContainerManager::Get<Server::ServerBase>()->Send(Server::RequestCode::removeRoom, Target->roomid.value_or(""));
    Hide();
}

}  // namespace Tessary::UI
