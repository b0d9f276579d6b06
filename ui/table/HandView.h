#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/tween/AnimationCurve.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/Hand.h"

#include <memory>
#include <vector>

namespace Tessary::UI {

class CustomGrid;
class TileView;
class UserView;

// One seat's hand: its row of tiles with the containers tiles fly through, and the views of the
// last played tile that wait for the table's flight. Owned by its GameObject; main thread only.
class HandView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::Hand>> {
public:
    engine::Ptr<UserView> userView;
    bool isOpponent = false;
    // The row of live tiles (it carries the CustomGrid).
    engine::Ptr<engine::GameObject> gridLayoutGroupT;
    // Parent of dealt tiles while they fly in.
    engine::Ptr<engine::GameObject> SpawnContainer;
    // Parent of a drawn tile while it flies in.
    engine::Ptr<engine::GameObject> BoneyardContainer;
    // Spacing of the row by number of tiles.
    engine::AnimationCurve DefaultHandSpacing;
    engine::Ptr<CustomGrid> customGrid;
    int HandSpacing = 0;
    // Tiles of this hand that have flown to the table this round.
    int SetTileCount = 0;
    std::vector<engine::Ptr<TileView>> tiles;
    // Views of the last played tile, waiting for the table's flight.
    std::vector<engine::Ptr<TileView>> dragTile;

    engine::GameObject* GetSpawnContainer() const { return SpawnContainer.Get(); }
    engine::GameObject* GetgridLayoutGroup() const { return gridLayoutGroupT.Get(); }
    // DefaultHandSpacing at `tileCount`, cut to a whole number.
    int GetDefaultHandSpacing(int tileCount) const;
};

}  // namespace Tessary::UI
