// The room manager's two dialogs: handing the room over and removing players.
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "application/localization/LocalizedText.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/TablePanels.h"
#include "ui/table/UserView.h"
#include "ui/table/room/RoomManagmentView.h"

namespace scenes::table {

using engine::GameObject;
using engine::Widgets;
using menu::LobbyLook;

namespace {

// As many cards as a room holds people besides its manager.
constexpr int CARDS = 5;
// Five cards with gaps of 24 take 5 * 250 + 4 * 24 = 1346, which fits the 1400 wide holder in
// RoomDialog. Check a wider card or a sixth one against that.
constexpr glm::vec2 CARD_SIZE{250, 210};

engine::Toggle* CardToggle(GameObject* card, const std::string& textId) {
    engine::Toggle* toggle = Widgets::MakeToggle(card, "Toggle", menu::TextOf(textId), {210, 46});
    // Measured from the card's middle: -210 / 2 + 36 = -69, so the 46 high toggle ends 13 above
    // the card's lower edge.
    toggle->Transform().anchoredPosition = {0, -CARD_SIZE.y / 2 + 36};
    if (GameObject* label = toggle->GetGameObject().FindChild("Label")) {
        // The toggle was given its text once, in the current language; this component keeps the id
        // so that the label can follow a change.
        auto* localized = label->AddComponent<Tessary::Localization::LocalizedText>();
        localized->textId = textId;
        localized->text = engine::Ptr<engine::Text>(label->GetComponent<engine::Text>());
    }
    return toggle;
}

}  // namespace

// One layout serves both dialogs: managerToggles picks the toggles' text and which of the view's
// two lists they go to, the other getting nothing here. Entry i of that list belongs to entry i of
// userViewers, as both grow once per pass of the loop.
Tessary::UI::RoomManagmentView* RoomDialog(GameObject* parent, const std::string& name, const std::string& titleId,
                                           bool managerToggles) {
    GameObject* root = GameObject::Create(name, parent);
    auto* view = root->AddComponent<Tessary::UI::RoomManagmentView>();
    view->SetObjectToHide(root);
    GameObject* card = ModalCard(root, {1480, 640});
    menu::Label(card, "Title", titleId, 50, {1380, 80}, {0, 240}, LobbyLook::GOLD);
    GameObject* cards = menu::Node(card, "Players", {1400, CARD_SIZE.y}, {0, 30});
    for (int i = 0; i < CARDS; ++i) {
        Tessary::UI::UserView* user = PlayerCard(cards, "Player" + std::to_string(i), CARD_SIZE, false);
        // Centres the row on the holder: card 0 lands at -2 * 274 = -548, card 2 at 0 and card 4
        // at 548.
        user->Transform().anchoredPosition = {(i - (CARDS - 1) / 2.0f) * (CARD_SIZE.x + 24), 0};
        if (GameObject* label = user->GetGameObject().FindChild("Name")) label->Transform().anchoredPosition = {0, 0};
        if (GameObject* avatar = user->GetGameObject().FindChild("Avatar"))
            avatar->Transform().anchoredPosition = {0, CARD_SIZE.y / 2 - 46};
        view->userViewers.emplace_back(user);
        engine::Toggle* toggle = CardToggle(&user->GetGameObject(), managerToggles ? "ID_ROOM_MANAGER_TOGGLE" : "ID_REMOVE");
        (managerToggles ? view->managerToggles : view->kickToggles).emplace_back(toggle);
        // A card stays hidden until it is activated, so places without a person don't show as
        // blanks.
        user->GetGameObject().SetActive(false);
    }
    menu::TextButton(card, "Confirm", "ID_CONFIRM", {400, 104}, {-230, -230}, [view] { view->OnConfirmButtonClicked(); });
    menu::TextButton(card, "Cancel", "ID_CANCEL", {400, 104}, {230, -230}, [view] { view->OnCancelButtonClicked(); },
                     engine::Color::Bytes(230, 230, 230));
    root->SetActive(false);
    return view;
}

}  // namespace scenes::table
