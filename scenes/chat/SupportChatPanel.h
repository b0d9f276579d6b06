#pragma once

#include "engine/core/GameObject.h"

namespace Tessary::UI {
class ChatView;
}

namespace scenes::chat {

// The support chat's panel, for the main menu's support chat: the conversation, a text input
// typed on the on-screen letter keyboards of English (keyboard 0), Russian (1) and Ukrainian (2)
// or on the physical keyboard, a numeric and a special keyboard, and the send button. Built under
// `parent`, hidden until its view shows it; its unread mark ("SupportChatIndicator", lit by a
// refresh while the panel is closed) sits in the top-right corner of `parent`. Main thread only.
Tessary::UI::ChatView* SupportChatPanel(engine::GameObject* parent);

}  // namespace scenes::chat
