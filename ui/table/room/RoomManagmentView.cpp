/*
 * Fills the cards from the record's user list and, on confirm, turns the toggles into edits of
 * that same record. Card, kick toggle and manager toggle are tied to a user only by index, so the
 * lists must keep one order from opening to confirming. The edited record goes out through Updated
 * before the view hides.
 */
#include "ui/table/room/RoomManagmentView.h"

#include "application/scenes/SceneLoadingView.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "server/data/Player.h"
#include "server/data/User.h"
#include "ui/table/UserView.h"
#include "ui/table/room/RoomRecords.h"

namespace Tessary::UI {
namespace {

using PlayerPtr = std::shared_ptr<::Server::Data::Player>;

bool On(const engine::Ptr<engine::Toggle>& toggle) {
    engine::Toggle* t = toggle.Get();
    return t && t->GetGameObject().ActiveInHierarchy() && t->IsOn();
}

}  // namespace

void RoomManagmentView::Show(std::shared_ptr<::Server::Data::RoomManagmentData> data) {
    // Marks made for an earlier list must not fall on a new player.
    for (const auto& toggles : {&kickToggles, &managerToggles})
        for (const auto& toggle : *toggles)
            if (auto* t = toggle.Get()) t->SetIsOn(false);
    // Drops the connections of the previous opening, so a repeated Show leaves one listener per
    // toggle.
    managerListeners.clear();
    for (const auto& toggle : managerToggles) {
        engine::Toggle* t = toggle.Get();
        if (!t) continue;
        t->OnValueChanged.RemoveAll();
        managerListeners.emplace_back(t->OnValueChanged.Add([this, toggle](bool isOn) { OnManagerChanged(toggle.Get(), isOn); }));
    }
    if (data) ClearSecrets(*data);
    BaseTargetViewer::Show(data);
    // A missing record or list counts as zero users. With 3 users and 5 cards, cards 0 to 2 are
    // shown and 3 and 4 hidden.
    std::size_t users = data && data->users ? data->users->size() : 0;
    for (std::size_t i = 0; i < userViewers.size(); ++i) {
        UserView* card = userViewers[i].Get();
        if (!card) continue;
        if (i < users) card->Show((*data->users)[i]);
        else card->Hide();
    }
}

// Switching the others off can call this again for each of them, and the early return on isOn
// false ends that chain.
void RoomManagmentView::OnManagerChanged(engine::Toggle* current, bool isOn) {
    if (!isOn) return;
    for (const auto& toggle : managerToggles)
        if (auto* t = toggle.Get(); t && t != current) t->SetIsOn(false);
}

void RoomManagmentView::OnConfirmButtonClicked() {
    auto record = Target;
    if (!record) return;
    if (Container::ContainerManager::Contains<Application::SceneLoadingView>())
        Container::ContainerManager::Get<Application::SceneLoadingView>()->Show(Application::LoadingType::Default);
    std::size_t users = record->users ? record->users->size() : 0;
    auto kicked = Common::Serialization::MakeList<PlayerPtr>();
    for (std::size_t i = 0; i < kickToggles.size() && i < users; ++i)
        if (On(kickToggles[i])) kicked->push_back((*record->users)[i]);
    // Replaces any earlier list, so with no marks the record carries an empty list, not a null
    // one.
    record->kickedUsers = kicked;
    bool chosen = false;
    // The first marked toggle with a usable player wins; an entry without a player or user is
    // passed over.
    for (std::size_t i = 0; i < managerToggles.size() && i < users; ++i) {
        const PlayerPtr& player = (*record->users)[i];
        if (!On(managerToggles[i]) || !player || !player->user) continue;
        record->roomManager = player->user->id;
        chosen = true;
        break;
    }
    // A dialog that chose nobody keeps the manager there is: the server reads 0 as "no change",
    // but a record that names nobody would say the room has none.
    if (!chosen && record->roomManager == 0)
        if (auto* table = Gameplay::Prototype::prototype().Get()) record->roomManager = table->RoomManagerId();
    ClearSecrets(*record);
    Updated.Raise(record);
    Hide();
}

}  // namespace Tessary::UI
