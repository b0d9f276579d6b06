/*
 * Finds the chat template by its path, copies it under the given parent and returns the
 * PublicChatView found in the copy.
 */
#include "ui/lobby/chat/ChatFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "ui/lobby/chat/PublicChatView.h"

namespace Tessary::UI {

std::string ChatFactory::TemplatePath() { return std::string(ChatsFolder) + "/" + CustomChatName; }

engine::Ptr<PublicChatView> ChatFactory::GetChatView(engine::GameObject* parent) {
    const engine::Prefab* chatTemplate = engine::Prefabs::Find(TemplatePath());
    if (!chatTemplate) {
        engine::Log::Warning(engine::Format("The chat template \"{0}\" is missing", TemplatePath()));
        return {};
    }
    engine::GameObject* chat = engine::GameObject::Instantiate(*chatTemplate, parent);
    // A copy without a PublicChatView also gives null, this time with no warning, so callers must
    // test the result.
    return engine::Ptr<PublicChatView>(chat ? chat->GetComponentInChildren<PublicChatView>(true) : nullptr);
}

}  // namespace Tessary::UI
