/*
 * Turns the player list of a round's data into the table's seating: an ordered user list, a seat
 * view for each player and a map from user id to view. SeatPlayers first filters the list in
 * place, then turns it so that the local player comes first, and gives each player a hand before
 * its view is shown. RecordTeams fills a separate map of teams from the same data. Run after
 * SeatPlayers, it sees the filtered list, so the order of the two calls decides whether spectators
 * get a team entry.
 */
#include "gameplay/Seating.h"

#include "engine/core/Log.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/StartGameData.h"
#include "server/data/User.h"
#include "ui/table/UserView.h"

#include <string>
#include <vector>

namespace Tessary::Gameplay::Seating {
namespace {

using ::Server::Data::Player;

// The players who sit at the table, in the server's order.
Common::Serialization::Array<std::shared_ptr<Player>> SeatedPlayers(const ::Server::Data::StartGameData& data) {
    auto seated = std::make_shared<Common::Serialization::ArrayOf<std::shared_ptr<Player>>>();
    bool userless = false;
    if (data.players)
        for (const auto& player : *data.players) {
            if (!player || !player->user) {
                userless = true;
                continue;
            }
            if (!player->isSpectator) seated->push_back(player);
        }
    // One line is logged after the loop however many such players there were.
    if (userless) engine::Log::Error("Seating: a player without a user is left out");
    return seated;
}

// Needs a player with a user, which the filter in SeatedPlayers ensures.
void GiveHand(Player& player) {
    if (player.hand) return;
    player.hand = std::make_shared<::Server::Data::Hand>();
    player.hand->ownerId = player.user->id;
}

// Must follow GiveHand, since the hand is used unchecked. The hand may still have no tile list,
// and null tiles are skipped.
void MarkOwn(Player& player) {
    player.hand->ownerId = player.user->id;
    if (player.hand->tiles)
        for (const auto& tile : *player.hand->tiles)
            if (tile) {
                tile->ownerId = player.user->id;
                tile->isMine = true;
            }
}

}  // namespace

void SeatPlayers(IGameplayContext& context, ::Server::Data::StartGameData& data, bool runningGame) {
    // Everything below relies on this filter: the entries left are non-null and have a user, so
    // neither is checked again.
    data.players = SeatedPlayers(data);
    const auto& players = *data.players;
    const int n = static_cast<int>(players.size());
    // Index of the local player, or -1 when it isn't seated. With four players and k = 2, the
    // seats take indexes 2, 3, 0, 1; with k = -1 they take 0, 1, 2, 3.
    int k = -1;
    for (int i = 0; i < n && k < 0; ++i)
        if (players[static_cast<std::size_t>(i)]->user->id == context.UserId()) k = i;

    // An existing list is appended to, not cleared, so seating twice into the same list would
    // repeat the players.
    PlayerList users = context.Users();
    if (!users) {
        users = std::make_shared<PlayerList::element_type>();
        context.SetUsers(users);
    }
    UserViewers viewers = context.GetUserViewers();
    if (!viewers) {
        viewers = std::make_shared<UserViewers::element_type>();
        context.SetUserViewers(viewers);
    }
    const std::vector<engine::Ptr<UI::UserView>> seats = context.UsersView();

    for (int seat = 0; seat < n; ++seat) {
        // A watching local player sees the server's order; a seated one sits first.
        const auto& player = players[static_cast<std::size_t>(k < 0 ? seat : (k + seat) % n)];
        users->push_back(player);
        GiveHand(*player);
        if (k >= 0 && seat == 0) MarkOwn(*player);
        // The player is already in the user list and has a hand by now; only the view and the map
        // entry are skipped.
        if (static_cast<std::size_t>(seat) >= seats.size()) continue;
        UI::UserView* view = seats[static_cast<std::size_t>(seat)].Get();
        if (!view) continue;
        bool layOut = runningGame && k >= 0;
        // The flag has to be up before Show and is dropped right after it, so that it covers this
        // one call and doesn't stay on the hand.
        if (layOut) player->hand->isGameProgress = true;
        view->Show(player);
        if (layOut) player->hand->isGameProgress = false;
        (*viewers)[player->user->id] = seats[static_cast<std::size_t>(seat)];
    }
}

// Existing entries are overwritten by user id, and ids not in this data keep their old team.
void RecordTeams(IGameplayContext& context, const ::Server::Data::StartGameData& data) {
    UserTeams teams = context.UserTeam();
    if (!teams) {
        teams = std::make_shared<UserTeams::element_type>();
        context.SetUserTeam(teams);
    }
    if (!data.players) return;
    for (const auto& player : *data.players)
        if (player && player->user) (*teams)[player->user->id] = std::to_string(player->team);
}

}  // namespace Tessary::Gameplay::Seating
