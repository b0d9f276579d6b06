#pragma once

#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "ui/lobby/chat/ChatViewData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scrollbar;
class Text;
}  // namespace engine

namespace Tessary::UI {

class BaseKeyboardRowsController;
class ScrollButtonsController;
class ScrollMoveHelper;

// The chat list: one text line per message of the chat it is shown with (the player's own lines
// on the right without a name, the others on the left as "name : text", voice messages with a
// play button), quick items from its keyboards sent at once, and the newest line kept in view
// until the player scrolls. It has no text input. Owns its lines (children of `parent`), each
// line's audio source and clip; listens to one chat at a time. Main thread only.
class PublicChatView : public Common::GUI::BaseTargetViewer<std::shared_ptr<ChatViewData>> {
public:
    using Message = ChatViewData::Message;

    // Scene setup. The first line (cleared when created); how further lines are made (a Text at
    // the root, like the first); where Show places them; the play button of voice lines.
    engine::Ptr<engine::Text> messageTemplete;
    engine::Prefab messageLine;
    engine::Ptr<engine::GameObject> parent;
    engine::Prefab playVoiceMessageButtonTemplate;
    engine::Ptr<engine::Scrollbar> scrollbar;
    engine::Ptr<ScrollButtonsController> scrollButtonsController;
    engine::Ptr<ScrollMoveHelper> scrollMoveHelper;
    std::vector<engine::Ptr<BaseKeyboardRowsController>> _keyboardBaseControllers;

    // Raised by Hide.
    engine::Signal<> ChatClosed;

    using BaseTargetViewer::Show;
    // Lists every message of `data` (reusing the lines made so far) and follows its new ones.
    void Show(std::shared_ptr<ChatViewData> data) override;
    // Stops following the chat, hides the view and raises ChatClosed.
    void Hide() override;
    // A refresh of the chat: shown again when the view is open.
    virtual void OnMessageGot(std::shared_ptr<ChatViewData> data);
    // A new line for `message`, the newest at the bottom; auto-scroll back on.
    virtual void OnMessageAdded(const Message& message);

    // The lines made so far (the newest added first, as the list keeps them).
    const std::vector<engine::Ptr<engine::Text>>& Lines() const { return created; }
    bool AutoScroll() const { return needUpdateScrool; }
    const std::shared_ptr<ChatViewData>& Shown() const { return Target; }

protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnDestroyed() override;

    // The part of OnCreated that ChatView shares: the first line, the scroll helpers, auto-scroll.
    void CreateLines();
    void TurnAutoScrollOff() { needUpdateScrool = false; }
    void Listen(const std::shared_ptr<ChatViewData>& data);
    void StopListening();

    std::string userName;
    int playerId = 0;
    bool needUpdateScrool = false;
    std::vector<engine::Ptr<engine::Text>> created;

private:
    void OnQuickItem(const std::string& text);
    engine::Text* MakeLine(engine::GameObject* under);
    void DrawMessage(engine::Text& line, const Message& message);

    engine::ScopedConnection messageAdded;
    std::vector<engine::ScopedConnection> helperConnections;
};

}  // namespace Tessary::UI
