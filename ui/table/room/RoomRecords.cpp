/*
 * Strips credentials from room records and checks that a record is complete before it is applied.
 */
#include "ui/table/room/RoomRecords.h"

#include "engine/core/Log.h"
#include "server/data/Player.h"
#include "server/data/User.h"

namespace Tessary::UI {
namespace {

// Tolerates a null list, null players and players without a user. The users are changed in place,
// so every holder of the same objects sees the fields emptied.
template <typename Players>
void ClearUsers(const Players& players) {
    if (!players) return;
    for (const auto& player : *players)
        if (player && player->user) {
            player->user->password.reset();
            player->user->accessToken.reset();
        }
}

}  // namespace

void ClearSecrets(::Server::Data::StartGameData& data) { ClearUsers(data.players); }

void ClearSecrets(::Server::Data::RoomManagmentData& data) {
    ClearUsers(data.users);
    ClearUsers(data.kickedUsers);
}

bool IsComplete(const ::Server::Data::StartGameData* data, std::string_view what) {
    // Tests data first because the later tests dereference it; only the first gap is named.
    const char* missing = !data ? "game data" : !data->room ? "room" : !data->specialRules ? "special rules" : nullptr;
    if (!missing) return true;
    engine::Log::Error(engine::Format("{0} without {1}: not applied", what, missing));
    return false;
}

}  // namespace Tessary::UI
