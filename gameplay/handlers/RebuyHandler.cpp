/*
 * Applies a draw from the boneyard: the exposed tiles are replaced, the drawn tiles go into the
 * drawer's hand, and the stock and the stack are brought to the server's counts. The hand is
 * filled before the check whether the active player can now play, so a tile just drawn counts in
 * it. That check decides only whether the stack closes early.
 */
#include "gameplay/handlers/RebuyHandler.h"

#include "gameplay/Prototype.h"
#include "gameplay/TableMirror.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/RebuyData.h"
#include "server/data/Tile.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/StockView.h"
#include "ui/table/UserView.h"

namespace Tessary::Gameplay::Handlers {

void RebuyHandler::Handle(const std::string& data) {
    HideLoadingOverlay();
    auto rebuy = RequireRecord<::Server::Data::RebuyData>(data, "rebuy");
    if (!rebuy) return;
    // A message without exposed tiles gives an empty list, not null, which the emptiness check
    // below relies on.
    Prototype::ExposedValues() = rebuy->exposed ? std::make_shared<TileList::element_type>(rebuy->exposed->begin(),
                                                                                            rebuy->exposed->end())
                                                : std::make_shared<TileList::element_type>();
    ClearGhosts(gameplayContext);
    UI::DominosStackView* stack = dominosStackView.Get();
    if (stack) stack->SetIsLocked(false);

    UserViewers viewers = gameplayContext.GetUserViewers();
    // Without drawn tiles or a seat for the player the hands stay as they are, but the counts
    // below are still applied.
    if (rebuy->tiles && !rebuy->tiles->empty() && viewers && viewers->contains(rebuy->playerId)) {
        auto drawer = FindPlayer(gameplayContext.Users(), rebuy->playerId);
        auto active = gameplayContext.ActiveUser();
        // Another player's draw leaves the turn where it is, so that the mover's finishStep
        // still finds its player; with no turn running the drawer's is taken to be it.
        if (!active)
            gameplayContext.SetActiveUser(drawer);
        else if (drawer && IdOf(active.get()) != rebuy->playerId)
            engine::Log::Warning(engine::Format("Rebuy with id : {0} while another player's turn runs", rebuy->playerId));
        const auto& picked = UI::DominosStackView::PickedTilePosition();
        for (std::size_t i = 0; i < rebuy->tiles->size(); ++i) {
            const auto& tile = (*rebuy->tiles)[i];
            if (!drawer || !drawer->hand || !tile) {
                engine::Log::Error(engine::Format("Rebuy with id : {0} failed", rebuy->playerId));
                continue;
            }
            tile->ownerId = drawer->hand->ownerId;
            tile->isMine = drawer->hand->ownerId == gameplayContext.UserId();
            // Tiles pair with picked positions by index: with 3 tiles and 2 positions the third
            // gets (0, 0, 0).
            drawer->hand->AddTile(tile, i < picked.size() ? picked[i] : glm::vec3(0.0f));
        }
    }

    auto active = gameplayContext.ActiveUser();
    std::vector<engine::Ptr<UI::UserView>> seats = gameplayContext.UsersView();
    const TileList& exposed = Prototype::ExposedValues();
    bool canPlay = !seats.empty() && gameplayContext.ActiveViewer() == seats.front() && !exposed->empty() && active &&
                   TableMirror::HoldsAnyOf(active->hand.get(), exposed);

    if (auto* stock = stockView.Get()) stock->Show(rebuy->closed + rebuy->extra);
    // The loop below only trims, and does so even for a stack that is not active: with 5 tiles in
    // it and extra 3 it removes down to 3, and with 3 or fewer it does nothing.
    if (!stack) return;
    while (stack->GetDominoCount() > rebuy->extra) stack->RemoveDominosFromOpponent();
    if (!stack->IsActive()) return;
    stack->UpdateView(rebuy->extra, rebuy->closed);
    // An empty stack closes in every game type; with tiles left it closes only in TELEPHONE, once
    // canPlay is true.
    if (rebuy->extra == 0 || (canPlay && Prototype::GameType() == "TELEPHONE")) stack->Hide();
}

}  // namespace Tessary::Gameplay::Handlers
