// The table controller's answers to the local player's tiles: a touched hand tile lays its
// ghosts, a touched or dropped-on ghost sends the move, and the boneyard panel opens and closes.
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "gameplay/TableMirror.h"
#include "gameplay/TileCandidates.h"
#include "server/data/Player.h"
#include "server/data/StepData.h"
#include "server/data/Tile.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/TableView.h"
#include "ui/table/UserView.h"

namespace Tessary::Gameplay {

using Container::ContainerManager;

namespace {

// An absent player or user gives an empty optional, which compares unequal to every id.
// Comparisons with userId therefore also reject a missing active user.
std::optional<int> IdOf(const ::Server::Data::Player* player) {
    if (!player || !player->user) return std::nullopt;
    return player->user->id;
}

}  // namespace

void Prototype::OnTileClicked(std::shared_ptr<::Server::Data::Tile> tile, GameSide gameSide) {
    // The boneyard panel closes on any touch, even one that the checks below then ignore.
    if (auto* stack = dominosStack.Get()) stack->Hide();
    if (!ContainerManager::Contains<Server::ServerBase>() || isBlocked || !tile) return;

    // Side C means a tile touched in the hand; any other side is a ghost on the table and so a
    // finished choice. Passing the turn check also proves that activeUser and its user exist,
    // which the step below relies on.
    if (gameSide != GameSide::C) {
        // A ghost left from another turn is no move of the local player's.
        if (IdOf(activeUser.get()) != userId) {
            engine::Log::Warning("A place on the table was touched outside the local player's turn");
            return;
        }
        auto move = TileCandidates::Place(*tile, gameSide, tableHorizontalTiles);
        ::Server::Data::StepData step(activeUser->user->id, std::make_shared<::Server::Data::Tile>(move.T, move.B),
                                      move.side);
        // Set before sending, so that a second touch can't send another move for the same turn.
        // While it is set, the boneyard button is ignored too.
        isBlocked = true;
        ContainerManager::Get<Server::ServerBase>()->Send(Server::RequestCode::finishStep,
                                                          Common::Serialization::JsonSerializer::Serialize(step));
        return;
    }
    // A hand tile sends nothing: it only lights up the places where it fits, and a touch on one of
    // them comes back here with its side.
    auto candidates = TileCandidates::Find(*tile, tableHorizontalTiles, tableVerticalTiles, ExposedValues());
    if (candidates.empty()) return;
    if (UI::TableView* table = tableView.Get()) table->Highlight(candidates);
}

// True only while the first seat is the active one, some values are exposed and the active hand
// holds a tile equal to one of them. An empty or missing exposed list gives false.
bool Prototype::HandCanPlay() const {
    const TileList& exposed = ExposedValues();
    return !usersView.empty() && activeViewer == usersView.front() && exposed && !exposed->empty() && activeUser &&
           TableMirror::HoldsAnyOf(activeUser->hand.get(), exposed);
}

// Closing is refused in one case: the first seat is active, values are exposed, the active user is
// the local player and the hand holds none of them.
bool Prototype::CanCloseBoneyard() {
    const TileList& exposed = ExposedValues();
    if (usersView.empty() || activeViewer != usersView.front() || !exposed || exposed->empty()) return true;
    return HandCanPlay() || IdOf(activeUser.get()) != userId;
}

void Prototype::OnDominoStackButtonClicked() {
    if (isBlocked || !activeUser) return;
    // In this game type a hand that can play may not draw; in the others the panel opens
    // regardless of the hand.
    if (GameType() == "TELEPHONE" && HandCanPlay()) return;
    if (IdOf(activeUser.get()) != userId) return;
    // A missing line counts as empty, so the panel stays shut until a tile lies in either line.
    bool tableEmpty = (!tableHorizontalTiles || tableHorizontalTiles->empty()) &&
                      (!tableVerticalTiles || tableVerticalTiles->empty());
    if (tableEmpty) return;
    UI::DominosStackView* stack = dominosStack.Get();
    if (!stack) return;
    int toDraw = TableMirror::TilesToDraw(users, tableHorizontalTiles, tableVerticalTiles, ClosedAmount());
    stack->Show(std::make_shared<UI::DominosStackViewData>(toDraw, ClosedAmount(), [this] { OnRebuyButtonClcked(); }));
}

void Prototype::OnRebuyButtonClcked() {
    if (auto server = ContainerManager::Get<Server::ServerBase>()) server->Send(Server::RequestCode::rebuy, "");
}

}  // namespace Tessary::Gameplay
