/*
 * Fills rows from a list of rooms, reusing the rows it has and making more from the prefab when
 * the list outgrows them. roomViewers and rowClicks grow together, so one index names a row and
 * its click subscription. A click on a row passes through OnRoomClicked, which marks the game as
 * private and multiplayer before RoomChoosen is raised.
 */
#include "ui/lobby/rooms/RoomsView.h"

#include "engine/core/GameObject.h"
#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"

namespace Tessary::UI {

using ::Server::Data::RoomData;
using ::Server::Data::RoomsData;

void RoomsView::OnCreated() {
    BaseTargetViewer::OnCreated();
    // The scene's row takes index 0, so MakeRow is first needed for the second room.
    if (RoomView* first = roomViewTemplete.Get()) {
        roomViewers.emplace_back(first);
        rowClicks.emplace_back();
    }
}

void RoomsView::Show(std::shared_ptr<RoomsData> rooms) {
    // A null list becomes an empty one, so the code below needs no further test. A missing inner
    // list is filled in on the caller's own object.
    if (!rooms) rooms = std::make_shared<RoomsData>();
    if (!rooms->rooms) rooms->rooms = Common::Serialization::MakeList<std::shared_ptr<RoomData>>();
    BaseTargetViewer::Show(rooms);
    // Hiding every row first clears leftovers: going from 5 rooms to 2 leaves rows 2 to 4 hidden.
    for (const auto& row : roomViewers)
        if (RoomView* view = row.Get()) view->Hide();
    const auto& list = *rooms->rooms;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // With 1 row and 3 rooms, i = 1 and i = 2 each append a row, which then sits at index i.
        RoomView* row = i < roomViewers.size() ? roomViewers[i].Get() : MakeRow();
        if (!row) continue;
        // Replacing the subscription keeps the row's click subscribed once.
        rowClicks[i] = row->RoomClicked.Add([this](const std::shared_ptr<RoomData>& room) { OnRoomClicked(room); });
        row->Show(list[i]);
    }
}

RoomView* RoomsView::MakeRow() {
    RoomView* first = roomViewTemplete.Get();
    if (!first || !roomViewPrefab) return nullptr;
    engine::GameObject& model = first->GetGameObject();
    engine::GameObject* copy = engine::GameObject::Instantiate(roomViewPrefab, model.Parent());
    if (!copy) return nullptr;
    copy->Transform().localScale = model.Transform().localScale;
    copy->Transform().anchoredPosition = model.Transform().anchoredPosition;
    RoomView* row = copy->GetComponent<RoomView>();
    // A copy without a RoomView is stored as a null handle, which keeps both vectors the same
    // length; later shows skip it.
    roomViewers.emplace_back(row);
    rowClicks.emplace_back();
    return row;
}

void RoomsView::OnRoomClicked(const std::shared_ptr<RoomData>& room) {
    using Container::ContainerManager;
    if (ContainerManager::Contains<Application::ApplicationManager>()) {
        auto manager = ContainerManager::Get<Application::ApplicationManager>();
        // Both flags are set before the signal, so its listeners already see them.
        manager->IsMultiplayer = true;
        manager->PrivateRoom = true;
    }
    RoomChoosen.Raise(room, false);
}

}  // namespace Tessary::UI
