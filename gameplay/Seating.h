#pragma once

#include "gameplay/IGameplayContext.h"

namespace Server::Data {
class StartGameData;
}

namespace Tessary::Gameplay {

// Puts a round's players in the table's seats, for a round start and for the rebuild of a
// running game alike. Main thread only.
namespace Seating {

// Drops the watching players from `data.players` (the filtered array replaces it) and seats the
// others: appended to the context's Users, each shown by a seat view and found by its user id in
// UserViewers. A seated local player sits in seat 0 and the others follow in the server's order,
// wrapping round; the local player's hand and tiles are marked as its own. A watching local
// player's table is seated in the server's order from seat 0. Players beyond the seat views are
// appended but get no seat. A player without a hand gets an empty one of its own, so that draws
// land in what its hand view watches. With `runningGame` (the rebuild) a seated local player's
// table lays each hand out at once (`Hand.isGameProgress` around each seat's show). Players
// without a user are left out with one error line.
void SeatPlayers(IGameplayContext& context, ::Server::Data::StartGameData& data, bool runningGame);

// UserTeam (made when missing) gets the decimal text of every player's team by user id.
void RecordTeams(IGameplayContext& context, const ::Server::Data::StartGameData& data);

}  // namespace Seating
}  // namespace Tessary::Gameplay
