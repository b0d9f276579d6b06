/*
 * Closes a round on screen: the tiles on the table and in the hands fly off, then the statistics
 * open with title, scores, hands and boneyard. Show starts both, and StatisticsRoutine waits a
 * delay after a flight before it fills the seats and raises RoundOver. The static accessors let
 * other code reach the current view, container and signal without a reference to the scene;
 * OnCreated sets the first two and OnDestroyed clears all three if this view is still the
 * registered one.
 */
#include "ui/table/RoundOverView.h"

#include "application/localization/LocalizationManager.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/text/Unicode.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/StartGameData.h"
#include "server/data/Tile.h"
#include "server/data/User.h"
#include "ui/table/HandView.h"
#include "ui/table/TileView.h"
#include "ui/table/UserView.h"

namespace Tessary::UI {
namespace {

using ::Server::Data::Player;

// The translation of `textId`; the id itself without a localization manager or a text.
std::string Translation(const std::string& textId) {
    auto texts = Localization::LocalizationManager::Registered();
    auto text = texts ? texts->GetTranslate(textId) : std::nullopt;
    return text && !text->empty() ? *text : textId;
}

void SetText(const engine::Ptr<engine::Text>& label, const std::string& value) {
    if (engine::Text* text = label.Get()) text->SetText(value);
}

bool SameUser(const Player* a, const Player& b) { return a && a->user && b.user && a->user->id == b.user->id; }

// Moves `object` under `parent` where it stands on the screen: same world point, turn and size.
void ReparentInPlace(engine::GameObject& object, engine::GameObject& parent) {
    // World values are read before SetParent, since the new parent changes what the local ones
    // mean. The local scale is then world scale over parent scale: 1.5 under a parent at 0.5
    // becomes 3. A parent scale of zero is not divided by; the world scale is taken as it is.
    engine::RectTransform& transform = object.Transform();
    const glm::vec2 position = transform.Position();
    const float rotation = transform.WorldRotation();
    const glm::vec2 scale = transform.LossyScale();
    object.SetParent(&parent);
    const glm::vec2 parentScale = parent.Transform().LossyScale();
    transform.localScale = {parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y, transform.localScale.z};
    transform.SetWorldRotation(rotation);
    transform.SetPosition(position);
}

}  // namespace

engine::Ptr<engine::GameObject>& RoundOverView::SpawnContainer() {
    // The initializer runs once, on first use, and registers the hook with it. The hook calls
    // SpawnContainer() only when a reset runs, by which time the static exists.
    static engine::Ptr<engine::GameObject> container = [] {
        engine::ProcessState::AddResetHook("RoundOverView.SpawnContainer", [] { SpawnContainer().Reset(); });
        return engine::Ptr<engine::GameObject>();
    }();
    return container;
}

engine::Ptr<RoundOverView>& RoundOverView::roundOverView() {
    static engine::Ptr<RoundOverView> view = [] {
        engine::ProcessState::AddResetHook("RoundOverView.roundOverView", [] { roundOverView().Reset(); });
        return engine::Ptr<RoundOverView>();
    }();
    return view;
}

engine::Signal<>& RoundOverView::RoundOver() {
    static engine::Signal<> signal;
    static const bool reset = [] {
        engine::ProcessState::AddResetHook("RoundOverView.RoundOver", [] { signal.RemoveAll(); });
        return true;
    }();
    (void)reset;
    return signal;
}

// The parent's name is the mark: SetTileDestination moves a tile under that container, so a second
// pass recognises it and does not start its flight again.
bool RoundOverView::FlyingAway(const engine::GameObject& tile) {
    const engine::GameObject* parent = tile.Parent();
    return parent && parent->Name() == DESTROY_CONTAINER;
}

void RoundOverView::OnCreated() {
    BaseTargetViewer::OnCreated();
    if (SpawnPositionContainer) SpawnContainer() = SpawnPositionContainer;
    roundOverView() = engine::Ptr<RoundOverView>(this);
}

void RoundOverView::OnDestroyed() {
    isDestroyed = true;
    // The statics belong to the scene that made this view; the next scene's view sets its own.
    if (roundOverView().Get() == this) {
        roundOverView().Reset();
        SpawnContainer().Reset();
        RoundOver().RemoveAll();
    }
    BaseTargetViewer::OnDestroyed();
}

// Null data leaves the current display and timer as they are. Otherwise a routine still waiting
// from an earlier call is cancelled first, so that its older data cannot open over the new.
void RoundOverView::Show(std::shared_ptr<Server::RoundOverData> data) {
    if (!data) return;
    roundOverTimer.Cancel();
    if (data->playAnimation) DominoTilesFlyAway();
    roundOverTimer = StartRoutine(StatisticsRoutine(data));
}

void RoundOverView::Dispose() {
    if (isDestroyed) return;
    roundOverTimer.Cancel();
}

void RoundOverView::DominoTilesFlyAway() {
    for (const char* tag : {HAND_TILE_TAG, TABLE_TILE_TAG})
        for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(tag)) {
            auto* view = object->GetComponent<TileView>();
            // A template is spared because hands copy their tiles from it, and a tile already in
            // flight has its own destruction pending.
            if (!view || view->GetIsTemplate() || FlyingAway(*object)) continue;
            SetTileDestination(*object);
            engine::GameObject::Destroy(object, DominoTilesFlyAwayTime);
        }
}

void RoundOverView::SetTileDestination(engine::GameObject& tile) {
    if (engine::GameObject* container = engine::GameObject::Find(DESTROY_CONTAINER)) ReparentInPlace(tile, *container);
    engine::GameObject* target = SpawnPositionContainer.Get();
    if (engine::GameObject* inner = tile.Child(0); inner && target) {
        // The goal lies 1.4 times as far from the world origin as the target: (100, 50) gives
        // (140, 70). The share is 0.5 to 1, so tiles arrive at different times but within the time
        // after which they are destroyed.
        const glm::vec2 destination = target->Transform().Position() * 1.4f;
        const float share = engine::Random::Range(50.0f, 100.0f) / 100.0f;
        engine::Tweens::Move(*inner, glm::vec3(destination, 0.0f), share * DominoTilesFlyAwayTime);
    }
    const int turn = engine::Random::Range(-360, 360);
    engine::Tweens::Rotate(tile, static_cast<float>(turn), DominoTilesFlyAwayTime);
}

engine::Routine RoundOverView::StatisticsRoutine(std::shared_ptr<Server::RoundOverData> data) {
    if (data->playAnimation) co_await engine::WaitForSeconds(STATISTICS_DELAY);
    if (!data->winners) data->winners = Common::Serialization::MakeArray<std::shared_ptr<Player>>();
    // The base version is called by name: this class's own Show would cancel this routine and
    // start another.
    BaseTargetViewer::Show(data);
    SetText(roundOverText, Title(data->round));
    FillStatistics(*data);
    RoundOver().Raise();
}

std::string RoundOverView::Title(int round) const {
    return Translation(_roundLocalizationId) + " " + std::to_string(round) + " " +
           engine::Unicode::ToLower(Translation(_statsLocalizationId));
}

// A winner gets the whole round score. With four players the winner's team-mate gets it too: if
// team 1 wins 35, both its players show 35 and the others 0. With two or three players the team is
// ignored.
std::string RoundOverView::RoundScore(const Server::RoundOverData& data, const Player& player) {
    const std::size_t players = data.gameData && data.gameData->players ? data.gameData->players->size() : 0;
    if (data.winners)
        for (const auto& winner : *data.winners) {
            if (SameUser(winner.get(), player)) return std::to_string(data.score);
            if (players == 4 && winner && winner->team == player.team) return std::to_string(data.score);
        }
    return "0";
}

std::string RoundOverView::TotalScore(const Player& player) {
    return std::to_string(player.score) + " " + UserView::MemoryText(player.memoryScore);
}

void RoundOverView::FillStatistics(const Server::RoundOverData& data) {
    const auto& players = data.gameData ? data.gameData->players : nullptr;
    const std::size_t count = players ? players->size() : 0;
    // Each seat is hidden and blanked before the count check, so a seat with no player this round
    // keeps nothing from the last one.
    for (std::size_t i = 0; i < userViews.size(); ++i) {
        UserView* seat = userViews[i].Get();
        if (seat) seat->Hide();
        if (i < roundScores.size()) SetText(roundScores[i], "");
        if (i < totalScores.size()) SetText(totalScores[i], "");
        if (i >= count) continue;
        const std::shared_ptr<Player>& player = (*players)[i];
        if (!player) continue;
        if (i < roundScores.size()) SetText(roundScores[i], RoundScore(data, *player));
        if (i < totalScores.size()) SetText(totalScores[i], TotalScore(*player));
        // Marked before the seat is shown, so the hand arrives already set for statistics; the
        // flags stay on the shared data.
        if (player->hand) {
            if (player->hand->tiles)
                for (const auto& tile : *player->hand->tiles)
                    if (tile) tile->isMine = true;
            player->hand->IsStatsView = true;
        }
        if (seat && player->user) seat->Show(player);
    }
    FillBoneyard(data, count);
}

void RoundOverView::FillBoneyard(const Server::RoundOverData& data, std::size_t players) {
    if (engine::GameObject* root = boneyardRoot.Get()) root->SetActive(players == 2 || players == 3);
    // Both piles are joined in one hand made for the purpose, so a HandView can lay them out like
    // a player's. Null tiles are dropped: 12 extra and 2 closed make 14, which is also the number
    // shown.
    auto hand = std::make_shared<::Server::Data::Hand>();
    hand->IsStatsView = true;
    hand->tiles = Common::Serialization::MakeList<std::shared_ptr<::Server::Data::Tile>>();
    for (const auto* tiles : {&data.extra, &data.closed})
        if (*tiles)
            for (const auto& tile : **tiles)
                if (tile) {
                    tile->isMine = true;
                    hand->tiles->push_back(tile);
                }
    if (HandView* boneyard = boneyardTiles.Get()) {
        boneyard->Hide();
        boneyard->Show(hand);
    }
    SetText(tilesAmount, std::to_string(hand->tiles->size()));
}

}  // namespace Tessary::UI
