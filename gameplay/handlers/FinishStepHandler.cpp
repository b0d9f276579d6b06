/*
 * Checks a finished move against the client's own picture of the table, then applies it. The
 * message must name the active player, agree with the number of tiles in hands and fit an end of
 * the line; a mismatch is logged and ends the handling there. Only then is the tile laid,
 * announced, taken from the hand, scored and drawn. The lists come from the gameplay context, so a
 * tile laid here is what the next move is checked against.
 */
#include "gameplay/handlers/FinishStepHandler.h"

#include "engine/core/Random.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/events/EventHolder.h"
#include "foundation/events/GameplayEvents.h"
#include "gameplay/TableMirror.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/StepData.h"
#include "server/data/Tile.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/StockView.h"
#include "ui/table/TableView.h"
#include "ui/table/UserView.h"

#include <algorithm>

namespace Tessary::Gameplay::Handlers {
namespace {

using ::Server::Data::StepData;
using ::Server::Data::Tile;

// Removes at most one tile, matched by value and not by pointer, since the step carries its own
// tile object. A missing hand or no match leaves the player unchanged.
void RemoveFromHand(::Server::Data::Player& player, const Tile& tile) {
    if (!player.hand || !player.hand->tiles) return;
    auto& tiles = *player.hand->tiles;
    auto it = std::find_if(tiles.begin(), tiles.end(), [&](const std::shared_ptr<Tile>& t) { return t && *t == tile; });
    if (it != tiles.end()) tiles.erase(it);
}

// Where a move's points go: at four, a team's score lives on its first listed player.
std::shared_ptr<::Server::Data::Player> Scorer(const PlayerList& users, const std::shared_ptr<::Server::Data::Player>& mover) {
    // With teams 1, 2, 1, 2 and the third player moving, the points go to the first. At any other
    // head count the mover keeps them.
    if (!users || users->size() != 4) return mover;
    for (const auto& player : *users)
        if (player && player->team == mover->team) return player;
    return mover;
}

}  // namespace

void FinishStepHandler::Handle(const std::string& data) {
    // Set before the message is parsed, so it holds on each early return too; nothing in this
    // method lifts it.
    gameplayContext.SetIsBlocked(true);
    auto step = RequireRecord<StepData>(data, "finishStep");
    if (auto* stack = dominosStackView.Get()) stack->Hide();
    // The turn is over whatever the message holds: no ghost of it stays a place to touch.
    ClearGhosts(gameplayContext);
    if (!step) return;
    auto active = gameplayContext.ActiveUser();
    if (!active) return;
    if (auto* stock = stockView.Get()) stock->SetActivity(false);

    TileList horizontal = gameplayContext.TableHorizontalTiles();
    TileList vertical = gameplayContext.TableVerticalTiles();
    // Entered before MeetsItsEnd runs, because that check is given the vertical line; the Holds
    // test keeps the tile from being listed twice.
    if (step->vertical && vertical && !TableMirror::Holds(vertical, *step->vertical)) vertical->push_back(step->vertical);

    if (IdOf(active.get()) != step->playerId) {
        engine::Log::Error("wrong player");
        return;
    }
    PlayerList users = gameplayContext.Users();
    int inHands = TableMirror::TilesInHands(users);
    // tileSum counts the hands after the move, while here the mover still holds the tile. With 20
    // tiles in hands, a laid tile needs a tileSum of 19 (19 + 1), and a pass needs 20.
    if (inHands != step->tileSum + (step->side == GameSide::N ? 0 : 1)) {
        engine::Log::Error(engine::Format("finish step. wrong tiles count: {0} {1}", inHands, step->tileSum + 1));
        return;
    }
    EndEveryTurn(gameplayContext);
    if (!TableMirror::MeetsItsEnd(*step, horizontal, vertical)) {
        engine::Log::Error("wrong tile");
        return;
    }
    if (step->side == GameSide::N) return;  // a pass: nothing is laid

    const std::shared_ptr<Tile>& tile = step->tile;
    TileList& line = TableMirror::LineFor(step->side, horizontal, vertical);
    if (!line || TableMirror::Holds(line, *tile)) {
        engine::Log::Error("wrong tile");
        return;
    }
    TableMirror::Lay(line, step->side, tile);

    Common::EventsSystem::EventHolder<GameplayEvents>::Dispatcher().Broadcast<GameplayEvents::FinishStep>(tile);
    tile->isMine = true;

    // Must stay below the count check, which relies on the tile still being in the hand.
    RemoveFromHand(*active, *tile);
    auto scorer = Scorer(users, active);
    scorer->score += step->points;
    if (step->points > 0)
        if (UI::UserView* seat = gameplayContext.ActiveViewer().Get())
            seat->ShowMessageBubble(engine::Format("+{0}", step->points), 3.0f);

    if (UI::TableView* table = gameplayContext.TableView().Get()) {
        bool player = false;
        UserViewers viewers = gameplayContext.GetUserViewers();
        // The contains test comes first because at() throws on an unknown id. A seat counts as the
        // local player's when its object name contains "Bottom", so renaming seat objects changes
        // this result.
        if (viewers && viewers->contains(step->playerId))
            if (UI::UserView* seat = viewers->at(step->playerId).Get())
                player = seat->GetGameObject().Name().find("Bottom") != std::string::npos;
        table->FitTile(tile, step->side, player, step->playerId, true, step->vertical);
    }
    if (auto effects = Registered<Common::Effects::EffectsSystem>())
        effects->Play(engine::Format("tile_put_{0}", engine::Random::Range(1, 4)));
}

}  // namespace Tessary::Gameplay::Handlers
