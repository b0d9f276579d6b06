#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"

namespace Tessary::UI {

class PublicChatView;

// Makes the table's chat view from its template among the program's templates ("Chats/
// CustomChatView", registered by the scenes). Stateless; main thread only.
class ChatFactory {
public:
    static constexpr const char* CustomChatName = "CustomChatView";
    static constexpr const char* ChatsFolder = "Chats";

    // "Chats/CustomChatView".
    static std::string TemplatePath();
    // A new chat view under `parent`, keeping the template's placement; null (with a warning:
    // that table has no chat) when the template is missing.
    static engine::Ptr<PublicChatView> GetChatView(engine::GameObject* parent);
};

}  // namespace Tessary::UI
