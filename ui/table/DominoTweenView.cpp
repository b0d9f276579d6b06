/*
 * Passes a tile to both the base viewer and the nested tile view.
 */
#include "ui/table/DominoTweenView.h"

#include "ui/table/TileView.h"

namespace Tessary::UI {

void DominoTweenView::Show(std::shared_ptr<::Server::Data::Tile> tile) {
    BaseTargetViewer::Show(tile);
    if (TileView* view = tileView.Get()) view->Show(tile);
}

}  // namespace Tessary::UI
