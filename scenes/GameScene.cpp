#include "scenes/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "gameplay/Prototype.h"
#include "ui/table/CustomGrid.h"
#include "ui/table/HandView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TableTemplates.h"
#include "ui/table/TweenManager.h"
#include "ui/table/UserView.h"

#include <algorithm>
#include <string>

namespace scenes {
namespace {

using engine::GameObject;

// How far the drawn tiles may stand out of the box of end markers that the fit covers, in grid
// units on each side (a double across the end of an arm stands out almost 2).
constexpr float kOverhang = 2.0f;

struct Seat {
    const char* name;
    glm::vec2 anchor;
    glm::vec2 size;
    glm::vec2 offset;
};

// The seat slots, in seat order from the local player's.
constexpr Seat kSeats[] = {
    {"UserView Bottom", {0.5f, 0.0f}, {1000.0f, 220.0f}, {0.0f, 120.0f}},
    {"UserView Left", {0.0f, 0.5f}, {240.0f, 600.0f}, {130.0f, 30.0f}},
    {"UserView Top", {0.5f, 1.0f}, {1000.0f, 170.0f}, {0.0f, -95.0f}},
    {"UserView Right", {1.0f, 0.5f}, {240.0f, 600.0f}, {-130.0f, 30.0f}},
};

Tessary::UI::UserView* BuildSeat(GameObject* parent, const Seat& seat, bool mine) {
    auto* panel = engine::Widgets::MakePanel(parent, seat.name, engine::Color::Bytes(0, 0, 0, 70), seat.size);
    panel->raycastTarget = false;
    GameObject* object = &panel->GetGameObject();
    object->Transform().Place(seat.anchor, seat.size, seat.offset);
    auto* user = object->AddComponent<Tessary::UI::UserView>();
    user->isMine = mine;
    user->SetHideOnAwake(false);

    auto* handObject = GameObject::Create("Hand", object);
    handObject->Transform().Stretch();
    auto* hand = handObject->AddComponent<Tessary::UI::HandView>();
    hand->isOpponent = !mine;
    hand->userView = engine::Ptr<Tessary::UI::UserView>(user);
    auto* row = GameObject::Create("Tiles", handObject);
    row->Transform().Stretch();
    GameObject::Create("Leading", row)->Transform().sizeDelta = {0.0f, 0.0f};
    auto* grid = row->AddComponent<Tessary::UI::CustomGrid>();
    grid->handView = engine::Ptr<Tessary::UI::HandView>(hand);
    auto* spawn = GameObject::Create("SpawnContainer", handObject);
    spawn->Transform().Stretch();
    auto* boneyard = GameObject::Create("BoneyardContainer", handObject);
    boneyard->Transform().Stretch();
    hand->gridLayoutGroupT = engine::Ptr<GameObject>(row);
    hand->customGrid = engine::Ptr<Tessary::UI::CustomGrid>(grid);
    hand->SpawnContainer = engine::Ptr<GameObject>(spawn);
    hand->BoneyardContainer = engine::Ptr<GameObject>(boneyard);
    user->handView = engine::Ptr<Tessary::UI::HandView>(hand);
    return user;
}

}  // namespace

float TableRootScale() {
    // At the fit's scale s the box of end markers is at most 1/s units wide and 1/(2s) high (in
    // table units: tileSize across and half that up and down), and s is at most the template's
    // largest scale; the overhang adds 2 * kOverhang units, so the drawn line is at most
    // (1 + 2 * kOverhang * smax) tileSize wide and (1/2 + 2 * kOverhang * smax) tileSize high.
    constexpr float unit = Tessary::UI::TableTemplates::TILE_SIZE;
    constexpr float overhang = 2.0f * kOverhang * Tessary::UI::TableTemplates::TABLE_MAX_SCALE;
    return std::min(kTableAreaSize.x / ((1.0f + overhang) * unit), kTableAreaSize.y / ((0.5f + overhang) * unit));
}

void BuildGameScene(engine::Scene&) {
    GameObject* canvas = engine::Widgets::MakeCanvas("GameCanvas", 0);
    auto* skin = engine::Widgets::MakeImage(canvas, "TableSkin", "Table_1", {0.0f, 0.0f});
    skin->Transform().Stretch();
    skin->raycastTarget = false;

    GameObject* mainRect = GameObject::Create("GameplayMainRect", canvas);
    mainRect->Transform().Stretch();
    GameObject* area = GameObject::Create("TableArea", mainRect);
    area->Transform().Place({0.5f, 0.5f}, kTableAreaSize, kTableAreaCentre);
    GameObject* tableRoot = GameObject::Create("TableRoot", area);
    tableRoot->Transform().sizeDelta = {0.0f, 0.0f};
    tableRoot->Transform().localScale = glm::vec3(TableRootScale());

    std::vector<engine::Ptr<Tessary::UI::UserView>> seats;
    for (std::size_t i = 0; i < std::size(kSeats); ++i)
        seats.emplace_back(BuildSeat(mainRect, kSeats[i], i == 0));

    GameObject* roundOver = GameObject::Create("RoundOverView", mainRect);
    roundOver->Transform().Stretch();
    GameObject* parked = GameObject::Create("SpawnContainer", roundOver);
    parked->Transform().Stretch();
    parked->SetActive(false);
    auto* roundOverView = roundOver->AddComponent<Tessary::UI::RoundOverView>();
    roundOverView->spawnContainer = engine::Ptr<GameObject>(parked);
    roundOverView->SetHideOnAwake(false);

    GameObject* tweens = GameObject::Create("TweenManager", canvas);
    auto* tweenManager = tweens->AddComponent<Tessary::UI::TweenManager>();
    tweenManager->dominoTweenTemplate = Tessary::UI::TableTemplates::DominoTween();
    tweenManager->gameplayMainRect = engine::Ptr<GameObject>(mainRect);

    GameObject* controller = GameObject::Create("Prototype", canvas);
    auto* prototype = controller->AddComponent<Tessary::Gameplay::Prototype>();
    prototype->tableTemplete = Tessary::UI::TableTemplates::Table();
    prototype->usersView = seats;
    prototype->tableRoot = engine::Ptr<GameObject>(tableRoot);
    prototype->roundOverView = engine::Ptr<Tessary::UI::RoundOverView>(roundOverView);
    prototype->gameplayMainRect = engine::Ptr<GameObject>(mainRect);
    prototype->parent = engine::Ptr<GameObject>(mainRect);
    prototype->tableSkin = engine::Ptr<engine::Image>(skin);
}

}  // namespace scenes
