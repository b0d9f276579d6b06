/*
 * Puts the line of play on screen: TableLayout decides where tiles go, and this view supplies,
 * poses and recycles the TileViews that show them. A played tile enters through FitTile, at once
 * or after a delay, and ghosts enter through Highlight; both first call Reset to take away the old
 * ghosts, then lay the tile and show it. activeTiles runs parallel to the layout's tiles, real
 * ones first and ghosts last, and Reset relies on that order to find the ghosts by count. Views no
 * longer in use wait in tilesPool for TakeView.
 */
#include "ui/table/TableView.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Image.h"
#include "gameplay/Prototype.h"
#include "ui/table/DragAndDropTiles.h"
#include "ui/table/HandView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TileView.h"
#include "ui/table/UserView.h"

namespace Tessary::UI {
namespace {

using Gameplay::Prototype;

// Registers a hook that puts the value back to its initial state. The hook keeps a reference, so
// the value must have static storage.
template <typename T>
T& Static(T& value, const char* name, T initial) {
    engine::ProcessState::AddResetHook(name, [&value, initial] { value = initial; });
    return value;
}

TableRules Rules() { return RulesOfGameType(Prototype::GameType()); }

}  // namespace

glm::vec3& TableView::LastSetPosition() {
    static glm::vec3 value{0.0f};
    // The second static exists for its initialiser, which runs once and so registers the reset
    // hook a single time however often the accessor is called.
    static glm::vec3& registered = Static(value, "TableView.LastSetPosition", glm::vec3(0.0f));
    return registered;
}

glm::vec3& TableView::LastSetRotation() {
    static glm::vec3 value{0.0f};
    static glm::vec3& registered = Static(value, "TableView.LastSetRotation", glm::vec3(0.0f));
    return registered;
}

float& TableView::LastSetImageRotation() {
    static float value = 0.0f;
    static float& registered = Static(value, "TableView.LastSetImageRotation", 0.0f);
    return registered;
}

engine::Ptr<TileView>& TableView::LastSetTile() {
    static engine::Ptr<TileView> value;
    static engine::Ptr<TileView>& registered = Static(value, "TableView.LastSetTile", engine::Ptr<TileView>());
    return registered;
}

engine::Ptr<TableView>& TableView::tableView() {
    static engine::Ptr<TableView> value;
    static engine::Ptr<TableView>& registered = Static(value, "TableView.tableView", engine::Ptr<TableView>());
    return registered;
}

// Without a tile template both rotations keep their default of 0. The layout stores a copy made in
// OnCreated, so the template and its parent should have their rotation by then.
TableLayoutSettings TableView::Settings() const {
    TableLayoutSettings settings;
    settings.tileSize = tileSize;
    settings.tableWidth = tableWidth;
    settings.tableScale = tableScale;
    settings.tableMaxScale = tableMaxScale;
    if (TileView* tile = tileTemplate.Get()) {
        settings.templateRotation = tile->Transform().localRotation;
        if (engine::GameObject* parent = tile->GetGameObject().Parent())
            settings.parentWorldRotation = parent->Transform().WorldRotation();
    }
    return settings;
}

void TableView::OnCreated() {
    if (TileView* tile = tileTemplate.Get()) tile->Hide();
    layout = TableLayout(Settings());
    tableView() = engine::Ptr<TableView>(this);
    // The end of a drag takes the ghosts away. The handle is checked because the signal may fire
    // when the table is gone.
    endDrag = DragAndDropTiles::EndDragGlobal().Add([self = engine::Ptr<TableView>(this)] {
        if (TableView* table = self.Get()) table->Reset();
    });
}

void TableView::OnDestroyed() {
    endDrag.Disconnect();
    // Laid views parked outside the table when it was cleared are still its own: they go with it,
    // else a round whose statistics never threw them away leaves them in the scene. A thrown one
    // goes when it lands.
    for (const auto& pooled : tilesPool) {
        TileView* view = pooled.Get();
        if (!view) continue;
        engine::GameObject& object = view->GetGameObject();
        if (object.PendingDestroy() || RoundOverView::FlyingAway(object)) continue;
        // Climbs from the view's parent to the root; a view found below this table needs no
        // separate destruction.
        bool ownChild = false;
        for (const engine::GameObject* o = object.Parent(); o && !ownChild; o = o->Parent()) ownChild = o == &GetGameObject();
        if (!ownChild) engine::GameObject::Destroy(&object);
    }
}

// The delayed path also marks the tile as an event, which gives it a flight from a seat; the
// immediate path lays it without one.
void TableView::FitTile(std::shared_ptr<::Server::Data::Tile> tile, Gameplay::GameSide gameSide, bool player,
                        int Playerid, bool useDelay, std::shared_ptr<::Server::Data::Tile> telephone) {
    if (useDelay) {
        StartRoutine(DelayReset(std::move(tile), gameSide, player, Playerid, std::move(telephone)));
        return;
    }
    Reset();
    AddTileOnTable(std::move(tile), gameSide, false, player, Playerid, std::move(telephone));
}

// The tiles are taken by value so that the routine shares their ownership across the wait. Reset
// runs after the wait, since ghosts may have been shown in the meantime.
engine::Routine TableView::DelayReset(std::shared_ptr<::Server::Data::Tile> tile, Gameplay::GameSide gameSide,
                                      bool player, int Playerid, std::shared_ptr<::Server::Data::Tile> telephone) {
    co_await engine::WaitForSeconds(SetTileSpeed);
    Reset();
    AddTileOnTable(std::move(tile), gameSide, true, player, Playerid, std::move(telephone));
}

// Reuses the oldest pooled view that still exists, else instantiates a new one. With a pool of a
// dead handle, A and B, the dead one is dropped, A is returned and B stays. Returns null if no
// copy with a TileView can be made.
TileView* TableView::TakeView(bool player) {
    // The local player's first tile of a table is always a new copy.
    bool fresh = (player && TurnNumber() == 0) || tilesPool.empty();
    while (!fresh && !tilesPool.empty() && !tilesPool.front()) tilesPool.erase(tilesPool.begin());
    if (!fresh && !tilesPool.empty()) {
        TileView* view = tilesPool.front().Get();
        tilesPool.erase(tilesPool.begin());
        return view;
    }
    TileView* templateView = tileTemplate.Get();
    engine::GameObject* parent = templateView ? templateView->GetGameObject().Parent() : &GetGameObject();
    engine::GameObject* copy = engine::GameObject::Instantiate(tilePrefab, parent);
    auto* view = copy ? copy->GetComponent<TileView>() : nullptr;
    if (!view) return nullptr;
    view->SetIsTemplate(false);
    copy->SetActive(true);
    return view;
}

void TableView::Pose(TileView& view, const LaidTile& laid) {
    engine::RectTransform& t = view.Transform();
    t.SetLocalPosition(laid.pose.position);
    t.localZ = 0.0f;
    t.localRotation = laid.pose.rotation;
}

// Scales and moves the table object itself, so tiles laid earlier keep their local poses while the
// whole line shrinks or shifts.
void TableView::ApplyFit() {
    TableFit fit = layout.Fit();
    engine::RectTransform& t = Transform();
    t.localScale = glm::vec3(fit.scale);
    t.SetLocalPosition(fit.position);
}

// True means that the controller, the seat list and a non-null seat entry all exist; DelaySetTile
// dereferences that chain on the strength of it.
bool TableView::SeatOf(int Playerid) const {
    Prototype* controller = Prototype::prototype().Get();
    if (!controller) return false;
    auto seats = controller->GetUserViewers();
    return seats && seats->contains(Playerid) && seats->at(Playerid);
}

// A pooled view may still hang in the round-over container with another transform, so it is
// brought back beside the template and its scale, rotation and position are reset.
TileView* TableView::PrepareView(bool player) {
    TileView* view = TakeView(player);
    if (!view) return nullptr;
    engine::GameObject& object = view->GetGameObject();
    TileView* templateView = tileTemplate.Get();
    object.SetParent(templateView ? templateView->GetGameObject().Parent() : &GetGameObject());
    object.Transform().localScale = glm::vec3(1.0f);
    object.Transform().localRotation = templateView ? templateView->Transform().localRotation : 0.0f;
    object.Transform().SetLocalPosition({0.0f, 0.0f});
    return view;
}

// The view is appended in the same order in which the layout received the tile; laying a tile
// without this step would break the match that Reset depends on.
void TableView::ShowLaid(TileView& view, const LaidTile& laid, std::shared_ptr<::Server::Data::Tile> tile) {
    Pose(view, laid);
    ApplyFit();
    view.Show(std::move(tile));
    activeTiles.emplace_back(&view);
    view.GetGameObject().SetActive(true);
}

void TableView::AddTileOnTable(std::shared_ptr<::Server::Data::Tile> tile, Gameplay::GameSide gameSide,
                               bool eventType, bool player, int Playerid,
                               std::shared_ptr<::Server::Data::Tile> telephone) {
    if (!tile) return;
    // The view comes before the layout is touched: TakeView must see the turn number that Lay is
    // about to raise, and a failure here leaves layout and views in step.
    TileView* view = PrepareView(player);
    if (!view) return;
    if (eventType) view->StartRoutine(view->HideAndShowTile(player));
    // The reference points into the layout's vector, so nothing may lay or clear tiles between
    // here and ShowLaid.
    const LaidTile& laid = layout.Lay(Rules(), *tile, gameSide, telephone.get());
    if (eventType) {
        if (SeatOf(Playerid))
            StartRoutine(DelaySetTile(engine::Ptr<TileView>(view), Playerid, player));
        else
            engine::Log::Warning(engine::Format("No seat for player {0}: the tile is laid without its flight", Playerid));
    }
    ShowLaid(*view, laid, std::move(tile));
}

// Shows each tile as a possible move at the side stored in it. Ghosts do not build on one another,
// so their order does not affect where they lie. An empty list just removes the ghosts shown
// before.
void TableView::Highlight(const std::vector<std::shared_ptr<::Server::Data::Tile>>& tiles) {
    Reset();
    for (const auto& tile : tiles) {
        if (!tile) continue;
        TileView* view = PrepareView(true);
        if (!view) continue;
        ShowLaid(*view, layout.LayGhost(Rules(), *tile, tile->side), tile);
        view->OnActivityChanged(true);
        view->OnColorChanged(false, false);
    }
}

// Returns the ghosts' views to the pool. With 5 active views and 2 ghosts, the views at 3 and 4 go
// and the first 3 stay. The layout drops its ghosts last, because the count is read from it;
// calling this without ghosts changes nothing.
void TableView::Reset() {
    std::size_t ghosts = layout.GhostCount();
    std::size_t firstGhost = activeTiles.size() >= ghosts ? activeTiles.size() - ghosts : 0;
    for (std::size_t i = firstGhost; i < activeTiles.size(); ++i) {
        TileView* view = activeTiles[i].Get();
        if (!view) continue;
        view->OnActivityChanged(false);
        view->OnColorChanged(true, false);
        view->Hide();
        tilesPool.push_back(activeTiles[i]);
    }
    activeTiles.resize(firstGhost);
    layout.ClearGhosts();
}

void TableView::RemoveAll() {
    engine::GameObject* container = RoundOverView::SpawnContainer().Get();
    for (const auto& laid : activeTiles) {
        TileView* view = laid.Get();
        if (!view) continue;
        // Without a place to park them, the views stay and go with the table; one thrown off the
        // screen at the round's end flies on where it is.
        if (container && !RoundOverView::FlyingAway(view->GetGameObject())) view->GetGameObject().SetParent(container);
        tilesPool.push_back(laid);
    }
    // Views and layout are emptied together, or the next Reset would count ghosts against the
    // wrong views.
    activeTiles.clear();
    layout.Restart();
}

// Finishes a flight: after the wait it records the landed tile and its picture's world rotation,
// then has the seat's drag copies settle on the table. The laid view is held by handle because it
// may be gone by then.
engine::Routine TableView::DelaySetTile(engine::Ptr<TileView> tileView, int Playerid, bool isPlayer) {
    co_await engine::WaitForSeconds(SetTileSpeed);
    if (TileView* landing = tileView.Get()) {
        LastSetTile() = tileView;
        if (engine::GameObject* inner = landing->InnerImage()) LastSetImageRotation() = inner->Transform().WorldRotation();
    }
    // The seat was checked before the wait, but the player may have left during it.
    if (!SeatOf(Playerid)) {
        engine::Log::Warning(engine::Format("No seat for player {0}: the tile is laid without its flight", Playerid));
        co_return;
    }
    UserView* seat = Prototype::prototype()->GetUserViewers()->at(Playerid).Get();
    HandView* hand = seat ? seat->HandView() : nullptr;
    if (!hand) co_return;
    for (const auto& copy : hand->dragTile)
        if (TileView* view = copy.Get()) view->StartRoutine(view->SetTileOnTable(isPlayer));
    // Emptying the list keeps a later landing from settling the same copies again.
    hand->dragTile.clear();
}

// Searches in placement order, so a real tile is found before a ghost of the same tile; null when
// no active view shows it.
TileView* TableView::GetTileView(const ::Server::Data::Tile& tile) const {
    for (const auto& laid : activeTiles)
        if (TileView* view = laid.Get(); view && view->IsViewerOfTile(tile)) return view;
    return nullptr;
}

// Counts the active tiles with a white picture directly below the table's first child, which
// BuildTable makes the tiles' container.
int TableView::GetWhiteSetTiles() const {
    engine::GameObject* first = GetGameObject().Child(0);
    if (!first) return 0;
    int count = 0;
    for (engine::GameObject* child : first->Children()) {
        auto* view = child->GetComponent<TileView>();
        auto* image = view ? view->GetTileImage() : nullptr;
        if (image && image->color == engine::Color::White() && child->ActiveSelf()) ++count;
    }
    return count;
}

}  // namespace Tessary::UI
