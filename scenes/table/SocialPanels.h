#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

#include <glm/vec2.hpp>

namespace Tessary::Gameplay {
class Prototype;
}

namespace Tessary::UI {
class ChatNotificator;
class GameRulesView;
class GiftTableView;
class NavigateButtonsView;
namespace Popups::WarningPopup {
class WarningPopupView;
}  // namespace Popups::WarningPopup
}  // namespace Tessary::UI

namespace scenes::table {

// The social side of the game table: the chat, the gifts and the options panel. Texts are given
// by id and follow the interface language. Main thread only.

// Registers the table chat's template, "Chats/CustomChatView" (again is harmless): a chat list
// with the quick phrases (the table's own texts, in the current language) and the 24 emoticons,
// each sent at once; no text input.
void RegisterChatTemplate();
// The key template of the chat keyboards: a button of `size` with its label.
engine::Prefab ChatKey(const std::string& name, glm::vec2 size, float fontSize, bool richLabel);
// The text line template of a chat list `width` wide, and the play button of its voice lines.
engine::Prefab ChatLine(float width);
engine::Prefab VoiceLineButton();

// The gift panel: two tabs of four gifts each, a send and a close button.
Tessary::UI::GiftTableView* GiftPanel(engine::GameObject* parent);
// The icon of a sent gift, flown between seats and left on the receiver's.
engine::Prefab GiftIcon();
// The rules of both games in a scroll view.
Tessary::UI::GameRulesView* RulesPanel(engine::GameObject* parent);
// The options panel: the player's part (sound, rules, quit, leave room; a store button only
// when asked) and the manager's part (cancel game, close room).
Tessary::UI::NavigateButtonsView* OptionsPanel(engine::GameObject* parent, Tessary::Gameplay::Prototype* table,
                                               Tessary::UI::Popups::WarningPopup::WarningPopupView* warning,
                                               Tessary::UI::GameRulesView* rules, bool withStoreButton);

// Everything above, put in the game scene for `table`: the chat's holder and the panels under
// `panels`, the chat and options buttons (with the unread badge) in `buttons`, and a gift button
// on each of the other players' seats.
void BuildSocialPanels(engine::GameObject* buttons, engine::GameObject* panels, Tessary::Gameplay::Prototype* table);

}  // namespace scenes::table
