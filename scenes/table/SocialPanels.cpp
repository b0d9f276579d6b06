// The chat, gift and options panels put in the game scene, with their buttons on the table.
#include "scenes/table/SocialPanels.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "gameplay/Prototype.h"
#include "scenes/menu/LobbyWidgets.h"
#include "ui/lobby/chat/ChatNotificator.h"
#include "ui/table/GameRulesView.h"
#include "ui/table/GiftTableView.h"
#include "ui/table/NavigateButtonsView.h"
#include "ui/table/UserView.h"

namespace scenes::table {

using engine::GameObject;
using engine::Widgets;
using menu::LobbyLook;

namespace {

// A round button of the table with a picture (an emoji) on it.
engine::Button* RoundButton(GameObject* parent, const std::string& name, const std::string& picture, float size,
                            std::function<void()> onClick) {
    // The circle is both the picture and the button's target graphic, and the emoji on it is drawn
    // at half the button's size.
    engine::Image* image = Widgets::MakeImage(parent, name, "Circle", {size, size}, LobbyLook::GOLD);
    auto* button = image->GetGameObject().AddComponent<engine::Button>();
    button->targetGraphic = engine::Ptr<engine::Graphic>(image);
    // A null onClick adds no listener. ChatButton relies on this, as its handler needs the badge,
    // which is made after the button.
    if (onClick) button->OnClick.Add(std::move(onClick));
    engine::Text* label = Widgets::MakeText(&image->GetGameObject(), "Icon", picture, size * 0.5f, {size, size},
                                            engine::Color::Bytes(34, 34, 34));
    // Presses must fall through the emoji to the circle that carries the button.
    label->raycastTarget = false;
    return button;
}

// Where each seat's gift button sits, in the seat's own space (beside its avatar).
glm::vec2 GiftButtonAt(std::size_t seat) {
    // Positions are for seats 1 and up; seat 0 gets no gift button. Any seat but 1 and 2 takes the
    // default, the mirror image of seat 1.
    switch (seat) {
        case 1: return {-90.0f, 265.0f};
        case 2: return {-355.0f, 20.0f};
        default: return {90.0f, 265.0f};
    }
}

// Makes the chat button with its unread badge and stores the button in the table. The click
// handler is added last, once the notificator it opens exists.
Tessary::UI::ChatNotificator* ChatButton(GameObject* buttons, Tessary::Gameplay::Prototype* table) {
    engine::Ptr<Tessary::Gameplay::Prototype> handle(table);
    engine::Button* chat = RoundButton(buttons, "ChatButton", "\U0001F4AC", 110, nullptr);
    chat->Transform().Place({1.0f, 0.0f}, {110, 110}, {-250.0f, 110.0f});
    GameObject* object = &chat->GetGameObject();
    engine::Image* badge = Widgets::MakeImage(object, "Badge", "Circle", {40, 40}, LobbyLook::DANGER);
    // The offset is about 57 from the centre (the root of 40² + 40²), so the badge sits on the rim
    // of the button, whose radius is 55.
    badge->Transform().anchoredPosition = {40, 40};
    badge->raycastTarget = false;
    engine::Text* mark = Widgets::MakeText(&badge->GetGameObject(), "Mark", "!", 30, {40, 40}, engine::Color::White());
    mark->raycastTarget = false;
    // The notificator sits on the button, not on the badge it hides, so hiding the badge doesn't
    // deactivate it too.
    auto* notificator = object->AddComponent<Tessary::UI::ChatNotificator>();
    notificator->SetObjectToHide(&badge->GetGameObject());
    notificator->chatButton = engine::Ptr<engine::Button>(chat);
    badge->GetGameObject().SetActive(false);
    engine::Ptr<Tessary::UI::ChatNotificator> badgeHandle(notificator);
    // Both handles are checked at each press, as either object may be gone by then. The table's
    // controller is told first, then the chat is opened.
    chat->OnClick.Add([handle, badgeHandle] {
        if (auto* controller = handle.Get()) controller->OnChatButtonClicked();
        if (auto* n = badgeHandle.Get()) n->OpenChat();
    });
    table->deckChatButtonButton = engine::Ptr<GameObject>(object);
    return notificator;
}

}  // namespace

// Call this once the table's usersView and warningPopupView are filled: both are read here, and a
// seat added later gets no gift button.
void BuildSocialPanels(GameObject* buttons, GameObject* panels, Tessary::Gameplay::Prototype* table) {
    RegisterChatTemplate();
    engine::Ptr<Tessary::Gameplay::Prototype> handle(table);

    GameObject* chatHolder = GameObject::Create("Chat", panels);
    chatHolder->Transform().Stretch();
    table->parent = engine::Ptr<GameObject>(chatHolder);
    table->chatNotificator = engine::Ptr<Tessary::UI::ChatNotificator>(ChatButton(buttons, table));

    engine::Button* options = RoundButton(buttons, "OptionsButton", "\u2630", 96, [handle] {
        if (auto* controller = handle.Get()) controller->OnNavigationButtonClicked();
    });
    options->Transform().Place({1.0f, 1.0f}, {96, 96}, {-250.0f, -70.0f});

    table->giftTableView = engine::Ptr<Tessary::UI::GiftTableView>(GiftPanel(panels));
    table->giftTweenTemplate = GiftIcon();
    GameObject* optionsHolder = GameObject::Create("Options", panels);
    optionsHolder->Transform().Stretch();
    // The rules panel has to exist before the options panel, which takes a pointer to it.
    auto* rules = RulesPanel(panels);
    auto* navigation = OptionsPanel(optionsHolder, table, table->warningPopupView.Get(), rules, false);
    table->navigateButtonsView = engine::Ptr<Tessary::UI::NavigateButtonsView>(navigation);

    // A gift button beside each of the other players' avatars, shown with the seat.
    table->giftButtons.clear();
    // Seat 0 is the player's own, so the loop starts at 1. Seats without a view or an object are
    // skipped, so a place in giftButtons isn't a seat number: with seat 1 missing, entry 0 belongs
    // to seat 2.
    for (std::size_t i = 1; i < table->usersView.size(); ++i) {
        Tessary::UI::UserView* seat = table->usersView[i].Get();
        GameObject* seatObject = seat ? seat->ObjectToHide() : nullptr;
        if (!seatObject) continue;
        int index = static_cast<int>(i);
        // The handler captures the seat's index rather than the button's place in the list. As a
        // child of the seat's object, the button is hidden along with it.
        engine::Button* gift = RoundButton(seatObject, "GiftButton", "\U0001F381", 64, [handle, index] {
            if (auto* controller = handle.Get()) controller->OnGiftClicked(index);
        });
        gift->Transform().anchoredPosition = GiftButtonAt(i);
        table->giftButtons.emplace_back(&gift->GetGameObject());
    }
}

}  // namespace scenes::table
