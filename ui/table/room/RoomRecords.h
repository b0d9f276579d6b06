#pragma once

#include "server/data/RoomManagmentData.h"
#include "server/data/StartGameData.h"

#include <string_view>

namespace Tessary::UI {

// Drops every user's password and access token from the record in place (shared players stay
// shared), so that nothing the table sends carries them.
void ClearSecrets(::Server::Data::StartGameData& data);
void ClearSecrets(::Server::Data::RoomManagmentData& data);

// Whether a room record from the server can be applied: it has its room and its rules. Otherwise
// one error line names `what`: in the game scene that reloads the scene, which asks the server
// for the whole table again.
bool IsComplete(const ::Server::Data::StartGameData* data, std::string_view what);

}  // namespace Tessary::UI
