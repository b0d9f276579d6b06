/*
 * Ties a tile holder's grid spacing and contents to two signals. RoundOver sets the spacing from
 * the child count, and RoundOverHide destroys the children. OnStart connects both and sets the
 * spacing once itself; OnDestroyed disconnects them. As enabling the holder empties it too, tiles
 * have to be added after that.
 */
#include "ui/table/DominoHolderSpacing.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "gameplay/handlers/GameStartHandler.h"
#include "ui/table/RoundOverView.h"

namespace Tessary::UI {

void DominoHolderSpacing::OnStart() {
    engine::Ptr<DominoHolderSpacing> self(this);
    roundOver = RoundOverView::RoundOver().Add([self] {
        if (DominoHolderSpacing* holder = self.Get()) holder->SetSpacing();
    });
    roundOverHide = Gameplay::Handlers::GameStartHandler::RoundOverHide().Add([self] {
        if (DominoHolderSpacing* holder = self.Get()) holder->ClearDominoHolder();
    });
    SetSpacing();
}

void DominoHolderSpacing::OnDestroyed() {
    roundOver.Disconnect();
    roundOverHide.Disconnect();
}

void DominoHolderSpacing::SetSpacing() {
    // Without a grid on this object nothing happens.
    if (auto* grid = GetGameObject().GetComponent<engine::GridLayoutGroup>())
        grid->spacing = {0.0f, YSpacing.Evaluate(static_cast<float>(GetGameObject().ChildCount()))};
}

void DominoHolderSpacing::ClearDominoHolder() {
    for (engine::GameObject* child : GetGameObject().Children()) engine::GameObject::Destroy(child);
}

}  // namespace Tessary::UI
