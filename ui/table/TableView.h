#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "server/data/GameSide.h"
#include "server/data/Tile.h"
#include "ui/table/TableLayout.h"
#include "ui/table/TableLayoutSettings.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Tessary::UI {

class TileView;

// The line of play of one round: it lays each played tile (after a short wait, so that the tile
// can fly in from the placing player's hand), shows grey ghosts where the local player may put a
// chosen tile, clears them, and parks everything when the round ends. It owns its pool of tile
// views, the laid views (ghosts last) and the layout beside them; it fits and centres itself on
// its parent after every placement. Made from the table template once per round by the table
// controller; owned by its GameObject; main thread only.
class TableView : public engine::Component {
public:
    // The wait before a live placement, and the length of a flight, in seconds.
    static constexpr double SetTileSpeed = 0.3;

    // The template of a table tile (hidden when the view is created; copies go under its parent)
    // and how it is made.
    engine::Ptr<TileView> tileTemplate;
    engine::Prefab tilePrefab;
    // Grid unit, weight of the height in the fit, scale of a line 0 units wide, largest scale.
    float tileSize = 21.0f;
    float tableWidth = 2.0f;
    float tableScale = 1.0f;
    float tableMaxScale = 5.0f;

    // Statics the tile flight reads.
    static glm::vec3& LastSetPosition();
    static glm::vec3& LastSetRotation();
    // World rotation of the inner picture of the last laid tile: the flight turns its picture to it.
    static float& LastSetImageRotation();
    // The last laid tile, where a flight goes.
    static engine::Ptr<TileView>& LastSetTile();
    // The live table view.
    static engine::Ptr<TableView>& tableView();

    // Lays a played tile: after SetTileSpeed when `useDelay` (a live move, flying in from the
    // placing seat's hand), else at once (the rebuild of a running game). `player`: the placing
    // seat is the local player's; `telephone`: the step's spinner, or null.
    void FitTile(std::shared_ptr<::Server::Data::Tile> tile, Gameplay::GameSide gameSide, bool player, int Playerid,
                 bool useDelay, std::shared_ptr<::Server::Data::Tile> telephone);
    // The wait of a live move, then the placement.
    engine::Routine DelayReset(std::shared_ptr<::Server::Data::Tile> tile, Gameplay::GameSide gameSide, bool player,
                               int Playerid, std::shared_ptr<::Server::Data::Tile> telephone);
    // Lays one view for `tile` (`eventType`: a live move that flies in from a hand).
    void AddTileOnTable(std::shared_ptr<::Server::Data::Tile> tile, Gameplay::GameSide gameSide, bool eventType,
                        bool player, int Playerid, std::shared_ptr<::Server::Data::Tile> telephone);
    void AddTile(std::shared_ptr<::Server::Data::Tile> tile, Gameplay::GameSide gameSide, bool eventType, bool player,
                 int Playerid, std::shared_ptr<::Server::Data::Tile> telephone) {
        AddTileOnTable(std::move(tile), gameSide, eventType, player, Playerid, std::move(telephone));
    }
    // Clears the ghosts, then lays a grey ghost per tile at the side it carries.
    void Highlight(const std::vector<std::shared_ptr<::Server::Data::Tile>>& tiles);
    // Parks every laid view and restarts the line.
    void RemoveAll();
    // After 0.3 s, flies the placing seat's copies of the played tile onto `tileView`.
    engine::Routine DelaySetTile(engine::Ptr<TileView> tileView, int Playerid, bool isPlayer);
    // The first laid view showing `tile` either way round, or null.
    TileView* GetTileView(const ::Server::Data::Tile& tile) const;
    // The active children of the first child whose picture is white.
    int GetWhiteSetTiles() const;

    // Tiles laid since the last RemoveAll; 0 means the next tile is the first.
    int TurnNumber() const { return layout.TurnNumber(); }

    // The laid views in laying order (ghosts last), the free views, and the layout beside them.
    const std::vector<engine::Ptr<TileView>>& ActiveTiles() const { return activeTiles; }
    const std::vector<engine::Ptr<TileView>>& TilesPool() const { return tilesPool; }
    const TableLayout& Layout() const { return layout; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // Clears the ghosts: each goes back to the pool and leaves the laid views.
    void Reset();
    TileView* TakeView(bool player);
    // A view for the next placement, put under the tiles' parent as the template stands.
    TileView* PrepareView(bool player);
    // Poses the view where the layout laid it, fits the table, shows the tile and adds the view
    // to the laid ones.
    void ShowLaid(TileView& view, const LaidTile& laid, std::shared_ptr<::Server::Data::Tile> tile);
    void Pose(TileView& view, const LaidTile& laid);
    void ApplyFit();
    bool SeatOf(int Playerid) const;
    TableLayoutSettings Settings() const;

    std::vector<engine::Ptr<TileView>> tilesPool;
    std::vector<engine::Ptr<TileView>> activeTiles;
    TableLayout layout;
    engine::Connection endDrag;
};

}  // namespace Tessary::UI
