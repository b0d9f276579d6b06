#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/IGameplayContext.h"

#include <memory>
#include <string>
#include <string_view>

namespace Tessary::Gameplay::Handlers {

// A service of the container, or null when none is registered (without the container's line).
template <typename T>
std::shared_ptr<T> Registered() {
    return Container::ContainerManager::Contains<T>() ? Container::ContainerManager::Get<T>() : nullptr;
}

// The record a message's data holds; null for the JSON null. A text that is no record of T
// gives one error line naming `what` (in the game scene an error line reloads the scene, which
// asks the server for the whole table again) and null.
template <typename T>
std::shared_ptr<T> ReadRecord(const std::string& data, std::string_view what) {
    try {
        return Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<T>>(data);
    } catch (const Common::Serialization::JsonException& e) {
        engine::Log::Error(engine::Format("{0}: unreadable message: {1}", what, e.what()));
        return nullptr;
    }
}

// As ReadRecord, and the JSON null too gives the error line: for the messages that cannot be
// applied without their record.
template <typename T>
std::shared_ptr<T> RequireRecord(const std::string& data, std::string_view what) {
    bool unreadable = false;
    std::shared_ptr<T> record;
    try {
        record = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<T>>(data);
    } catch (const Common::Serialization::JsonException& e) {
        unreadable = true;
        engine::Log::Error(engine::Format("{0}: unreadable message: {1}", what, e.what()));
    }
    if (!record && !unreadable) engine::Log::Error(engine::Format("{0}: the message holds no record", what));
    return record;
}

// The signed-in player's id (PlayerAccount.PlayerId); the context's UserId without an
// application manager.
int LocalPlayerId(const IGameplayContext& context);

// The user id of a player; none for a missing player or user.
std::optional<int> IdOf(const ::Server::Data::Player* player);
// The first of `players` whose user has `id`, or null.
std::shared_ptr<::Server::Data::Player> FindPlayer(const PlayerList& players, int id);

// The loading overlay, when one is registered.
void ShowLoadingOverlay();
void HideLoadingOverlay();
// The DefaultBanner advert hidden when the advert service is registered (and available, unless
// `evenUnavailable`); `clearLoaded` also drops its loaded callback.
void HideDefaultBanner(bool evenUnavailable, bool clearLoaded);

// Clears the ghosts of the round's table view, when there is one: a ghost laid for an earlier
// turn or an earlier list of exposed tiles may no longer be a legal place.
void ClearGhosts(const IGameplayContext& context);
// Ends the turn display of every seat, in seat order.
void EndEveryTurn(const IGameplayContext& context);

// Shows or hides a scene object that may be gone.
void SetActive(const engine::Ptr<engine::GameObject>& object, bool active);

}  // namespace Tessary::Gameplay::Handlers
