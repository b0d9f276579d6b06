/*
 * Draws one domino tile and carries it through its life in a hand or on the table. Show puts up
 * the back, registers the view and lets SetSprite decide whether the face may be seen; Hide undoes
 * this. In a hand, isActive and the values the server exposes decide both the colour and whether a
 * touch is broadcast. For a move, SetTileOnTable flies the hand view onto the last laid tile and
 * Park returns it to its hand, while HideAndShowTile masks the laid view until the flight is over.
 */
#include "ui/table/TileView.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/database/records/TileRecord.h"
#include "foundation/events/EventHolder.h"
#include "foundation/events/UIEvents.h"
#include "gameplay/Prototype.h"
#include "gameplay/TilesHolder.h"
#include "ui/table/CustomGrid.h"
#include "ui/table/HandView.h"
#include "ui/table/TableView.h"

namespace Tessary::UI {
namespace {

using Data::Records::TileRecord;
using Gameplay::Prototype;

std::shared_ptr<TileRecord> FindRecord(const std::string& tileId) {
    auto& skin = Prototype::TargetTiles();
    if (!skin) return nullptr;
    for (const auto& record : skin->Records())
        if (record && record->TileId() == tileId) return record;
    return nullptr;
}

// The order of the values matters: 3 and 5 give "3|5", which does not match a record stored as
// "5|3". SetSprite therefore tries both orders.
std::string FaceId(int first, int second) { return std::to_string(first) + "|" + std::to_string(second); }

bool Exposed(const ::Server::Data::Tile& tile) {
    const auto& exposed = Prototype::ExposedValues();
    if (!exposed) return false;
    for (const auto& candidate : *exposed)
        if (candidate && *candidate == tile) return true;
    return false;
}

}  // namespace

bool TileView::IsViewerOfTile(const ::Server::Data::Tile& tile) const { return Target && *Target == tile; }

engine::GameObject* TileView::InnerImage() const {
    engine::GameObject* hide = objectToHide.Get();
    return hide ? hide->FindChild("Tile") : nullptr;
}

void TileView::Show(std::shared_ptr<::Server::Data::Tile> tile) {
    // The back goes on first, so a tile whose face SetSprite withholds does not keep the picture
    // of an earlier one.
    if (auto* image = tileImage.Get())
        if (auto back = FindRecord("-1|-1")) image->sprite = back->TileSprite();
    // A newly shown view ignores touches until OnActivityChanged turns it on.
    isActive = false;
    if (tile) Gameplay::TilesHolder::AddTile(tile->ToString(), this);
    BaseTargetViewer::Show(tile);
    // SetSprite judges by Target, so it must come after the base Show.
    if (tile) SetSprite(*tile, false);
}

void TileView::SetSprite(const ::Server::Data::Tile& tile, bool isTweenOnlyIgnore) {
    auto record = FindRecord(FaceId(tile.B, tile.T));
    // Another player's tile keeps its back unless it is flight-only or the caller forces the face,
    // as SetTileOnTable does when that tile is played.
    if (Target && !Target->isMine && !Target->isTweenOnly && !isTweenOnlyIgnore) return;
    auto* image = tileImage.Get();
    if (!record) {
        // The skin holds the face the other way round: shown turned half a turn.
        record = FindRecord(FaceId(tile.T, tile.B));
        if (record) {
            if (image) image->Transform().localRotation = 180.0f;
        } else if (isTweenOnlyIgnore) {
            // Only a forced face falls back to the skin's first record when neither order is
            // found; otherwise the picture stays as it is.
            auto& skin = Prototype::TargetTiles();
            if (skin && !skin->Records().empty()) record = skin->Records().front();
        }
    }
    if (record && image) image->sprite = record->TileSprite();
}

void TileView::Hide() {
    if (Target) {
        // The side is written into the shared tile itself, so every holder of that tile sees the
        // change.
        Target->side = Gameplay::GameSide::C;
        Gameplay::TilesHolder::RemoveTileView(this);
    }
    if (auto* image = tileImage.Get()) image->Transform().localRotation = 0.0f;
    BaseTargetViewer::Hide();
}

void TileView::OnDestroyed() {
    // Show hands the registry a pointer to this view, so the view withdraws here too, in case it
    // is destroyed without Hide.
    Gameplay::TilesHolder::RemoveTileView(this);
    BaseTargetViewer::OnDestroyed();
}

void TileView::OnActivityChanged(bool active) {
    // For another player's tile the request is ignored and isActive keeps the false that Show set.
    if (!Target || Target->isMine) isActive = active;
}

void TileView::SetColor(float r, float g, float b, float a) {
    if (auto* image = tileImage.Get()) image->color = engine::Color(r, g, b, a);
}

void TileView::OnColorChanged(bool isWhite, bool inHand) {
    if (!Target) return;
    bool highlighting = Prototype::IsHightlightingEnabled();
    if (inHand) {
        bool playable = isActive && Exposed(*Target);
        // With highlighting on, an unplayable tile gets 0.5 and is marked as a possible location;
        // with it off, each hand tile gets 1.0 and no mark.
        float c = playable ? 1.0f : (highlighting ? 0.5f : 1.0f);
        // A view that has left for the table keeps its colour, but its location mark is still
        // updated below.
        if (!SetOnBoard) SetColor(c, c, c, 1.0f);
        IsPossibleInstallationLocation = !playable && highlighting;
        return;
    }
    float c = isWhite ? 1.0f : 0.5f;
    SetColor(c, c, c, 1.0f);
    IsPossibleInstallationLocation = !isWhite;
}

void TileView::OnTileClicked(bool) {
    if (!isActive || !Target || Target->isTweenOnly || !Exposed(*Target)) return;
    Common::EventsSystem::EventHolder<UIEvents>::Dispatcher().Broadcast<UIEvents::TileClicked>(Target, Target->side);
}

void TileView::CheckTileActivity(const ::Server::Data::Tile& tile, HandView& handView, bool) {
    if (IsViewerOfTile(tile)) handView.dragTile.emplace_back(this);
}

engine::Routine TileView::HideAndShowTile(bool isPlayer) {
    engine::Color present = tileImage ? tileImage->color : engine::Color::White();
    if (isPlayer)
        SetColor(0.5f, 0.5f, 0.5f, 1.0f);
    else
        SetColor(present.r, present.g, present.b, 0.0f);
    // 0.3 + 0.3 = 0.6 s: the delay before the copy takes off in DelaySetTile plus the flight
    // itself.
    co_await engine::WaitForSeconds(TableView::SetTileSpeed + 0.3);
    // The colour is read again after the wait, so a tint applied meanwhile survives and only the
    // alpha is restored.
    present = tileImage ? tileImage->color : engine::Color::White();
    if (isPlayer)
        SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    else
        SetColor(present.r, present.g, present.b, 1.0f);
}

engine::Routine TileView::SetTileOnTable(bool isPlayer) {
    // The tile was face down in the other player's hand; the face is forced now that it is played.
    if (!isPlayer && Target) SetSprite(*Target, true);
    SetOnBoard = true;
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    TableView* table = TableView::tableView().Get();
    TileView* landing = TableView::LastSetTile().Get();
    // Nowhere to fly to (the round's table or the laid tile is gone): the copy is parked now.
    if (!table || !landing) {
        Park();
        co_return;
    }
    const double speed = TableView::SetTileSpeed;
    engine::GameObject& self = GetGameObject();
    glm::vec2 to = landing->Transform().Position();
    engine::Tweens::Move(self, {to.x, to.y, landing->Transform().localZ}, speed);
    // The copy follows the table's current fit: at a table scale of 3 it ends at 2 for the own
    // seat and 3 for the others.
    float scale = 2.0f * (table->Transform().localScale.x / 3.0f) * (isPlayer ? 1.0f : 1.5f);
    engine::Tweens::Scale(self, glm::vec3(scale), speed);
    engine::Tweens::Rotate(self, landing->Transform().WorldRotation(), speed);
    if (engine::GameObject* inner = InnerImage()) engine::Tweens::Rotate(*inner, TableView::LastSetImageRotation(), speed);
    engine::Tweens::Size(self, {80.0f, 40.0f}, speed);
    // The wait equals the length of the tweens, so the copy is parked only once it has landed.
    co_await engine::WaitForSeconds(speed);
    Park();
}

// Ends a flight, or one that could not start. Without a grid or hand the view is just hidden and
// deactivated where it is.
void TileView::Park() {
    Hide();
    CustomGrid* row = grid.Get();
    HandView* hand = row ? row->GetHand() : nullptr;
    engine::GameObject& self = GetGameObject();
    // Only a view still under the spawn container moves back to the layout group. This precedes
    // SetAsFirstSibling, since the sibling order belongs to the final parent.
    if (hand && self.Parent() == hand->GetSpawnContainer() && hand->GetgridLayoutGroup())
        self.SetParent(hand->GetgridLayoutGroup());
    self.SetAsFirstSibling();
    self.SetActive(false);
    if (hand) {
        // The view is already inactive and counted when the row is sorted and spaced again.
        ++hand->SetTileCount;
        if (row) {
            row->SortTiles();
            row->CalculateHandSpacing(true);
        }
    }
}

}  // namespace Tessary::UI
