/*
 * Builds the table's objects in code: each builder fills the root object it is given, and each
 * template pairs a name with its builder. The table and the flying tile both instantiate the tile
 * template inside themselves, so a change to BuildTableTile reaches laid tiles and flights alike.
 */
#include "ui/table/TableTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "foundation/tweens/TweenElement.h"
#include "ui/table/DominoTweenView.h"
#include "ui/table/TableView.h"
#include "ui/table/TileView.h"

namespace Tessary::UI {
namespace {

using engine::GameObject;

void BuildTableTile(GameObject& root) {
    root.SetName("Domino Table Tile");
    root.SetTag("Domino Table Tile");
    root.Transform().sizeDelta = {80.0f, 40.0f};
    auto* hide = GameObject::Create("HideObject", &root);
    // The upright 40 x 80 object, turned by 90 degrees, covers the lying 80 x 40 root.
    hide->Transform().sizeDelta = {40.0f, 80.0f};
    hide->Transform().localRotation = 90.0f;
    auto* image = engine::Widgets::MakeImage(hide, "Tile", "TileBack_1", {0.0f, 0.0f});
    image->Transform().Stretch();
    auto* view = root.AddComponent<TileView>();
    view->SetObjectToHide(hide);
    view->tileImage = engine::Ptr<engine::Image>(image);
    auto* button = root.AddComponent<engine::Button>();
    // The click reaches the view through a handle and does nothing when that yields null.
    button->OnClick.Add([handle = engine::Ptr<TileView>(view)] {
        if (auto* tile = handle.Get()) tile->OnTileClicked(false);
    });
}

void BuildTable(GameObject& root) {
    root.Transform().sizeDelta = {0.0f, 0.0f};
    // This has to stay the root's first child, because TableView::GetWhiteSetTiles counts below
    // Child(0).
    auto* tiles = GameObject::Create("Tiles", &root);
    tiles->Transform().sizeDelta = {0.0f, 0.0f};
    // TableView hides this instance and parents the laid tiles beside it, under the same object.
    auto* tile = GameObject::Instantiate(TableTemplates::TableTile(), tiles);
    auto* table = root.AddComponent<TableView>();
    table->tileTemplate = engine::Ptr<TileView>(tile->GetComponent<TileView>());
    table->tilePrefab = TableTemplates::TableTile();
    table->tileSize = TableTemplates::TILE_SIZE;
    table->tableMaxScale = TableTemplates::TABLE_MAX_SCALE;
}

void BuildDominoTween(GameObject& root) {
    root.Transform().sizeDelta = {80.0f, 40.0f};
    auto* tile = GameObject::Instantiate(TableTemplates::TableTile(), &root);
    auto* element = root.AddComponent<Common::Tweens::TweenElement>();
    // The flight takes as long as TableView::DelaySetTile waits before it settles the tile.
    element->duration = static_cast<float>(TableView::SetTileSpeed);
    auto* view = root.AddComponent<DominoTweenView>();
    view->tileView = engine::Ptr<TileView>(tile->GetComponent<TileView>());
    view->tweenElement = engine::Ptr<Common::Tweens::TweenElement>(element);
}

}  // namespace

engine::Prefab TableTemplates::TableTile() { return engine::Prefab{"Domino Table Tile", BuildTableTile}; }

engine::Prefab TableTemplates::Table() { return engine::Prefab{"TableView", BuildTable}; }

engine::Prefab TableTemplates::DominoTween() { return engine::Prefab{"DominoTween", BuildDominoTween}; }

}  // namespace Tessary::UI
