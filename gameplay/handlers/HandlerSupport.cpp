/*
 * Steps the table's message handlers share: finding players, showing or hiding the overlay and the
 * banner, resetting the table's display. Services are looked up through Registered on each call,
 * so a missing one turns the call into a no-op or a fallback, and a later registration is picked
 * up.
 */
#include "gameplay/handlers/HandlerSupport.h"

#include "application/advertisement/AdvertisementManager.h"
#include "application/scenes/SceneLoadingView.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Player.h"
#include "server/data/User.h"
#include "ui/table/TableView.h"
#include "ui/table/UserView.h"

namespace Tessary::Gameplay::Handlers {

int LocalPlayerId(const IGameplayContext& context) {
    if (auto manager = Registered<Application::ApplicationManager>()) return manager->PlayerAccount()->PlayerId();
    return context.UserId();
}

std::optional<int> IdOf(const ::Server::Data::Player* player) {
    if (!player || !player->user) return std::nullopt;
    return player->user->id;
}

std::shared_ptr<::Server::Data::Player> FindPlayer(const PlayerList& players, int id) {
    if (!players) return nullptr;
    // An empty optional never equals an int, so a player without a user is skipped, even when id
    // is 0.
    for (const auto& player : *players)
        if (IdOf(player.get()) == id) return player;
    return nullptr;
}

void ShowLoadingOverlay() {
    if (auto overlay = Registered<Application::SceneLoadingView>()) overlay->Show(Application::LoadingType::Default);
}

void HideLoadingOverlay() {
    if (auto overlay = Registered<Application::SceneLoadingView>()) overlay->Hide();
}

void HideDefaultBanner(bool evenUnavailable, bool clearLoaded) {
    auto ads = Registered<Application::AdvertisementManager>();
    // With evenUnavailable true the availability check is not made at all; a missing service still
    // ends the call.
    if (!ads || (!evenUnavailable && !ads->IsAvailable())) return;
    auto banner = ads->GetAdvertisement(Application::AdvertisementPlaces::DefaultBanner);
    if (!banner) return;
    // Dropped before Hide, so that a load finishing later has no callback left to run.
    if (clearLoaded) banner->OnAdLoaded = nullptr;
    banner->Hide();
}

void ClearGhosts(const IGameplayContext& context) {
    if (UI::TableView* table = context.TableView().Get()) table->Highlight({});
}

void EndEveryTurn(const IGameplayContext& context) {
    for (const auto& seat : context.UsersView())
        if (UI::UserView* view = seat.Get()) view->OnUserFinishStep();
}

void SetActive(const engine::Ptr<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace Tessary::Gameplay::Handlers
