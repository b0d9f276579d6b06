// The popup pair above every panel of the table: the warning popup and its countdown.
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/TablePanels.h"
#include "ui/table/popups/CancelPopupView.h"
#include "ui/table/popups/WarningPopupView.h"

namespace scenes::table {

using engine::GameObject;
using engine::Widgets;
using menu::LobbyLook;
using namespace Tessary::UI::Popups::WarningPopup;

namespace {

// The countdown's badge is placed from this height too, so it follows the popup when the size
// changes.
constexpr glm::vec2 POPUP_SIZE{1040, 520};

// Makes a button with an empty caption and no handler, leaving both to the view. `caption` is an
// output: it is set only if the button has a "Text" child with a text component, and otherwise
// keeps its previous value.
engine::Button* PopupButton(GameObject* card, const std::string& name, glm::vec2 position, const engine::Color& color,
                            engine::Ptr<engine::Text>& caption) {
    engine::Button* button = Widgets::MakeButton(card, name, "", {340, 100});
    button->Transform().anchoredPosition = position;
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->color = color;
    if (GameObject* label = button->GetGameObject().FindChild("Text"))
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->fontSize = 40;
            caption = engine::Ptr<engine::Text>(text);
        }
    return button;
}

}  // namespace

// Builds a reusable popup with no wording of its own: title, body and button captions are handed
// to the view as handles. Its root fills the parent, so the shade covers the whole area.
WarningPopupView* WarningPopup(GameObject* parent) {
    GameObject* root = GameObject::Create("WarningPopup", parent);
    root->Transform().Stretch();
    auto* view = root->AddComponent<WarningPopupView>();
    view->SetObjectToHide(root);
    // The shade takes the touches meant for the table and panels below.
    Widgets::MakeImage(root, "Shade", "", {0, 0}, LobbyLook::SHADE)->Transform().Stretch();
    GameObject* card = DialogCard(root, POPUP_SIZE);
    view->titleText = engine::Ptr<engine::Text>(menu::Caption(card, "Title", 54, {960, 80}, {0, 180}, LobbyLook::GOLD));
    engine::Text* body = menu::Caption(card, "Body", 40, {920, 200}, {0, 20});
    view->bodyText = engine::Ptr<engine::Text>(body);
    // One call fills two fields: the returned button is stored here, while its caption goes
    // straight into the view through the reference argument.
    view->confirmButton = engine::Ptr<engine::Button>(
        PopupButton(card, "Confirm", {-200, -170}, LobbyLook::GOLD, view->confirmButtonText));
    view->cancelButton = engine::Ptr<engine::Button>(
        PopupButton(card, "Cancel", {200, -170}, engine::Color::Bytes(230, 230, 230), view->cancelButtonText));
    root->SetActive(false);
    return view;
}

// Builds the countdown as a separate root with its own view, so it can be shown or hidden
// independently of the warning popup.
CancelPopupView* CountdownPopup(GameObject* parent) {
    GameObject* root = GameObject::Create("CountdownPopup", parent);
    root->Transform().Stretch();
    auto* view = root->AddComponent<CancelPopupView>();
    view->SetObjectToHide(root);
    // Beside the warning popup: just over its top edge, taking no touches.
    GameObject* badge = menu::Node(root, "Badge", {170, 170}, {0, POPUP_SIZE.y / 2 + 70});
    // The red and green circles occupy the same place and the number is created after both, so it
    // stays readable over either one.
    engine::Image* red = Widgets::MakeImage(badge, "RedTimerBack", "Circle", {170, 170}, LobbyLook::DANGER);
    red->raycastTarget = false;
    engine::Image* green = Widgets::MakeImage(badge, "GreenTimerBack", "Circle", {170, 170}, engine::Color::Bytes(70, 170, 90));
    green->raycastTarget = false;
    engine::Text* timer = menu::Caption(badge, "Timer", 80, {170, 120}, {0, 0});
    timer->raycastTarget = false;
    view->redTimerBack = engine::Ptr<GameObject>(&red->GetGameObject());
    view->greenTimerBack = engine::Ptr<GameObject>(&green->GetGameObject());
    view->_timerText = engine::Ptr<engine::Text>(timer);
    // These are switched off besides the root, so activating the root alone shows nothing: the
    // view has to turn on a circle and the number as well.
    red->GetGameObject().SetActive(false);
    green->GetGameObject().SetActive(false);
    timer->GetGameObject().SetActive(false);
    root->SetActive(false);
    return view;
}

}  // namespace scenes::table
