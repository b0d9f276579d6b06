#include "scenes/GameScene.h"

#include "application/localization/BuiltInTexts.h"
#include "application/localization/LocalizationManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "foundation/effects/catalog/EffectsCatalog.h"
#include "gameplay/Prototype.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/ResultPanels.h"
#include "scenes/table/SocialPanels.h"
#include "scenes/table/TablePanels.h"
#include "ui/table/BoneyardTemplates.h"
#include "ui/table/CustomGrid.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/GameOverView.h"
#include "ui/table/HandView.h"
#include "ui/table/HoldButton.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/SeatTemplates.h"
#include "ui/table/StockView.h"
#include "ui/table/TableTemplates.h"
#include "ui/table/TweenManager.h"
#include "ui/table/UserView.h"
#include "ui/table/VoiceChatHandler.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/confirmation/TeamRoundConfirmationView.h"
#include "ui/table/popups/CancelPopupView.h"
#include "ui/table/popups/WarningPopupView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/room/RoomManagmentView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace scenes {
namespace {

using engine::GameObject;

// How far the drawn tiles may stand out of the box of end markers that the fit covers, in grid
// units on each side (a double across the end of an arm stands out almost 2).
constexpr float kOverhang = 2.0f;

using Tessary::UI::SeatKind;

// The seats in seat order, from the local player's.
constexpr SeatKind kSeats[] = {SeatKind::Bottom, SeatKind::Left, SeatKind::Top, SeatKind::Right};

// A translation of `textId` for a text the scene fills in once (the team labels' templates).
std::string TextOf(const std::string& textId) {
    auto texts = Tessary::Localization::LocalizationManager::Registered();
    auto text = texts ? texts->GetTranslate(textId) : Tessary::Localization::BuiltInTexts::Translate(textId);
    return text && !text->empty() ? *text : textId;
}

engine::Text* ScoreLine(GameObject* parent, const std::string& name, glm::vec2 size, float y) {
    auto* text = engine::Widgets::MakeText(parent, name, "", 19.0f, size, engine::Color::White(),
                                           engine::TextAlignment::Left);
    text->Transform().anchoredPosition = {0.0f, y};
    text->richText = false;
    text->parseEscapes = false;
    return text;
}

// The top-left corner: a statistics line per seat, and the two team labels (a team's two seats,
// facing each other, share one) in their place for a game of teams.
struct Scoreboard {
    std::vector<engine::Text*> stats;
    std::vector<engine::Text*> teams;
};

Scoreboard BuildScoreboard(GameObject* parent) {
    auto* panel = engine::Widgets::MakePanel(parent, "Scoreboard", engine::Color::Bytes(12, 24, 18, 170), {200.0f, 160.0f});
    panel->raycastTarget = false;
    panel->Transform().Place({0.0f, 1.0f}, {200.0f, 160.0f}, {105.0f, -85.0f});
    GameObject* board = &panel->GetGameObject();
    Scoreboard out;
    for (int i = 0; i < 4; ++i)
        out.stats.push_back(ScoreLine(board, "Stats" + std::to_string(i), {184.0f, 34.0f}, 55.0f - 35.0f * i));
    for (int i = 0; i < 2; ++i) {
        engine::Text* team = ScoreLine(board, "Team" + std::to_string(i), {184.0f, 74.0f}, 38.0f - 76.0f * i);
        team->fontSize = 18.0f;
        team->SetText(TextOf("ID_TEAM_SCORE"));
        team->GetGameObject().SetActive(false);
        out.teams.push_back(team);
    }
    return out;
}

Tessary::UI::UserView* BuildSeat(GameObject* parent, SeatKind kind, const Scoreboard& board, int index,
                                 GameObject* dealPoint) {
    GameObject* object = GameObject::Instantiate(Tessary::UI::SeatTemplates::Seat(kind), parent);
    Tessary::UI::SeatTemplates::PlaceSeat(kind, *object);
    auto* user = object->GetComponent<Tessary::UI::UserView>();
    user->stats = engine::Ptr<engine::Text>(board.stats[static_cast<std::size_t>(index)]);
    // Seats 0 and 2 (bottom and top) are one team, 1 and 3 (left and right) the other.
    user->teamStats = engine::Ptr<engine::Text>(board.teams[static_cast<std::size_t>(index % 2)]);
    if (auto* hand = user->HandView()) hand->spawnPos = engine::Ptr<GameObject>(dealPoint);
    return user;
}

// The waiting room and the other panels around a round, the room's button on the table, and the
// popup pair over every panel (table panels go under "Panels", before "Popups").
void BuildRoundPanels(GameObject* canvas, Tessary::Gameplay::Prototype* prototype) {
    using namespace scenes::table;
    engine::Button* room = menu::TextButton(canvas, "RoomButton", "ID_PREBATTLE_OPEN", {260, 84}, {0, 0},
                                            [prototype] { prototype->OnSetupButtonClicked(); });
    // Right of the scoreboard, in the table's top-left corner.
    room->Transform().Place({0.0f, 1.0f}, {260, 84}, {350, -60});
    room->GetGameObject().SetActive(false);
    GameObject* tips = WaitingRoomTips(canvas);

    GameObject* panels = GameObject::Create("Panels", canvas);
    panels->Transform().Stretch();
    GameObject* popups = GameObject::Create("Popups", canvas);
    popups->Transform().Stretch();
    auto* warning = WarningPopup(popups);
    auto* countdown = CountdownPopup(popups);

    auto* waitingRoom = WaitingRoomPanel(panels, prototype, warning);
    waitingRoom->prebattleViewTips = engine::Ptr<GameObject>(tips);
    auto* handOver = RoomDialog(panels, "ManagerAssign", "ID_ROOM_MANAGER_TITLE", true);
    auto* removal = RoomDialog(panels, "RemovePlayer", "ID_ROOM_KICK_TITLE", false);
    auto* confirmation = RoundConfirmationPanel(panels, prototype);
    auto* teamRound = TeamRoundPanel(panels);

    prototype->prebattleView = engine::Ptr<Tessary::UI::PrebattleView>(waitingRoom);
    prototype->managerAssignView = engine::Ptr<Tessary::UI::RoomManagmentView>(handOver);
    prototype->removePlayerView = engine::Ptr<Tessary::UI::RoomManagmentView>(removal);
    prototype->roundConfirmationView = engine::Ptr<Tessary::UI::RoundConfirmationView>(confirmation);
    prototype->teamRoundConfirmationView = engine::Ptr<Tessary::UI::TeamRoundConfirmationView>(teamRound);
    prototype->warningPopupView = engine::Ptr<Tessary::UI::WarningPopupView>(warning);
    prototype->cancelPopupView = engine::Ptr<Tessary::UI::CancelPopupView>(countdown);
    prototype->prebetableButton = engine::Ptr<GameObject>(&room->GetGameObject());
}

// The round's statistics and the game's results, with the other panels of a round.
void BuildResultPanels(GameObject* canvas, Tessary::Gameplay::Prototype* prototype) {
    GameObject* panels = canvas->FindChild("Panels");
    auto* roundOver = table::RoundOverPanel(panels);
    auto* gameOver = table::GameOverPanel(panels, prototype);
    prototype->roundOverView = engine::Ptr<Tessary::UI::RoundOverView>(roundOver);
    prototype->gameOverView = engine::Ptr<Tessary::UI::GameOverView>(gameOver);
    // The next round's request comes while the last one's statistics are still up: it lies above
    // them, where the player can answer it.
    if (auto* request = prototype->roundConfirmationView.Get()) request->GetGameObject().SetAsLastSibling();
    if (auto* request = prototype->teamRoundConfirmationView.Get()) request->GetGameObject().SetAsLastSibling();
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

    GameObject* dealPoint = GameObject::Create("DealPoint", area);
    dealPoint->Transform().sizeDelta = {0.0f, 0.0f};

    Scoreboard board = BuildScoreboard(mainRect);
    std::vector<engine::Ptr<Tessary::UI::UserView>> seats;
    for (std::size_t i = 0; i < std::size(kSeats); ++i)
        seats.emplace_back(BuildSeat(mainRect, kSeats[i], board, static_cast<int>(i), dealPoint));

    GameObject* stock = GameObject::Instantiate(Tessary::UI::BoneyardTemplates::Stock(), mainRect);
    stock->Transform().Place({1.0f, 1.0f}, stock->Transform().sizeDelta, {-100.0f, -80.0f});
    GameObject* voiceButton = GameObject::Instantiate(Tessary::UI::SeatTemplates::VoiceButton(), mainRect);
    voiceButton->Transform().Place({1.0f, 0.0f}, voiceButton->Transform().sizeDelta, {-100.0f, 110.0f});
    GameObject* voice = GameObject::Instantiate(Tessary::UI::SeatTemplates::VoicePanel(), mainRect);
    voice->Transform().Place({1.0f, 0.0f}, voice->Transform().sizeDelta, {-440.0f, 350.0f});
    GameObject* stack = GameObject::Instantiate(Tessary::UI::BoneyardTemplates::DominosStack(), mainRect);
    stack->Transform().Place({0.5f, 0.5f}, stack->Transform().sizeDelta, kTableAreaCentre);
    auto* voiceChat = voice->GetComponent<Tessary::UI::VoiceChatHandler>();
    if (auto* hold = voiceButton->GetComponent<Tessary::UI::HoldButton>()) {
        engine::Ptr<Tessary::UI::VoiceChatHandler> handle(voiceChat);
        hold->Pressed.Add([handle] {
            if (auto* v = handle.Get()) v->OnVoiceButtonPointerDown();
        });
        hold->Released.Add([handle] {
            if (auto* v = handle.Get()) v->OnVoiceButtonPointerUp();
        });
    }

    // Tiles thrown off at a round's end fly over the table and the seats.
    table::DestroyContainer(mainRect);

    GameObject* tweens = GameObject::Create("TweenManager", canvas);
    auto* tweenManager = tweens->AddComponent<Tessary::UI::TweenManager>();
    tweenManager->dominoTweenTemplate = Tessary::UI::TableTemplates::DominoTween();
    tweenManager->gameplayMainRect = engine::Ptr<GameObject>(mainRect);

    GameObject* controller = GameObject::Create("Prototype", canvas);
    auto* prototype = controller->AddComponent<Tessary::Gameplay::Prototype>();
    prototype->tableTemplete = Tessary::UI::TableTemplates::Table();
    prototype->usersView = seats;
    prototype->tableRoot = engine::Ptr<GameObject>(tableRoot);
    prototype->gameplayMainRect = engine::Ptr<GameObject>(mainRect);
    prototype->parent = engine::Ptr<GameObject>(mainRect);
    prototype->tableSkin = engine::Ptr<engine::Image>(skin);
    auto* stackView = stack->GetComponent<Tessary::UI::DominosStackView>();
    prototype->dominosStack = engine::Ptr<Tessary::UI::DominosStackView>(stackView);
    prototype->stockView = engine::Ptr<Tessary::UI::StockView>(stock->GetComponent<Tessary::UI::StockView>());
    prototype->voiceChatButtons = {engine::Ptr<GameObject>(voiceButton)};
    stackView->prototype = engine::Ptr<engine::Component>(prototype);
    voiceChat->prototype = engine::Ptr<engine::Component>(prototype);
    // The voice panel's source takes the recording; its progress is what a sent message hides.
    prototype->voiceChatSource = engine::Ptr<engine::AudioSource>(voice->AddComponent<engine::AudioSource>());
    prototype->recordingIndicator = voiceChat->recordingProgress;
    prototype->statsView = engine::Ptr<GameObject>(board.stats.front()->GetGameObject().Parent());
    // A touch on the boneyard indicator opens the boneyard panel (the table decides whether it may).
    if (GameObject* plate = stock->FindChild("Stock/Plate")) {
        if (auto* image = plate->GetComponent<engine::Image>()) image->raycastTarget = true;
        plate->AddComponent<engine::Button>()->OnClick.Add([table = engine::Ptr<Tessary::Gameplay::Prototype>(prototype)] {
            if (auto* t = table.Get()) t->OnDominoStackButtonClicked();
        });
    }

    BuildRoundPanels(canvas, prototype);
    BuildResultPanels(canvas, prototype);
    // The chat, gifts and options: their buttons over the table, their panels with the others.
    GameObject* panels = canvas->FindChild("Panels");
    GameObject* buttons = GameObject::Create("TableButtons", canvas);
    buttons->Transform().Stretch();
    buttons->SetSiblingIndex(panels->SiblingIndex());
    table::BuildSocialPanels(buttons, panels, prototype);
    // The sounds and bursts the handlers and views play by id, registered while the scene lives.
    Common::Effects::Catalog::EffectsCatalog::CreateSystem();
}

}  // namespace scenes
