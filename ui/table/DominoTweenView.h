#pragma once

#include "engine/core/Ptr.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "foundation/tweens/TweenElement.h"
#include "server/data/Tile.h"

#include <memory>

namespace Tessary::UI {

class TileView;

// A tile that flies between two points: a tile view with the tween element that moves it.
// Owned by its GameObject; main thread only.
class DominoTweenView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::Tile>> {
public:
    engine::Ptr<TileView> tileView;
    engine::Ptr<Common::Tweens::TweenElement> tweenElement;

    Common::Tweens::TweenElement* TweenElement() const { return tweenElement.Get(); }

    using BaseTargetViewer::Show;
    // Shows the tile on its tile view too.
    void Show(std::shared_ptr<::Server::Data::Tile> tile) override;
};

}  // namespace Tessary::UI
