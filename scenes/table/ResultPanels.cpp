// The results panels of the game table: the round's statistics and the game's results.
#include "scenes/table/ResultPanels.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "gameplay/Prototype.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/TablePanels.h"
#include "ui/table/CustomGrid.h"
#include "ui/table/GameOverRow.h"
#include "ui/table/GameOverView.h"
#include "ui/table/HandView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/SeatTemplates.h"
#include "ui/table/TileView.h"
#include "ui/table/UserView.h"

#include <string>

namespace scenes::table {

using engine::GameObject;
using engine::TextAlignment;
using engine::Widgets;
using menu::LobbyLook;

namespace {

// The round's panel: a card of this size, a row per seat this far apart from the first one down.
constexpr glm::vec2 ROUND_CARD{1700, 960};
// The rows' centres come to 250, 118, -14 and -146. They are 132 - 12 = 120 high, so the last one
// ends at -206.
constexpr float FIRST_ROW_Y = 250.0f;
constexpr float ROW_STEP = 132.0f;
// The boneyard row's top edge is at -345 + 60 = -285, which leaves a gap of 79 below the last seat
// and sets it apart from the players.
constexpr float BONEYARD_Y = -345.0f;
// Columns of the round's rows (centres, from the card's middle).
constexpr float NAME_X = -690.0f;
// The boxes around these centres must not overlap. The name's ends at -670 + 150 = -520, the round
// score's runs from -500 to -340, and the total's from -340 to -140.
constexpr float ROUND_X = -420.0f;
constexpr float TOTAL_X = -240.0f;
constexpr float HAND_X = 330.0f;
// Hand tiles are drawn a little larger than an opponent's at the table, to be read at a glance.
constexpr float HAND_SCALE = 1.1f;

// The game's panel.
constexpr glm::vec2 GAME_CARD{1360, 900};
constexpr glm::vec2 ROW_SIZE{1120, 78};
// On a row reaching 560 either way, the name box spans -520 to 20, the score 60 to 280 and the
// prize 290 to 550. The column heads use the same centres and widths, so change them together.
constexpr float PLAYER_X = -250.0f;
constexpr float SCORE_X = 170.0f;
constexpr float PRIZE_X = 420.0f;

// A label for a player's own text: its tags and escapes show as typed.
engine::Text* PlainCaption(GameObject* parent, const std::string& name, float fontSize, glm::vec2 size, glm::vec2 at,
                           const engine::Color& color = LobbyLook::CREAM,
                           TextAlignment alignment = TextAlignment::Center) {
    engine::Text* text = menu::Caption(parent, name, fontSize, size, at, color, alignment);
    text->richText = false;
    text->parseEscapes = false;
    // A long name stays on one line and does not grow into the neighbouring rows.
    text->wordWrap = false;
    text->raycastTarget = false;
    return text;
}

// A hand laid face up for the statistics: "Hand" at `at` under `parent`, with its row "Tiles"
// (the first child "Leading" skipped by the layout), its two fly-in containers and its hidden
// tile template.
Tessary::UI::HandView* StatsHand(GameObject* parent, glm::vec2 at, Tessary::UI::UserView* owner) {
    // The hand's object has no size of its own, so its children are positioned from the single
    // point `at`. `owner` may be null, as it is for the boneyard, whose tiles belong to no seat.
    GameObject* object = GameObject::Create("Hand", parent);
    object->Transform().sizeDelta = {0.0f, 0.0f};
    object->Transform().anchoredPosition = at;
    auto* hand = object->AddComponent<Tessary::UI::HandView>();
    hand->SetObjectToHide(object);
    // The hand is set up like an opponent's, and both the prefab and the hidden template come from
    // the same HandTile(false).
    hand->isOpponent = true;
    hand->userView = engine::Ptr<Tessary::UI::UserView>(owner);
    hand->tilePrefab = Tessary::UI::SeatTemplates::HandTile(false);
    hand->DefaultHandSpacing = Tessary::UI::SeatTemplates::HandSpacing();
    GameObject* row = GameObject::Create("Tiles", object);
    row->Transform().sizeDelta = {0.0f, 0.0f};
    row->Transform().localScale = glm::vec3(HAND_SCALE);
    // Created while the row is still empty, so it is certain to be the first child. Without it,
    // the first real tile would be the one the layout skips.
    GameObject::Create("Leading", row)->Transform().sizeDelta = {0.0f, 0.0f};
    auto* grid = row->AddComponent<Tessary::UI::CustomGrid>();
    grid->handView = engine::Ptr<Tessary::UI::HandView>(hand);
    GameObject* spawn = GameObject::Create("SpawnContainer", object);
    spawn->Transform().sizeDelta = {0.0f, 0.0f};
    // The spawn container has the row's scale, so a tile appears the same size under either of
    // them.
    spawn->Transform().localScale = glm::vec3(HAND_SCALE);
    GameObject* boneyard = GameObject::Create("BoneyardContainer", object);
    boneyard->Transform().sizeDelta = {0.0f, 0.0f};
    GameObject* templates = GameObject::Create("Templates", object);
    // Deactivated before the template is created under it, so the template tile is never seen
    // although it is active itself.
    templates->SetActive(false);
    GameObject* tileTemplate = GameObject::Instantiate(Tessary::UI::SeatTemplates::HandTile(false), templates);
    hand->gridLayoutGroupT = engine::Ptr<GameObject>(row);
    hand->customGrid = engine::Ptr<Tessary::UI::CustomGrid>(grid);
    hand->SpawnContainer = engine::Ptr<GameObject>(spawn);
    hand->BoneyardContainer = engine::Ptr<GameObject>(boneyard);
    // The spawn position is the row itself, so this handle and `gridLayoutGroupT` refer to the
    // same object.
    hand->spawnPos = engine::Ptr<GameObject>(row);
    hand->tileTemplate = engine::Ptr<Tessary::UI::TileView>(tileTemplate->GetComponent<Tessary::UI::TileView>());
    return hand;
}

// One seat's row of the statistics: the seat (name and hand, hidden with the seat) and its round
// and total scores beside it.
void ResultRow(GameObject* card, Tessary::UI::RoundOverView* view, int index) {
    // Index 0 is the top row, and each further one lies 132 lower: index 2 gives 250 - 264 = -14.
    const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(index);
    GameObject* row = menu::Node(card, "Result" + std::to_string(index), {ROUND_CARD.x - 60, ROW_STEP - 12}, {0, y});
    // Made first so that it lies behind the seat and the scores.
    engine::Image* back = Widgets::MakeImage(row, "Back", "", {0, 0}, LobbyLook::CARD);
    back->Transform().Stretch();
    back->raycastTarget = false;

    GameObject* seat = menu::Node(row, "Seat", {ROUND_CARD.x - 60, ROW_STEP - 12});
    // The user view sits on the row but hides the seat below it. Hiding a seat thus removes the
    // name and the hand, while the background, the score texts and the component itself stay
    // active.
    auto* user = row->AddComponent<Tessary::UI::UserView>();
    user->SetObjectToHide(seat);
    user->SetHideOnAwake(false);
    user->userName = engine::Ptr<engine::Text>(
        PlainCaption(seat, "Name", 34, {300, 56}, {NAME_X + 20, 0}, LobbyLook::CREAM, TextAlignment::Left));
    user->handView = engine::Ptr<Tessary::UI::HandView>(StatsHand(seat, {HAND_X, 0}, user));
    // With hiding on awake turned off, the seat is hidden here by hand, and an unused row shows no
    // name or hand.
    seat->SetActive(false);

    // The three lists grow together, one entry per row, so the same index finds a seat and its two
    // scores. The rows must therefore be built in seat order.
    view->userViews.emplace_back(user);
    view->roundScores.emplace_back(PlainCaption(row, "RoundScore", 38, {160, 56}, {ROUND_X, 0}, LobbyLook::GOLD));
    view->totalScores.emplace_back(PlainCaption(row, "TotalScore", 38, {200, 56}, {TOTAL_X, 0}));
}

// Reuses the seat rows' columns, with the number of tiles under the round scores and the tiles
// under the hands, so the boneyard lines up with the table above. The view keeps the root, so the
// row can be hidden as a whole.
void BoneyardRow(GameObject* card, Tessary::UI::RoundOverView* view) {
    GameObject* root = menu::Node(card, "Boneyard", {ROUND_CARD.x - 60, ROW_STEP - 12}, {0, BONEYARD_Y});
    menu::Label(root, "Title", "ID_BONEYARD", 34, {300, 56}, {NAME_X + 20, 0}, LobbyLook::CREAM, TextAlignment::Left);
    view->tilesAmount = engine::Ptr<engine::Text>(PlainCaption(root, "Amount", 38, {160, 56}, {ROUND_X, 0}, LobbyLook::GOLD));
    view->boneyardTiles = engine::Ptr<Tessary::UI::HandView>(StatsHand(root, {HAND_X, 0}, nullptr));
    view->boneyardRoot = engine::Ptr<GameObject>(root);
}

void RoundColumnHeads(GameObject* card) {
    // The heads' centre is at 250 + 66 + 22 = 338. Being 40 high, they end at 318, just above the
    // first row's top edge at 310.
    const float y = FIRST_ROW_Y + ROW_STEP * 0.5f + 22;
    // Has the same offset, width and left alignment as the names, so the head starts exactly where
    // they do.
    menu::Label(card, "PlayerHead", "ID_RESULTS_PLAYER", 28, {300, 40}, {NAME_X + 20, y}, LobbyLook::GOLD,
                TextAlignment::Left);
    menu::Label(card, "RoundHead", "ID_RESULTS_ROUND", 28, {170, 40}, {ROUND_X, y}, LobbyLook::GOLD);
    menu::Label(card, "TotalHead", "ID_RESULTS_TOTAL", 28, {200, 40}, {TOTAL_X, y}, LobbyLook::GOLD);
    menu::Label(card, "HandHead", "ID_RESULTS_HAND", 28, {600, 40}, {HAND_X, y}, LobbyLook::GOLD);
}

// Dresses the root it is given as one line of the game's results. The row hides itself as a whole,
// and hiding on awake is turned off so that a newly made row is left showing.
void BuildGameOverRow(GameObject& root) {
    root.SetName("GameOverRow");
    root.Transform().sizeDelta = ROW_SIZE;
    auto* back = root.AddComponent<engine::Image>();
    back->color = LobbyLook::CARD;
    back->raycastTarget = false;
    auto* row = root.AddComponent<Tessary::UI::GameOverRow>();
    row->SetObjectToHide(&root);
    row->SetHideOnAwake(false);
    row->userNameText = engine::Ptr<engine::Text>(
        PlainCaption(&root, "Name", 36, {540, 60}, {PLAYER_X, 0}, LobbyLook::CREAM, TextAlignment::Left));
    row->scoreText = engine::Ptr<engine::Text>(PlainCaption(&root, "Score", 38, {220, 60}, {SCORE_X, 0}));
    row->betText = engine::Ptr<engine::Text>(PlainCaption(&root, "Prize", 38, {260, 60}, {PRIZE_X, 0}, LobbyLook::GOLD));
}

// Makes a button for a row that a layout group arranges, which is why its position is left at
// zero. The handler is taken by value and moved on into the button.
engine::Button* GameOverButton(GameObject* row, const std::string& name, const std::string& textId,
                               std::function<void()> onClick) {
    engine::Button* button = menu::TextButton(row, name, textId, {380, 100}, {0, 0}, std::move(onClick));
    auto* layout = button->GetGameObject().AddComponent<engine::LayoutElement>();
    // Minimum and preferred size are equal and match the button's own size, so a layout that reads
    // them has no reason to shrink it.
    layout->minWidth = layout->preferredWidth = 380;
    layout->minHeight = layout->preferredHeight = 100;
    return button;
}

}  // namespace

engine::Prefab GameOverRowTemplate() { return engine::Prefab{"GameOverRow", BuildGameOverRow}; }

// Makes a container that fills the parent, named with RoundOverView's own constant, so a search by
// that constant keeps finding it if the name changes.
GameObject* DestroyContainer(GameObject* parent) {
    GameObject* container = GameObject::Create(Tessary::UI::RoundOverView::DESTROY_CONTAINER, parent);
    container->Transform().Stretch();
    return container;
}

// Builds the round's statistics with the view on an outer root and everything visible on an inner
// panel. The root is returned active and only the panel is hidden, so the view's own object stays
// active while the statistics are out of sight.
Tessary::UI::RoundOverView* RoundOverPanel(GameObject* parent) {
    GameObject* root = GameObject::Create("RoundOverView", parent);
    root->Transform().Stretch();
    auto* view = root->AddComponent<Tessary::UI::RoundOverView>();
    view->SetHideOnAwake(false);

    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* card = ModalCard(panel, ROUND_CARD);
    // The panel, not the root, is what the view hides. That keeps the parked tiles' container, a
    // child of the root, out of it.
    view->SetObjectToHide(panel);
    view->roundOverText = engine::Ptr<engine::Text>(menu::Caption(card, "Title", 56, {1500, 80}, {0, 412}, LobbyLook::GOLD));
    RoundColumnHeads(card);
    // Ascending order matters, because each call appends to the view's lists and so decides which
    // index a row gets.
    for (int i = 0; i < 4; ++i) ResultRow(card, view, i);
    BoneyardRow(card, view);
    panel->SetActive(false);

    // Top right of the screen: cleared tiles wait here unseen, and thrown ones fly off past it.
    GameObject* parked = GameObject::Create("SpawnContainer", root);
    // Its anchors refer to the full-size root and not to the card, so the corner is that of the
    // whole screen area.
    parked->Transform().Place({1.0f, 1.0f}, {0, 0}, {-60, -60});
    parked->SetActive(false);
    view->SpawnPositionContainer = engine::Ptr<GameObject>(parked);
    return view;
}

// Builds the final results: a header with a timer, an empty list, a note about a player who left,
// and the buttons. The list gets its container and row template here but no rows. `table` is
// captured by a button and must outlive the panel.
Tessary::UI::GameOverView* GameOverPanel(GameObject* parent, Tessary::Gameplay::Prototype* table) {
    GameObject* root = GameObject::Create("GameOverView", parent);
    auto* view = root->AddComponent<Tessary::UI::GameOverView>();
    view->SetObjectToHide(root);
    view->prototype = engine::Ptr<Tessary::Gameplay::Prototype>(table);
    GameObject* card = ModalCard(root, GAME_CARD);
    view->gameOverText = engine::Ptr<engine::Text>(menu::Caption(card, "Header", 64, {900, 90}, {0, 370}, LobbyLook::GOLD));

    GameObject* timer = menu::Node(card, "Timer", {120, 120}, {GAME_CARD.x / 2 - 110, 370});
    Widgets::MakeImage(timer, "Back", "Circle", {120, 120}, LobbyLook::PANEL_EDGE)->raycastTarget = false;
    view->timerText = engine::Ptr<engine::Text>(PlainCaption(timer, "Seconds", 54, {120, 90}, {0, 0}, LobbyLook::PANEL));
    // The view holds the whole timer as well as its number, so the circle can be hidden along with
    // the seconds.
    view->timerRoot = engine::Ptr<GameObject>(timer);

    const float headY = 265;
    menu::Label(card, "PlayerHead", "ID_RESULTS_PLAYER", 30, {540, 44}, {PLAYER_X, headY}, LobbyLook::GOLD,
                TextAlignment::Left);
    menu::Label(card, "ScoreHead", "ID_RESULTS_SCORE", 30, {220, 44}, {SCORE_X, headY}, LobbyLook::GOLD);
    menu::Label(card, "PrizeHead", "ID_RESULTS_PRIZE", 30, {260, 44}, {PRIZE_X, headY}, LobbyLook::GOLD);

    // The height fits four rows and their gaps: 4 * 78 + 3 * 14 = 354. Centred at 60, the list
    // runs from 237 down to -117, below the heads and above the note at -190.
    GameObject* rows = menu::Node(card, "Rows", {ROW_SIZE.x, 4 * ROW_SIZE.y + 3 * 14}, {0, 60});
    auto* column = rows->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 14;
    // Rows fill the list from the top, so with fewer than four players they still start right
    // under the heads.
    column->childAlignment = engine::ChildAlignment::UpperCenter;
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    view->parent = engine::Ptr<GameObject>(rows);
    // The view gets the template and the container above, which is all it needs to make the rows
    // when the results are known.
    view->gameOverRowTemplate = GameOverRowTemplate();

    engine::Text* left = menu::Label(card, "UserLeave", "ID_GAMEOVER_PLAYER_LEFT", 34, {1100, 50}, {0, -190},
                                     LobbyLook::DANGER);
    view->userLeaveView = engine::Ptr<GameObject>(&left->GetGameObject());
    // The note starts hidden and the view keeps its object, so it appears only once it is switched
    // on.
    left->GetGameObject().SetActive(false);

    // The strip has room for three buttons at a time: 3 * 380 + 2 * 40 = 1220 of its 1280, while
    // four would need 1640. The ones that are active stay centred as a group.
    GameObject* buttons = menu::Node(card, "Buttons", {GAME_CARD.x - 80, 110}, {0, -330});
    auto* line = buttons->AddComponent<engine::HorizontalLayoutGroup>();
    line->spacing = 40;
    line->childAlignment = engine::ChildAlignment::MiddleCenter;
    line->childControlWidth = line->childControlHeight = false;
    line->childForceExpandWidth = line->childForceExpandHeight = false;
    // The handlers that call the view share this handle and check it at each press. The main menu
    // button calls the table directly instead.
    engine::Ptr<Tessary::UI::GameOverView> self(view);
    view->mainMenuButton = engine::Ptr<engine::Button>(GameOverButton(buttons, "MainMenu", "ID_GAMEOVER_MAIN_MENU", [table] {
        table->OnMainMenuButtonClicked();
    }));
    view->rematchButton = engine::Ptr<engine::Button>(GameOverButton(buttons, "Rematch", "ID_GAMEOVER_REMATCH", [self] {
        if (auto* v = self.Get()) v->OnNewGameButtonClicked();
    }));
    view->privateRematchButton =
        engine::Ptr<engine::Button>(GameOverButton(buttons, "PrivateRematch", "ID_GAMEOVER_PRIVATE_REMATCH", [self] {
            if (auto* v = self.Get()) v->OnPrivateRematchButtonClicked();
        }));
    view->gameSettingsButton =
        engine::Ptr<engine::Button>(GameOverButton(buttons, "GameSettings", "ID_GAMEOVER_SETTINGS", [self] {
            if (auto* v = self.Get()) v->OnGameSettings();
        }));
    root->SetActive(false);
    return view;
}

}  // namespace scenes::table
