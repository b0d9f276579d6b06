#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "engine/tween/AnimationCurve.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/Hand.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class Text;
}

namespace Tessary::UI {

class CustomGrid;
class TileView;
class UserView;

// One seat's hand: it deals the tiles of a new round with a staggered fly-in, places them at once
// when a running game is rebuilt, flies a tile drawn from the boneyard into the row, lays the
// hand face up for the round's statistics, keeps the live tiles spaced and sorted in one row,
// lets the seat's turn make them touchable (dimming the unplayable ones in the local hand), and
// marks the views of a played tile for the table's flight. It owns the tile views it makes (under
// its row and its two fly-in containers) and its watches of the seat's turn and of the shown
// hand. Owned by its GameObject; main thread only.
class HandView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::Hand>> {
public:
    engine::Ptr<UserView> userView;
    // The scene's hand tile (its local rotation is the copies'), and how copies of it are made.
    engine::Ptr<TileView> tileTemplate;
    engine::Prefab tilePrefab;
    // The hand belongs to another player's seat (its tiles show their backs).
    bool isOpponent = false;
    // The row of live tiles (it carries the CustomGrid).
    engine::Ptr<engine::GameObject> gridLayoutGroupT;
    // Parent of dealt tiles while they fly in.
    engine::Ptr<engine::GameObject> SpawnContainer;
    // Parent of a tile the local player draws while it flies in.
    engine::Ptr<engine::GameObject> BoneyardContainer;
    // Shows the number of visible tiles, when set.
    engine::Ptr<engine::Text> tilesAmountText;
    // Where dealt tiles fly in from.
    engine::Ptr<engine::GameObject> spawnPos;
    // Deal delay factor.
    int spawnQueue = 1;
    // Seconds of one fly-in.
    float spawnAnimationSpeed = 1.1f;
    // Spacing of the row (its own units) by number of live tiles.
    engine::AnimationCurve DefaultHandSpacing;
    engine::Ptr<CustomGrid> customGrid;
    // Distance between neighbouring slots of the row.
    int HandSpacing = 0;
    // Tiles of this hand that have flown to the table this round (parked first in the row).
    int SetTileCount = 0;
    // The hand's tile views, in the order they were added.
    std::vector<engine::Ptr<TileView>> tiles;
    // Views of the last played tile, waiting for the table's flight.
    std::vector<engine::Ptr<TileView>> dragTile;

    // The first view showing `tile` either way round, or null.
    TileView* GetTileView(const ::Server::Data::Tile& tile) const;
    engine::GameObject* GetSpawnContainer() const { return SpawnContainer.Get(); }
    engine::GameObject* GetgridLayoutGroup() const { return gridLayoutGroupT.Get(); }
    // DefaultHandSpacing at `tileCount`, cut to a whole number.
    int GetDefaultHandSpacing(int tileCount) const;

    using BaseTargetViewer::Show;
    // Shows a hand: a deal flies its tiles in, a running game's hand is placed at once, a
    // statistics hand lies face up. A null hand hides the view (with a warning).
    void Show(std::shared_ptr<::Server::Data::Hand> hand) override;
    // Ends the watches and parks every tile view where round results keep tiles, destroying them
    // 3 s later.
    void Hide() override;

    // The deal of one tile: after the delay of the whole deal it is added.
    engine::Routine SpawnDelay(std::shared_ptr<::Server::Data::Tile> tile, int index);
    // The end of a deal: the row is sorted and spaced once every tile has landed.
    engine::Routine SpawnEnd(int index);
    // Sorts the row and spaces it with animation.
    void SpawnEnd();
    // Every tile view takes `activity` (touchable or not); the local hand also greys by it.
    void OnActivityChanged(bool activity);
    // A new view flies from where it is to its slot, after a stagger by `index` (none with
    // `flag`), and joins the row (sorted and spaced with `flag`).
    engine::Routine SpawnAnimation(engine::Ptr<TileView> view, int index, int tileCount, bool flag);
    // A new view stands at its slot at once.
    void Spawn(TileView& view, int index, int tileCount, bool flag);
    // A drawn tile flies from the boneyard to its slot, shrinking from 2.1 to 1.5.
    engine::Routine BoneyardAnimation(engine::Ptr<TileView> view, int index, int tileCount, bool flag);

    // The world point of slot `index` of `tileCount` in the row.
    glm::vec3 SlotPoint(int index, int tileCount) const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void OnTileAdded(std::shared_ptr<::Server::Data::Tile> tile, int tileCount, glm::vec3 SpawnPos, bool forceUpdate);
    void AddWhiteTile(std::shared_ptr<::Server::Data::Tile> tile);
    void OnTilesChanged(std::shared_ptr<::Server::Data::Tile> tile);
    void ResetHand();
    // A new copy of the template at `at` under `parent`, activated, at unit scale.
    TileView* MakeTileView(glm::vec3 at, engine::GameObject* parent);
    void SortAndSpace(bool isAnimated);
    void PutInRow(TileView& view);
    void ListenToFinishStep();
    void StopListeningToFinishStep();
    int VisibleTiles() const;
    bool ShownHandIsGameProgress() const;

    // The per-frame watch of the visible tile count, and of the seat's turn.
    engine::Subscription updater;
    engine::Subscription disposable;
    engine::ScopedConnection tileAdded;
    engine::ScopedConnection roundOver;
};

}  // namespace Tessary::UI
