/*
 * Builds the tile views of one seat's hand and keeps them in step with the game. Show sends the
 * tiles one of three ways: statistics go straight into the row, a game in progress is placed at
 * once, and a fresh deal flies in through delayed routines. The last two pass through OnTileAdded,
 * which makes a view outside the row, starts its placing and records it in `tiles`; PutInRow then
 * joins it to the row that the grid sorts and spaces. Turn changes, finished steps, the count
 * label and Hide all work from `tiles`.
 */
#include "ui/table/HandView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "foundation/events/EventHolder.h"
#include "foundation/events/GameplayEvents.h"
#include "ui/table/CustomGrid.h"
#include "ui/table/DragAndDropTiles.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TileView.h"
#include "ui/table/UserView.h"

#include <algorithm>
#include <string>

namespace Tessary::UI {
namespace {

using ::Server::Data::Tile;

engine::Scheduler* RunningScheduler() {
    engine::Engine* running = engine::Engine::Current();
    return running ? &running->GetScheduler() : nullptr;
}

glm::vec3 WorldPoint(const engine::GameObject* object) {
    if (!object) return glm::vec3(0.0f);
    glm::vec2 at = object->Transform().Position();
    return {at.x, at.y, object->Transform().localZ};
}

// Moves `object` under `parent` where it stands on the screen: its world position, rotation and
// scale stay, so a tile that has flown to its slot stays there when it joins the row.
void MoveUnderKeepingPlace(engine::GameObject& object, engine::GameObject* parent) {
    engine::RectTransform& t = object.Transform();
    // The world values are read before the parent changes, since they are derived from the
    // parent's transform.
    glm::vec2 position = t.Position();
    float rotation = t.WorldRotation();
    glm::vec2 scale = t.LossyScale();
    object.SetParent(parent);
    glm::vec2 parentScale = parent ? parent->Transform().LossyScale() : glm::vec2(1.0f);
    // The local scale is the old world scale divided by the new parent's: 1.5 under a row of scale
    // 1.5 becomes 1.0. A parent with a zero scale would mean dividing by zero, so the local scale
    // is left alone then.
    if (parentScale.x != 0.0f && parentScale.y != 0.0f)
        t.localScale = {scale.x / parentScale.x, scale.y / parentScale.y, t.localScale.z};
    t.SetWorldRotation(rotation);
    t.SetPosition(position);
}

std::size_t TileCountOf(const ::Server::Data::Hand& hand) { return hand.tiles ? hand.tiles->size() : 0; }

bool StillHolds(const ::Server::Data::Hand& hand, const std::shared_ptr<Tile>& tile) {
    // Compares the pointers, not the tiles' values: an equal tile held as another object does not
    // count.
    return hand.tiles && std::find(hand.tiles->begin(), hand.tiles->end(), tile) != hand.tiles->end();
}

}  // namespace

int HandView::GetDefaultHandSpacing(int tileCount) const {
    // The cast drops the fraction, so a value of 52.9 gives a spacing of 52.
    return static_cast<int>(DefaultHandSpacing.Evaluate(static_cast<float>(tileCount)));
}

TileView* HandView::GetTileView(const Tile& tile) const {
    for (const auto& handle : tiles)
        if (TileView* view = handle.Get(); view && view->IsViewerOfTile(tile)) return view;
    return nullptr;
}

void HandView::OnCreated() {
    BaseTargetViewer::OnCreated();
    if (TileView* view = tileTemplate.Get()) view->GetGameObject().SetActive(true);
    // The handler holds a checked handle instead of a bare pointer, so a round that ends after
    // this view is gone does nothing.
    roundOver = RoundOverView::RoundOver().Add([self = engine::Ptr<HandView>(this)] {
        if (HandView* hand = self.Get()) hand->ResetHand();
    });
    if (!customGrid && gridLayoutGroupT) customGrid = engine::Ptr<CustomGrid>(gridLayoutGroupT->GetComponent<CustomGrid>());
    if (gridLayoutGroupT && customGrid) customGrid->CalculateHandSpacing(true);
}

void HandView::OnEnabled() {
    engine::Scheduler* scheduler = RunningScheduler();
    if (!scheduler) return;
    // The label is written when the number of visible tiles changes. The callbacks capture this
    // view, which is why OnDisabled and OnDestroyed drop the subscription.
    updater = scheduler->ObserveChanges<int>([this] { return VisibleTiles(); },
                                             [this](const int& count) {
                                                 if (engine::Text* label = tilesAmountText.Get())
                                                     label->SetText(std::to_string(count));
                                             });
}

void HandView::OnDisabled() { updater = engine::Subscription(); }

void HandView::OnDestroyed() {
    StopListeningToFinishStep();
    roundOver.Disconnect();
    tileAdded.Disconnect();
    updater = engine::Subscription();
    disposable = engine::Subscription();
    BaseTargetViewer::OnDestroyed();
}

int HandView::VisibleTiles() const {
    int count = 0;
    for (const auto& handle : tiles)
        if (TileView* view = handle.Get(); view && view->GetGameObject().ActiveInHierarchy()) ++count;
    return count;
}

bool HandView::ShownHandIsGameProgress() const { return Target && Target->isGameProgress; }

void HandView::ListenToFinishStep() {
    auto& bus = Common::EventsSystem::EventHolder<Gameplay::GameplayEvents>::Dispatcher();
    // Removing first keeps a single registration however often the hand is shown; a second one
    // would check every tile twice per step.
    bus.RemoveListener<Gameplay::GameplayEvents::FinishStep>(this, &HandView::OnTilesChanged);
    bus.AddListener<Gameplay::GameplayEvents::FinishStep>(this, &HandView::OnTilesChanged);
}

void HandView::StopListeningToFinishStep() {
    Common::EventsSystem::EventHolder<Gameplay::GameplayEvents>::Dispatcher()
        .RemoveListener<Gameplay::GameplayEvents::FinishStep>(this, &HandView::OnTilesChanged);
}

void HandView::Show(std::shared_ptr<::Server::Data::Hand> hand) {
    if (!hand) {
        engine::Log::Warning("The seat's hand is hidden: it was shown with no hand");
        Hide();
        return;
    }
    if (!customGrid && gridLayoutGroupT) customGrid = engine::Ptr<CustomGrid>(gridLayoutGroupT->GetComponent<CustomGrid>());
    // Routines of an earlier deal read Target when they resume, so they must end before Target
    // becomes the new hand.
    StopAllRoutines();
    disposable = engine::Subscription();
    // Target is still the previous hand here; its listeners go before the base replaces it.
    if (Target) {
        StopListeningToFinishStep();
        tileAdded.Disconnect();
    }
    BaseTargetViewer::Show(hand);
    tileAdded = hand->TileAdded.Add(this, &HandView::OnTileAdded);
    const std::size_t count = TileCountOf(*hand);
    // An empty hand is already listening to TileAdded, so tiles that arrive later still appear.
    if (count == 0) return;

    const int tileCount = static_cast<int>(count);
    const bool deal = !hand->IsStatsView && !hand->isGameProgress;
    // A copy: a rebuild's adds could otherwise change the list under the walk.
    auto dealt = *hand->tiles;
    for (const auto& tile : dealt) {
        if (!tile) {
            engine::Log::Error(engine::Format("The hand of player {0} holds a null tile; it is skipped", hand->ownerId));
            continue;
        }
        if (hand->IsStatsView)
            AddWhiteTile(tile);
        else if (hand->isGameProgress)
            OnTileAdded(tile, tileCount, WorldPoint(spawnPos.Get()), false);
        else
            StartRoutine(SpawnDelay(tile, spawnQueue));
    }
    // Started after the tiles' own routines; it waits until they have landed and then sorts the
    // row once.
    if (deal) StartRoutine(SpawnEnd(spawnQueue));
    if (hand->IsStatsView) {
        // Laid out at once, side by side: nothing moves in the statistics.
        if (CustomGrid* grid = customGrid.Get()) grid->CalculateHandSpacing(false);
        // Statistics take no part in turns, so they skip the turn watch and the FinishStep
        // listener below.
        return;
    }

    if (engine::Scheduler* scheduler = RunningScheduler()) {
        // The seat is captured as a handle and checked at each poll; a seat that is gone reads as
        // not being on turn.
        engine::Ptr<UserView> seat = userView;
        disposable = scheduler->ObserveChanges<bool>(
            [seat] {
                UserView* view = seat.Get();
                return view && view->StepInProgress;
            },
            [this](const bool& activity) { OnActivityChanged(activity); });
    }
    ListenToFinishStep();
}

void HandView::Hide() {
    // Disconnects first, so no turn change or added tile reaches the hand while its tiles are
    // being taken away.
    disposable = engine::Subscription();
    tileAdded.Disconnect();
    engine::GameObject* parked = RoundOverView::SpawnContainer().Get();
    for (const auto& handle : tiles) {
        TileView* view = handle.Get();
        if (!view || !view->GetGameObject().CompareTag("Domino Tile")) continue;
        // A tile thrown off the screen at the round's end flies on and goes when it lands.
        if (RoundOverView::FlyingAway(view->GetGameObject())) continue;
        // The tile is destroyed with a delay, so it leaves the row at once: OnTileAdded works out
        // slots from the row's child count, and waiting tiles would still be counted there.
        if (parked) view->GetGameObject().SetParent(parked);
        engine::GameObject::Destroy(&view->GetGameObject(), 3.0);
    }
    // Forgets every tile, including those still flying off the screen, so the next Show starts
    // from an empty list.
    tiles = {};
    StopListeningToFinishStep();
    StopAllRoutines();
    BaseTargetViewer::Hide();
}

engine::Routine HandView::SpawnDelay(std::shared_ptr<Tile> tile, int index) {
    // The count is taken before the wait, so tiles played during the deal do not move the slot
    // this one is heading for.
    const int tileCount = Target ? static_cast<int>(TileCountOf(*Target)) : 0;
    // The wait grows with both the index and the size of the hand: a speed of 0.4, index 2 and 7
    // tiles give 0.4 * 14 * 0.25 = 1.4 seconds. Index 0 waits for no time.
    if (!ShownHandIsGameProgress())
        co_await engine::WaitForSeconds(spawnAnimationSpeed * static_cast<int>(index * tileCount) * 0.25);
    // A tile played while the deal flew in has left the hand and lies on the table: not dealt.
    if (!Target || !StillHolds(*Target, tile)) co_return;
    OnTileAdded(tile, tileCount, WorldPoint(spawnPos.Get()), false);
}

engine::Routine HandView::SpawnEnd(int index) {
    const int tileCount = Target ? static_cast<int>(TileCountOf(*Target)) : 0;
    const double speed = spawnAnimationSpeed;
    // Adds up the flight, 0.3 seconds per tile for the stagger in SpawnAnimation and the delay
    // used by SpawnDelay, with one percent on top. A speed of 0.4, 7 tiles and index 0 give (0.4 +
    // 2.1) * 1.01 = 2.525 seconds, while a tile with index 6 lands after 1.8 + 0.4 = 2.2.
    co_await engine::WaitForSeconds((speed + tileCount * 0.3 + speed * static_cast<int>(index * tileCount) * 0.25) *
                                    1.01);
    SpawnEnd();
}

void HandView::SpawnEnd() { SortAndSpace(true); }

void HandView::SortAndSpace(bool isAnimated) {
    if (CustomGrid* grid = customGrid.Get()) {
        // Sorting comes first, so the spacing is worked out for the final order.
        grid->SortTiles();
        grid->CalculateHandSpacing(isAnimated);
    }
}

void HandView::PutInRow(TileView& view) { MoveUnderKeepingPlace(view.GetGameObject(), gridLayoutGroupT.Get()); }

glm::vec3 HandView::SlotPoint(int index, int tileCount) const {
    engine::GameObject* row = gridLayoutGroupT.Get();
    if (!row) return glm::vec3(0.0f);
    // The slot lies on the row's own x axis and is then converted to world space, so the row's
    // position, rotation and scale are already included. A grid index of 1.5 with a spacing of 60
    // is a local x of 90.
    glm::vec2 at = row->Transform().TransformPoint(
        {CustomGrid::GetIndex(index, tileCount) * static_cast<float>(HandSpacing), 0.0f});
    return {at.x, at.y, row->Transform().localZ};
}

void HandView::OnActivityChanged(bool activity) {
    for (const auto& handle : tiles) {
        TileView* view = handle.Get();
        if (!view) continue;
        view->OnActivityChanged(activity);
        // An opponent's tiles take the turn's activity but not its colour.
        if (!isOpponent) view->OnColorChanged(activity, true);
    }
}

TileView* HandView::MakeTileView(glm::vec3 at, engine::GameObject* parent) {
    engine::GameObject* copy = engine::GameObject::Instantiate(tilePrefab, parent);
    auto* view = copy ? copy->GetComponent<TileView>() : nullptr;
    if (!view) {
        if (copy) engine::GameObject::Destroy(copy);
        engine::Log::Warning("The hand's tile template makes no tile view");
        return nullptr;
    }
    engine::RectTransform& t = copy->Transform();
    // The copy is put in place and set up before it is activated, so it does not appear at the
    // template's position first.
    t.SetPosition({at.x, at.y});
    t.localZ = at.z;
    view->SetIsTemplate(false);
    view->grid = customGrid;
    // A dragged tile needs to know the row it belongs to.
    if (auto* drag = copy->GetComponent<DragAndDropTiles>()) drag->HandParent = gridLayoutGroupT;
    copy->SetActive(true);
    t.localScale = glm::vec3(1.0f);
    t.localRotation = tileTemplate ? tileTemplate->Transform().localRotation : 0.0f;
    return view;
}

void HandView::OnTileAdded(std::shared_ptr<Tile> tile, int tileCount, glm::vec3 SpawnPos, bool forceUpdate) {
    if (!tile) {
        engine::Log::Error(engine::Format("A null tile was added to the hand of player {0}; it is skipped",
                                          Target ? Target->ownerId : 0));
        return;
    }
    // An opponent's tile starts at this seat's own spawn point, whatever point the caller passed.
    glm::vec3 start = isOpponent ? WorldPoint(spawnPos.Get()) : SpawnPos;
    // With forceUpdate set, a tile of the local hand starts in the boneyard's container; all
    // others start in the spawn container. Show and SpawnDelay pass false.
    bool localDraw = forceUpdate && !isOpponent;
    engine::GameObject* parent = localDraw ? BoneyardContainer.Get() : SpawnContainer.Get();
    TileView* view = MakeTileView(start, parent);
    if (!view) return;
    engine::Ptr<TileView> handle(view);
    engine::GameObject* row = gridLayoutGroupT.Get();
    if (forceUpdate) {
        // Counts the row's children less SetTileCount: 8 children and a SetTileCount of 1 give a
        // count of 7 and index 6. Without a row the tile is treated as the only one.
        int count = row ? static_cast<int>(row->ChildCount()) - SetTileCount : 1;
        int index = count - 1;
        if (!isOpponent) {
            StartRoutine(BoneyardAnimation(handle, index, count, true));
        } else if (ShownHandIsGameProgress()) {
            Spawn(*view, index, count, false);
            // Unlike a dealt tile it would otherwise stay out of the row that the sort spaces.
            PutInRow(*view);
            SortAndSpace(true);
        } else {
            StartRoutine(SpawnAnimation(handle, index, count, true));
        }
    } else {
        engine::GameObject* spawn = SpawnContainer.Get();
        // The new view is already a child of the spawn container, so the index is one less than
        // the child count: with two other tiles still waiting there it gets index 2.
        int index = spawn ? static_cast<int>(spawn->ChildCount()) - 1 : 0;
        if (ShownHandIsGameProgress()) {
            Spawn(*view, index, tileCount, false);
            PutInRow(*view);
            SortAndSpace(false);
        } else {
            StartRoutine(SpawnAnimation(handle, index, tileCount, false));
        }
    }
    view->Show(tile);
    // From here on the tile takes part in turn changes, finished steps, the visible count and
    // Hide.
    tiles.push_back(handle);
    view->OnColorChanged(true, false);
    if (forceUpdate) {
        // A forced add makes the whole hand active, not just the new tile.
        OnActivityChanged(true);
    } else if (UserView* seat = userView.Get(); seat && seat->StepInProgress) {
        // A tile dealt while the seat's turn already runs takes the turn's state as the others
        // did when it began; else it would stay untouchable until the next turn.
        view->OnActivityChanged(true);
        if (!isOpponent) view->OnColorChanged(true, true);
    }
}

void HandView::Spawn(TileView& view, int index, int tileCount, bool) {
    glm::vec3 slot = SlotPoint(index, tileCount);
    // Moves only x and y; the depth stays as MakeTileView set it.
    view.Transform().SetPosition({slot.x, slot.y});
}

engine::Routine HandView::SpawnAnimation(engine::Ptr<TileView> view, int index, int tileCount, bool flag) {
    const double speed = spawnAnimationSpeed;
    // Dealt tiles leave one after another, 0.3 seconds apart: index 3 waits 0.9 seconds. The first
    // tile and a forced one leave at once.
    if (!flag && index > 0 && !ShownHandIsGameProgress()) co_await engine::WaitForSeconds(index * 0.3);
    TileView* tile = view.Get();
    if (!tile) co_return;
    engine::Tween move = engine::Tweens::Move(tile->GetGameObject(), SlotPoint(index, tileCount), speed);
    // One wait: the move runs during it (the deal's sort needs every tile in the row by then).
    if (!ShownHandIsGameProgress()) co_await engine::WaitForSeconds(speed);
    // The move must not go on driving the tile once it has joined the row.
    move.Kill(true);
    // The tile may have been destroyed during the wait, so the handle is read again before use.
    tile = view.Get();
    if (!tile) co_return;
    PutInRow(*tile);
    // A forced tile has to sort the row itself; for a deal SpawnEnd does it once for all tiles.
    if (flag) SortAndSpace(true);
}

engine::Routine HandView::BoneyardAnimation(engine::Ptr<TileView> view, int index, int tileCount, bool flag) {
    const double speed = spawnAnimationSpeed;
    TileView* tile = view.Get();
    if (!tile) co_return;
    engine::GameObject& object = tile->GetGameObject();
    object.Transform().localScale = glm::vec3(2.1f);
    engine::Tweens::Move(object, SlotPoint(index, tileCount), speed);
    // The tile shrinks from 2.1 to 1.5 in the first 70 percent of the flight time, 0.28 seconds at
    // a speed of 0.4. The end value equals DragAndDropTiles::ROW_SCALE, the scale of the local
    // hand's row.
    engine::Tween shrink = engine::Tweens::Scale(object, glm::vec3(1.5f), speed * 0.7);
    co_await engine::WaitForSeconds(speed * 0.7);
    shrink.Kill(true);
    tile = view.Get();
    if (!tile) co_return;
    PutInRow(*tile);
    if (flag) SortAndSpace(true);
}

void HandView::AddWhiteTile(std::shared_ptr<Tile> tile) {
    // Made directly in the row, with no flight or routine, because statistics show a finished
    // layout.
    engine::GameObject* copy = engine::GameObject::Instantiate(tilePrefab, gridLayoutGroupT.Get());
    auto* view = copy ? copy->GetComponent<TileView>() : nullptr;
    if (!view) {
        if (copy) engine::GameObject::Destroy(copy);
        return;
    }
    view->SetIsTemplate(false);
    view->grid = customGrid;
    if (auto* drag = copy->GetComponent<DragAndDropTiles>()) drag->HandParent = gridLayoutGroupT;
    copy->SetActive(true);
    copy->Transform().localScale = glm::vec3(1.0f);
    copy->Transform().localRotation = tileTemplate ? tileTemplate->Transform().localRotation : 0.0f;
    view->Show(std::move(tile));
    // Recorded like any other tile, so Hide removes it too.
    tiles.emplace_back(view);
    view->OnColorChanged(true, false);
}

void HandView::OnTilesChanged(std::shared_ptr<Tile> tile) {
    if (!tile) return;
    UserView* seat = userView.Get();
    // The local player's seat is recognised by "Bottom" in its object's name, so renaming that
    // object in the scene changes how the tiles are checked.
    bool isPlayer = seat && seat->GetGameObject().Name().find("Bottom") != std::string::npos;
    for (const auto& handle : tiles)
        if (TileView* view = handle.Get()) view->CheckTileActivity(*tile, *this, isPlayer);
}

void HandView::ResetHand() {
    if (CustomGrid* grid = customGrid.Get()) grid->CalculateHandSpacing(true);
    // From now on OnTileAdded subtracts nothing from the row's child count.
    SetTileCount = 0;
    engine::Log::Info("Hand reseted");
}

}  // namespace Tessary::UI
