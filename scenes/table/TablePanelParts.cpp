// Builders shared by the table's panels: framed cards and player cards.
#include "engine/render/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/TablePanels.h"
#include "ui/table/UserView.h"
#include "ui/table/seating/Draggable.h"

namespace scenes::table {

using engine::GameObject;
using engine::Widgets;
using menu::LobbyLook;

GameObject* DialogCard(GameObject* root, glm::vec2 size) {
    // The edge is 8 larger than the card in each dimension, so it shows 4 on every side: a 1000 by
    // 480 card gets a 1008 by 488 frame. It is made before the card so that it lies behind it.
    engine::Image* edge = Widgets::MakePanel(root, "Frame", LobbyLook::PANEL_EDGE, size + glm::vec2(8, 8));
    edge->Transform().anchoredPosition = {0, 0};
    engine::Image* card = Widgets::MakePanel(root, "Card", LobbyLook::PANEL, size);
    return &card->GetGameObject();
}

GameObject* ModalCard(GameObject* root, glm::vec2 size) {
    root->Transform().Stretch();
    Widgets::MakeImage(root, "Shade", "", {0, 0}, LobbyLook::SHADE)->Transform().Stretch();
    return DialogCard(root, size);
}

Tessary::UI::UserView* PlayerCard(GameObject* parent, const std::string& name, glm::vec2 size, bool draggable) {
    engine::Image* background = Widgets::MakePanel(parent, name, LobbyLook::CARD, size);
    GameObject* card = &background->GetGameObject();
    // Lets the rays through to the zones while the card is dragged.
    card->AddComponent<engine::CanvasGroup>();
    // Minimum and preferred size are equal and nothing is flexible, so a zone's layout group can
    // neither shrink nor stretch the card.
    auto* layout = card->AddComponent<engine::LayoutElement>();
    layout->minWidth = layout->preferredWidth = size.x;
    layout->minHeight = layout->preferredHeight = size.y;
    layout->flexibleWidth = layout->flexibleHeight = 0.0f;
    engine::Image* avatar = Widgets::MakeImage(card, "Avatar", "Circle", {60, 60}, LobbyLook::PANEL_EDGE);
    // For a card 150 high the avatar sits at 75 - 44 = 31 and the name at -75 + 36 = -39, one
    // above the other.
    avatar->Transform().anchoredPosition = {0, size.y / 2 - 44};
    // The avatar and the name ignore pointer rays, so a touch on either lands on the card itself,
    // which carries the drag component.
    avatar->raycastTarget = false;
    engine::Text* label = menu::Caption(card, "Name", 30, {size.x - 16, 44}, {0, -size.y / 2 + 36});
    label->raycastTarget = false;
    auto* view = card->AddComponent<Tessary::UI::UserView>();
    view->userName = engine::Ptr<engine::Text>(label);
    // The view shows and hides the whole card. With hiding on awake off, the builder decides the
    // first state; the waiting room deactivates its cards itself.
    view->SetObjectToHide(card);
    view->SetHideOnAwake(false);
    if (draggable) card->AddComponent<Common::GUI::Draggable>();
    return view;
}

}  // namespace scenes::table
