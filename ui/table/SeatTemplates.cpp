/*
 * Builds the table's seats, hand tiles and voice controls in code, as prefabs whose build
 * functions run when a template is instantiated. A seat's numbers come from one plan per seat
 * kind, which the seat builder passes on to the builders of the hand, the timer and the bubble;
 * the hand also takes its tile, spacing and scale from the public functions here. Parts are made
 * first and then handed to the components that drive them as engine::Ptr handles. The seat, its
 * timer and the voice panel are switched off as the last step of their building, once everything
 * is wired.
 */
#include "ui/table/SeatTemplates.h"

#include "application/localization/LocalizedText.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "ui/table/BubbleView.h"
#include "ui/table/CustomGrid.h"
#include "ui/table/DragAndDropTiles.h"
#include "ui/table/HandView.h"
#include "ui/table/HoldButton.h"
#include "ui/table/ProgressBarView.h"
#include "ui/table/TileView.h"
#include "ui/table/UserAvatarView.h"
#include "ui/table/UserView.h"
#include "ui/table/VoiceChatHandler.h"

#include <string>

namespace Tessary::UI {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::TextAlignment;
using engine::Widgets;

// Alpha 170 of 255 makes the plate about two thirds opaque, so the table still shows through.
const Color PLATE = Color::Bytes(12, 24, 18, 170);
const Color GOLD = Color::Bytes(255, 204, 72);
const Color DARK_TEXT = Color::Bytes(34, 34, 34);

// What differs between the four seats, in the seat's own space (its centre at the origin).
struct SeatPlan {
    // Names both the prefab and the root object built from it.
    const char* name;
    glm::vec2 size;
    glm::vec2 avatar;
    // The side of the avatar's square; the glyph's font size and the badge's offset are fractions
    // of it, so they follow when it changes.
    float avatarSize;
    glm::vec2 name_;
    glm::vec2 score;
    glm::vec2 timer;
    glm::vec2 gifts;
    // Where the bubble's pivot corner stands, not its centre.
    glm::vec2 bubble;
    // Which corner of the bubble points at the seat (its pivot, where it grows from).
    glm::vec2 bubblePivot;
    glm::vec2 hand;
    // The hand's turn: the side rows run up and down, their tiles' tops towards the table.
    float handRotation;
    Color avatarColor;
    // The dark plate behind the avatar, the name, the score and the timer.
    glm::vec2 plate;
    glm::vec2 plateSize;
};

// The values are matched to SeatPlan's fields by position alone, and many neighbours are vec2, so
// two swapped entries would still compile. Positions count from the seat's centre: the bottom
// plate, 200 x 205 at (-640, 2), covers x from -740 to -540 inside a seat that starts at -750.
SeatPlan PlanOf(SeatKind kind) {
    switch (kind) {
        case SeatKind::Bottom:
            return {"UserView Bottom", SeatTemplates::SeatSize(kind), {-640, 45}, 100, {-640, -30}, {-640, -60},
                    {-640, -88}, {-545, 75}, {-690, 125}, {0.0f, 0.0f}, {110, 0}, 0.0f, Color::Bytes(70, 140, 220),
                    {-640, 2}, {200, 205}};
        case SeatKind::Top:
            return {"UserView Top", SeatTemplates::SeatSize(kind), {-660, 20}, 90, {-500, 40}, {-500, 10},
                    {-500, -18}, {-660, -55}, {-700, -95}, {0.0f, 1.0f}, {150, 0}, 0.0f, Color::Bytes(220, 120, 70),
                    {-565, 12}, {330, 120}};
        case SeatKind::Left:
            return {"UserView Left", SeatTemplates::SeatSize(kind), {0, 265}, 90, {0, 198}, {0, 170},
                    {0, 146}, {80, 285}, {115, 200}, {0.0f, 1.0f}, {0, -145}, -90.0f, Color::Bytes(120, 190, 90),
                    {0, 230}, {210, 190}};
        case SeatKind::Right:
            // Mirrors the left seat: the gifts and the bubble change the sign of x, the hand turns
            // the other way, and the bubble's pivot moves to its right side so that it opens
            // towards the table. Its x of -115 is half the seat's width of 230, the seat's inner
            // edge.
            return {"UserView Right", SeatTemplates::SeatSize(kind), {0, 265}, 90, {0, 198}, {0, 170},
                    {0, 146}, {-80, 285}, {-115, 200}, {1.0f, 1.0f}, {0, -145}, 90.0f, Color::Bytes(190, 110, 200),
                    {0, 230}, {210, 190}};
    }
    return {};
}

Text* Label(GameObject* parent, const std::string& name, const std::string& value, float fontSize, glm::vec2 size,
            glm::vec2 at, const Color& color = Color::White(), TextAlignment alignment = TextAlignment::Center) {
    Text* text = Widgets::MakeText(parent, name, value, fontSize, size, color, alignment);
    text->Transform().anchoredPosition = at;
    return text;
}

// A label that people's own texts go into: their tags show as typed.
Text* PlainLabel(GameObject* parent, const std::string& name, float fontSize, glm::vec2 size, glm::vec2 at,
                 const Color& color = Color::White()) {
    Text* text = Label(parent, name, "", fontSize, size, at, color);
    text->richText = false;
    text->parseEscapes = false;
    text->wordWrap = false;
    return text;
}

// Adds the component to the text's own object, so a caller that holds only a button has to find
// the button's caption first.
void Localize(Text* text, const std::string& textId) {
    auto* localized = text->GetGameObject().AddComponent<Localization::LocalizedText>();
    localized->textId = textId;
}

void BuildHandTile(GameObject& root, bool local) {
    root.SetName("Domino Tile");
    // Has to equal RoundOverView::HAND_TILE_TAG, the tag that marks hand tiles to be thrown off
    // the screen at the end of a round.
    root.SetTag("Domino Tile");
    root.Transform().sizeDelta = {40.0f, 80.0f};
    auto* hide = GameObject::Create("HideObject", &root);
    hide->Transform().sizeDelta = {40.0f, 80.0f};
    auto* image = Widgets::MakeImage(hide, "Tile", "TileBack_1", {0.0f, 0.0f});
    image->Transform().Stretch();
    auto* view = root.AddComponent<TileView>();
    view->SetObjectToHide(hide);
    view->tileImage = engine::Ptr<engine::Image>(image);
    if (!local) {
        // Other players' tiles take no pointer events and get no drag component; the rest of the
        // tile is built the same for both.
        image->raycastTarget = false;
        return;
    }
    auto* drag = root.AddComponent<DragAndDropTiles>();
    drag->TileContainer = engine::Ptr<GameObject>(&root);
    // The callbacks hold a handle instead of a raw pointer and test it on each call, so an event
    // that finds no view does nothing. The flag tells the two gestures apart: false for a click,
    // true for the start of a drag.
    engine::Ptr<TileView> handle(view);
    drag->Click.Add([handle] {
        if (TileView* tile = handle.Get()) tile->OnTileClicked(false);
    });
    drag->BeginDrag.Add([handle] {
        if (TileView* tile = handle.Get()) tile->OnTileClicked(true);
    });
}

// The user view has to exist already, because the hand keeps a handle to it; the caller then
// stores the returned hand in that same view, which links the two both ways.
HandView* BuildHand(GameObject* seat, const SeatPlan& plan, SeatKind kind, UserView* user) {
    auto* handObject = GameObject::Create("Hand", seat);
    handObject->Transform().sizeDelta = {0.0f, 0.0f};
    handObject->Transform().anchoredPosition = plan.hand;
    // Turns everything under the hand at once: the row, the spawn container and the boneyard
    // container are all its children, so none of them needs a rotation of its own.
    handObject->Transform().localRotation = plan.handRotation;
    auto* hand = handObject->AddComponent<HandView>();
    hand->SetObjectToHide(handObject);
    const bool local = kind == SeatKind::Bottom;
    hand->isOpponent = !local;
    hand->userView = engine::Ptr<UserView>(user);
    hand->tilePrefab = SeatTemplates::HandTile(local);
    hand->DefaultHandSpacing = SeatTemplates::HandSpacing();
    const float scale = SeatTemplates::RowScale(kind);

    auto* row = GameObject::Create("Tiles", handObject);
    row->Transform().sizeDelta = {0.0f, 0.0f};
    row->Transform().localScale = glm::vec3(scale);
    // Has to be made before anything else enters the row: the layout skips the first child, and
    // without this empty one it would skip a real tile.
    GameObject::Create("Leading", row)->Transform().sizeDelta = {0.0f, 0.0f};
    auto* grid = row->AddComponent<CustomGrid>();
    grid->handView = engine::Ptr<HandView>(hand);
    // Dealt tiles fly at the row's size, so they join it without a jump.
    auto* spawn = GameObject::Create("SpawnContainer", handObject);
    spawn->Transform().sizeDelta = {0.0f, 0.0f};
    spawn->Transform().localScale = glm::vec3(scale);
    auto* boneyard = GameObject::Create("BoneyardContainer", handObject);
    boneyard->Transform().sizeDelta = {0.0f, 0.0f};
    // Switched off before the tile is instantiated under it, so the template is at no moment
    // active in the scene.
    auto* templates = GameObject::Create("Templates", handObject);
    templates->SetActive(false);
    auto* tileTemplate = GameObject::Instantiate(SeatTemplates::HandTile(local), templates);

    hand->gridLayoutGroupT = engine::Ptr<GameObject>(row);
    hand->customGrid = engine::Ptr<CustomGrid>(grid);
    hand->SpawnContainer = engine::Ptr<GameObject>(spawn);
    hand->BoneyardContainer = engine::Ptr<GameObject>(boneyard);
    hand->tileTemplate = engine::Ptr<TileView>(tileTemplate->GetComponent<TileView>());
    return hand;
}

BubbleView* BuildBubble(GameObject* seat, const SeatPlan& plan) {
    auto* panel = Widgets::MakePanel(seat, "Bubble", Color::White(), {230.0f, 92.0f});
    panel->raycastTarget = false;
    GameObject* object = &panel->GetGameObject();
    // The position below places this pivot corner and scaling works from it. The bottom seat's
    // pivot (0, 0) at (-690, 125) lets the full 230 x 92 bubble reach up to (-460, 217), just
    // above the seat's top edge at 115.
    object->Transform().pivot = plan.bubblePivot;
    object->Transform().anchoredPosition = plan.bubble;
    // The bubble stays active and is hidden by its zero scale alone, unlike the timer, which is
    // switched off.
    object->Transform().localScale = glm::vec3(0.0f);
    // Text and play button share the width without overlapping: the text, 150 wide around -30,
    // ends at x = 45, where the button, 60 wide around 75, begins. Both leave 10 units to the
    // panel's edges at -115 and 115.
    auto* text = Label(object, "Text", "", 30.0f, {150.0f, 76.0f}, {-30.0f, 0.0f}, DARK_TEXT);
    text->spriteTagsOnly = true;
    text->parseEscapes = false;
    auto* play = Widgets::MakeButton(object, "PlayButton", "\u25B6", {60.0f, 60.0f});
    play->GetGameObject().Transform().anchoredPosition = {75.0f, 0.0f};
    play->GetGameObject().SetActive(false);
    auto* source = object->AddComponent<engine::AudioSource>();
    auto* bubble = object->AddComponent<BubbleView>();
    bubble->SetObjectToHide(object);
    bubble->_text = engine::Ptr<Text>(text);
    bubble->_playButton = engine::Ptr<engine::Button>(play);
    bubble->_audioSouce = engine::Ptr<engine::AudioSource>(source);
    return bubble;
}

ProgressBarView* BuildTimer(GameObject* seat, const SeatPlan& plan) {
    auto* back = Widgets::MakeImage(seat, "Timer", "", {170.0f, 12.0f}, Color::Bytes(0, 0, 0, 150));
    back->raycastTarget = false;
    GameObject* object = &back->GetGameObject();
    object->Transform().anchoredPosition = plan.timer;
    auto* fill = Widgets::MakeImage(object, "Fill", "", {0.0f, 0.0f}, Color::Green());
    // Stretches over the back with a 2-unit inset, which leaves a dark frame around a fill of 166
    // x 8. Progress is shown by the filled image type, so this rectangle keeps its size.
    fill->Transform().SetAnchors({0, 0}, {1, 1}, {2, 2}, {-2, -2});
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    auto* bar = object->AddComponent<ProgressBarView>();
    // Set here: the view is made while hidden, before it could find its own object.
    bar->SetObjectToHide(object);
    bar->progressBarViewImage = engine::Ptr<engine::Image>(fill);
    object->SetActive(false);
    return bar;
}

void BuildSeat(GameObject& root, SeatKind kind) {
    const SeatPlan plan = PlanOf(kind);
    root.SetName(plan.name);
    root.Transform().sizeDelta = plan.size;
    // The view sits on the root while it shows and hides the child "Seat", so hiding the seat
    // leaves the view's own object active.
    auto* user = root.AddComponent<UserView>();
    user->isMine = kind == SeatKind::Bottom;
    // The seat's first hidden state is set by the last line of this function instead.
    user->SetHideOnAwake(false);
    auto* seat = GameObject::Create("Seat", &root);
    seat->Transform().Stretch();
    user->SetObjectToHide(seat);

    user->handView = engine::Ptr<HandView>(BuildHand(seat, plan, kind, user));

    // Made before the avatar, the labels and the timer, because it has to lie behind them.
    auto* plate = Widgets::MakePanel(seat, "Plate", PLATE, plan.plateSize);
    plate->raycastTarget = false;
    plate->Transform().anchoredPosition = plan.plate;

    auto* avatarImage = Widgets::MakeImage(seat, "Avatar", "Circle", glm::vec2(plan.avatarSize), plan.avatarColor);
    avatarImage->raycastTarget = false;
    GameObject* avatarObject = &avatarImage->GetGameObject();
    avatarObject->Transform().anchoredPosition = plan.avatar;
    Label(avatarObject, "Picture", "\U0001F464", plan.avatarSize * 0.55f, glm::vec2(plan.avatarSize), {0, 0});
    auto* avatar = avatarObject->AddComponent<UserAvatarView>();
    avatar->SetObjectToHide(avatarObject);
    avatar->avatarIcon = engine::Ptr<engine::Image>(avatarImage);
    user->userAvatarView = engine::Ptr<UserAvatarView>(avatar);
    auto* badge = Widgets::MakeImage(avatarObject, "TotalBadge", "Circle", {44.0f, 44.0f}, GOLD);
    badge->raycastTarget = false;
    // One number sets both x and y, which puts the badge up and to the right. For an avatar of 100
    // the offset is 42, so the 44-wide badge spans 20 to 64 and sticks out 14 beyond the avatar's
    // edge at 50.
    badge->Transform().anchoredPosition = glm::vec2(plan.avatarSize * 0.42f);
    user->userTotalScore = engine::Ptr<Text>(PlainLabel(&badge->GetGameObject(), "Total", 20.0f, {44.0f, 44.0f},
                                                        {0, 0}, DARK_TEXT));

    // Has to fit the plates: 200 wide at the bottom and 210 at the sides. At the top the labels
    // run from x = -595 to -405, inside the plate's right edge at -400 and clear of the avatar,
    // which ends at -615.
    const float labelWidth = 190.0f;
    user->userName = engine::Ptr<Text>(PlainLabel(seat, "Name", 24.0f, {labelWidth, 30.0f}, plan.name_));
    user->userScore = engine::Ptr<Text>(PlainLabel(seat, "Score", 22.0f, {labelWidth, 26.0f}, plan.score, GOLD));
    user->stepProgressView = engine::Ptr<ProgressBarView>(BuildTimer(seat, plan));

    auto* gifts = GameObject::Create("Gifts", seat);
    gifts->Transform().sizeDelta = {60.0f, 60.0f};
    gifts->Transform().anchoredPosition = plan.gifts;
    auto* giftsGrid = gifts->AddComponent<engine::GridLayoutGroup>();
    giftsGrid->cellSize = {56.0f, 56.0f};
    user->giftsHolder = engine::Ptr<GameObject>(gifts);

    user->bubleView = engine::Ptr<BubbleView>(BuildBubble(seat, plan));
    seat->SetActive(false);
}

void BuildVoicePanel(GameObject& root) {
    root.SetName("VoiceChat");
    root.Transform().sizeDelta = {320.0f, 210.0f};
    auto* panel = Widgets::MakePanel(&root, "Panel", Color::Bytes(250, 250, 245), {320.0f, 210.0f});
    GameObject* panelObject = &panel->GetGameObject();

    // Fully transparent, but still a raycast target: it gives the hold button a 280 x 76 area to
    // press. The frame and the fill inside it turn their raycasts off so that they don't take the
    // pointer from it.
    auto* recording = Widgets::MakeImage(panelObject, "RecordingProgress", "", {280.0f, 76.0f}, Color::Bytes(0, 0, 0, 0));
    GameObject* recordingObject = &recording->GetGameObject();
    recordingObject->Transform().anchoredPosition = {0.0f, 50.0f};
    recordingObject->AddComponent<HoldButton>();
    Localize(Label(recordingObject, "Label", "Recording...", 24.0f, {280.0f, 30.0f}, {0.0f, 18.0f}, DARK_TEXT),
             "ID_VOICE_RECORDING");
    auto* frame = Widgets::MakeImage(recordingObject, "Frame", "", {260.0f, 22.0f}, Color::Bytes(60, 60, 60));
    frame->raycastTarget = false;
    frame->Transform().anchoredPosition = {0.0f, -20.0f};
    auto* fill = Widgets::MakeImage(&frame->GetGameObject(), "Fill", "", {0.0f, 0.0f}, Color::Bytes(230, 60, 60));
    fill->Transform().SetAnchors({0, 0}, {1, 1}, {3, 3}, {-3, -3});
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;

    auto* send = Widgets::MakeButton(panelObject, "Send", "Send", {140.0f, 56.0f});
    send->GetGameObject().Transform().anchoredPosition = {-76.0f, -55.0f};
    // Depends on MakeButton naming its caption object "Text"; the same holds for the cancel button
    // below.
    Localize(send->GetGameObject().FindChild("Text")->GetComponent<Text>(), "ID_VOICE_SEND");
    auto* cancel = Widgets::MakeButton(panelObject, "Cancel", "Cancel", {140.0f, 56.0f});
    cancel->GetGameObject().Transform().anchoredPosition = {76.0f, -55.0f};
    Localize(cancel->GetGameObject().FindChild("Text")->GetComponent<Text>(), "ID_VOICE_CANCEL");

    // Sits on the root and hides only the panel, so the handler's own object stays active while
    // the panel is off.
    auto* voice = root.AddComponent<VoiceChatHandler>();
    voice->SetObjectToHide(panelObject);
    voice->progress = engine::Ptr<engine::Image>(fill);
    voice->recordingProgress = engine::Ptr<GameObject>(recordingObject);
    voice->sendButton = engine::Ptr<GameObject>(&send->GetGameObject());
    voice->cancelButton = engine::Ptr<GameObject>(&cancel->GetGameObject());
    engine::Ptr<VoiceChatHandler> handle(voice);
    // The handler hears of the end of the hold, when the pointer lets go of the recording area,
    // not of the press.
    recordingObject->GetComponent<HoldButton>()->Released.Add([handle] {
        if (VoiceChatHandler* v = handle.Get()) v->OnRecordingProgressPonterUp();
    });
    send->OnClick.Add([handle] {
        if (VoiceChatHandler* v = handle.Get()) v->OnSendButtonClicked();
    });
    cancel->OnClick.Add([handle] {
        if (VoiceChatHandler* v = handle.Get()) v->OnCancelButtonClicked();
    });
    // Two things hide the panel, so showing it takes both switching it on and scaling it up from
    // zero.
    panelObject->Transform().localScale = glm::vec3(0.0f);
    panelObject->SetActive(false);
}

// No callbacks are added here, so whoever places the button has to connect its events.
void BuildVoiceButton(GameObject& root) {
    root.SetName("VoiceButton");
    root.Transform().sizeDelta = {104.0f, 104.0f};
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprites::Get("Circle");
    image->color = Color::Bytes(245, 245, 240);
    auto* button = root.AddComponent<HoldButton>();
    button->targetGraphic = engine::Ptr<engine::Graphic>(image);
    Label(&root, "Microphone", "\U0001F3A4", 54.0f, {104.0f, 104.0f}, {0, 0});
}

}  // namespace

// The two kinds differ in prefab name only: BuildHandTile names either root "Domino Tile". The
// flag is captured by value because the builder runs later, after this call has returned.
engine::Prefab SeatTemplates::HandTile(bool local) {
    return engine::Prefab{local ? "Domino Tile (local)" : "Domino Tile",
                          [local](GameObject& root) { BuildHandTile(root, local); }};
}

engine::AnimationCurve SeatTemplates::HandSpacing() {
    // Both keys use the slope of the straight line between them, -8 / 14 or about -0.57 per tile,
    // so the curve has no easing: 14 tiles get 46 - 7 * 8 / 14 = 42 units.
    const float slope = (38.0f - 46.0f) / (21.0f - 7.0f);
    return engine::AnimationCurve({{7.0f, 46.0f, slope, slope}, {21.0f, 38.0f, slope, slope}});
}

// Used for the row and the spawn container alike. At the spacing of 38, 21 tiles of width 40 span
// 20 * 38 + 40 = 800 units, which 0.7 brings down to 560 for a side seat.
float SeatTemplates::RowScale(SeatKind kind) {
    switch (kind) {
        case SeatKind::Bottom: return DragAndDropTiles::ROW_SCALE;
        case SeatKind::Top: return 0.75f;
        case SeatKind::Left:
        case SeatKind::Right: return 0.7f;
    }
    return 1.0f;
}

glm::vec2 SeatTemplates::SeatSize(SeatKind kind) {
    switch (kind) {
        case SeatKind::Bottom: return {1500.0f, 230.0f};
        case SeatKind::Top: return {1500.0f, 170.0f};
        case SeatKind::Left:
        case SeatKind::Right: return {230.0f, 640.0f};
    }
    return {0.0f, 0.0f};
}

// The offsets rest on SeatSize and have to change with it: 115 is half the bottom seat's height of
// 230 and 85 half the top's 170, so both touch their screen edge. The side seats stand 125 in,
// half their width plus a margin of 10, and 30 above the middle.
void SeatTemplates::PlaceSeat(SeatKind kind, GameObject& seat) {
    switch (kind) {
        case SeatKind::Bottom: seat.Transform().Place({0.5f, 0.0f}, SeatSize(kind), {0.0f, 115.0f}); break;
        case SeatKind::Left: seat.Transform().Place({0.0f, 0.5f}, SeatSize(kind), {125.0f, 30.0f}); break;
        case SeatKind::Top: seat.Transform().Place({0.5f, 1.0f}, SeatSize(kind), {0.0f, -85.0f}); break;
        case SeatKind::Right: seat.Transform().Place({1.0f, 0.5f}, SeatSize(kind), {-125.0f, 30.0f}); break;
    }
}

engine::Prefab SeatTemplates::Seat(SeatKind kind) {
    // Only the kind is captured; BuildSeat works out the plan again for each seat it builds.
    return engine::Prefab{PlanOf(kind).name, [kind](GameObject& root) { BuildSeat(root, kind); }};
}

engine::Prefab SeatTemplates::VoicePanel() { return engine::Prefab{"VoiceChat", BuildVoicePanel}; }

engine::Prefab SeatTemplates::VoiceButton() { return engine::Prefab{"VoiceButton", BuildVoiceButton}; }

}  // namespace Tessary::UI
