#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/Tile.h"

#include <memory>

namespace engine {
class Image;
}

namespace Tessary::UI {

class CustomGrid;
class HandView;

// The view of one domino tile: in a hand, laid on the table, or as a grey ghost of a possible
// move. It shows the face or the back of the active tile skin, dims or lights itself, says
// whether it may be played, turns a touch into UIEvents::TileClicked, registers itself in the
// tiles holder while shown, and flies a hand tile onto its place on the table. Its object stays
// active while hidden (the hide-object below it is what shows). Owned by its GameObject; main
// thread only.
class TileView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::Tile>> {
public:
    // The tile's picture; its colour carries the dimming.
    engine::Ptr<engine::Image> tileImage;
    engine::Ptr<engine::GameObject> outline;
    // The hand layout a hand tile belongs to (used by the flight only).
    engine::Ptr<CustomGrid> grid;
    bool IsTemplate = true;
    // A grey ghost, and a grey hand tile while highlighting is on: where a dragged tile may go.
    bool IsPossibleInstallationLocation = false;
    // The view has flown to the table; its colour no longer follows the hand's dimming.
    bool SetOnBoard = false;
    // The view accepts touches.
    bool isActive = false;

    // The shown tile (null when none).
    const std::shared_ptr<::Server::Data::Tile>& Tile() const { return Target; }
    // A tile is shown and it equals `tile` either way round.
    bool IsViewerOfTile(const ::Server::Data::Tile& tile) const;
    void SetIsTemplate(bool value) { IsTemplate = value; }
    bool GetIsTemplate() const { return IsTemplate; }
    engine::GameObject* GetObjToHide() const { return objectToHide.Get(); }
    engine::Image* GetTileImage() const { return tileImage.Get(); }
    bool GetIsPossibleInstallationLocation() const { return IsPossibleInstallationLocation; }
    // The picture below the hide-object (the child named "Tile").
    engine::GameObject* InnerImage() const;

    using BaseTargetViewer::Show;
    // Shows the back, registers the view under the tile's text, then shows the face when the
    // tile is the local player's or flies.
    void Show(std::shared_ptr<::Server::Data::Tile> tile) override;
    // The tile goes back to the hand side, the view leaves the registry, the picture is upright.
    void Hide() override;
    // Accepts touches or not (only for no tile or the local player's tile).
    void OnActivityChanged(bool active);
    // In a hand: white when playable, grey when not and highlighting is on. On the table: white,
    // or grey for a ghost (which marks it as a place to drop on).
    void OnColorChanged(bool isWhite, bool inHand);
    // A touch: raises TileClicked with the tile and its side when the view is active, the tile
    // is not a flight-only copy and the server exposes it.
    void OnTileClicked(bool drag);
    // Appends this view to the hand's views of the played tile when it shows that tile.
    void CheckTileActivity(const ::Server::Data::Tile& tile, HandView& handView, bool isPlayer);
    // Flies this hand view onto the last laid table tile and parks it in its hand.
    engine::Routine SetTileOnTable(bool isPlayer);
    // Keeps a freshly laid table tile hidden (grey for the own seat) while its copy flies in.
    engine::Routine HideAndShowTile(bool isPlayer);

protected:
    void OnDestroyed() override;

private:
    void SetSprite(const ::Server::Data::Tile& tile, bool isTweenOnlyIgnore);
    void SetColor(float r, float g, float b, float a);
    void Park();
};

}  // namespace Tessary::UI
