/*
 * Lists the messages of a ChatViewData as text lines and follows the ones added while shown. Show
 * redraws the whole list, reusing the lines kept in `created`, and then subscribes; OnMessageAdded
 * makes one more line for each new message, and Hide ends the subscription. Both draw through
 * DrawMessage, which resets a line before filling it and adds a play button for voice. While
 * needUpdateScrool is set, OnUpdate holds the list at its newest end.
 */
#include "ui/lobby/chat/PublicChatView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"
#include "ui/lobby/chat/ChatLineFormat.h"
#include "ui/lobby/chat/keyboards/BaseKeyboardRowsController.h"
#include "ui/lobby/chat/keyboards/ScrollButtonsController.h"
#include "ui/lobby/chat/keyboards/ScrollMoveHelper.h"

namespace Tessary::UI {

using Container::ContainerManager;

void PublicChatView::OnCreated() {
    BaseTargetViewer::OnCreated();
    CreateLines();
    for (const auto& keyboard : _keyboardBaseControllers)
        if (BaseKeyboardRowsController* k = keyboard.Get())
            helperConnections.emplace_back(k->OnPressedItem.Add(this, &PublicChatView::OnQuickItem));
}

void PublicChatView::CreateLines() {
    // The scene's own template line becomes the first reusable line, so the first message drawn by
    // Show needs no new object.
    if (engine::Text* first = messageTemplete.Get()) {
        first->SetText("");
        created.emplace_back(first);
    }
    if (ScrollButtonsController* buttons = scrollButtonsController.Get())
        helperConnections.emplace_back(buttons->OnButtonPressed.Add([this] { TurnAutoScrollOff(); }));
    if (ScrollMoveHelper* area = scrollMoveHelper.Get())
        helperConnections.emplace_back(area->OnDown.Add([this] { TurnAutoScrollOff(); }));
    // Starts with auto-scroll on; the two handlers above hand the scrolling over to the player.
    needUpdateScrool = true;
}

void PublicChatView::OnDestroyed() {
    StopListening();
    helperConnections.clear();
    BaseTargetViewer::OnDestroyed();
}

void PublicChatView::OnQuickItem(const std::string& text) {
    if (text.empty() || !Target || !Target->SendAction()) return;
    Target->SendAction()(userName, text);
}

void PublicChatView::OnUpdate() {
    if (!needUpdateScrool) return;
    // Written at every update while the flag is set, so a player's scrolling would be undone at
    // once if the helpers did not turn auto-scroll off.
    if (engine::Scrollbar* bar = scrollbar.Get()) bar->SetValue(0.0f);
}

void PublicChatView::Listen(const std::shared_ptr<ChatViewData>& data) {
    messageAdded = data ? data->MessageAdded.Add(this, &PublicChatView::OnMessageAdded) : engine::Connection();
}

void PublicChatView::StopListening() { messageAdded.Disconnect(); }

void PublicChatView::Show(std::shared_ptr<ChatViewData> data) {
    // The old subscription goes first, so messages added to the chat shown before no longer reach
    // this list.
    StopListening();
    BaseTargetViewer::Show(data);
    // Only as many lines as there are messages are redrawn below: with 5 lines and 3 messages, the
    // last two would otherwise keep their old text.
    for (const auto& line : created)
        if (engine::Text* text = line.Get()) text->SetText("");
    // Must precede the drawing, because DrawMessage compares userName and playerId with each
    // message to find the player's own.
    if (ContainerManager::Contains<Application::ApplicationManager>()) {
        auto account = ContainerManager::Get<Application::ApplicationManager>()->PlayerAccount();
        userName = account->PlayerName();
        playerId = account->PlayerId();
    }
    if (!data) return;
    const auto& messages = data->Messages();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // A line whose object is gone reads as null and is replaced in the same slot, so the later
        // slots still match their messages.
        engine::Text* line = i < created.size() ? created[i].Get() : nullptr;
        if (!line) {
            line = MakeLine(parent.Get());
            if (!line) break;
            if (i < created.size()) created[i] = engine::Ptr<engine::Text>(line);
            else created.emplace_back(line);
        }
        // Sets the visible order, whatever the order in `created`. After A and B are listed and C
        // is added, `created` holds the lines of C, A, B; the next Show draws A, B, C into them
        // and moves each to the end in turn, so they still read A, B, C.
        line->GetGameObject().SetAsLastSibling();
        DrawMessage(*line, messages[i]);
    }
    // Subscribed only after the listing, so a message already in the data is not drawn a second
    // time.
    Listen(data);
}

void PublicChatView::OnMessageAdded(const Message& message) {
    if (!Target) return;
    engine::GameObject* under = messageTemplete ? messageTemplete->GetGameObject().Parent() : parent.Get();
    engine::Text* line = MakeLine(under);
    if (!line) return;
    created.insert(created.begin(), engine::Ptr<engine::Text>(line));
    line->GetGameObject().SetAsLastSibling();
    DrawMessage(*line, message);
    // A new message turns auto-scroll back on, even if the player had scrolled away.
    needUpdateScrool = true;
}

void PublicChatView::Hide() {
    StopListening();
    BaseTargetViewer::Hide();
    // Raised last, when the subscription and the panel are already closed; ChatNotificator relies
    // on it to light its badge again.
    ChatClosed.Raise();
}

void PublicChatView::OnMessageGot(std::shared_ptr<ChatViewData> data) {
    // Nothing is drawn while closed: the data keeps its messages, and the next Show lists them.
    if (objectToHide && objectToHide->ActiveInHierarchy()) Show(std::move(data));
}

engine::Text* PublicChatView::MakeLine(engine::GameObject* under) {
    engine::GameObject* object = engine::GameObject::Instantiate(messageLine, under);
    if (!object) return nullptr;
    // Copies take the scale of the template line, so that all lines match in size.
    if (engine::Text* first = messageTemplete.Get()) object->Transform().localScale = first->Transform().localScale;
    return object->GetComponent<engine::Text>();
}

void PublicChatView::DrawMessage(engine::Text& line, const Message& message) {
    engine::GameObject& object = line.GetGameObject();
    engine::Button* button = object.GetComponentInChildren<engine::Button>(true);
    if (button) {
        // Lines are reused, so without this a click would also run the handlers of messages drawn
        // here earlier.
        button->OnClick.RemoveAll();
        button->GetGameObject().SetActive(false);
    }
    auto* source = object.GetComponent<engine::AudioSource>();
    // A line drawn again lets go of the clip of what it showed before.
    if (source) source->SetClip(nullptr);
    // Tested after the reset above, so an empty message leaves neither an old play button nor an
    // old clip.
    if (!message) {
        line.SetText("");
        return;
    }
    bool own = ChatLineFormat::IsOwn(*message, userName, playerId);
    line.SetText(ChatLineFormat::TextLine(*message, own));
    line.alignment = own ? engine::TextAlignment::TopRight : engine::TextAlignment::TopLeft;

    // Without a button template or any voice bytes, the message stays the text line set above.
    bool voice = playVoiceMessageButtonTemplate && message->messageVoice && !message->messageVoice->empty();
    if (!voice) return;
    line.SetText(ChatLineFormat::VoiceLine(*message));
    // A button found on the line is used again; one is made only for the line's first voice
    // message.
    if (!button) {
        engine::GameObject* made = engine::GameObject::Instantiate(playVoiceMessageButtonTemplate, &object);
        button = made ? made->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
    }
    engine::GameObject& buttonObject = button->GetGameObject();
    buttonObject.SetActive(true);
    buttonObject.Transform().localScale = glm::vec3(1.0f);
    buttonObject.Transform().SetLocalPosition({0.0f, 0.0f});
    if (!source) source = object.AddComponent<engine::AudioSource>();
    source->loop = false;
    source->playOnStart = false;
    source->Stop();
    source->SetClip(Common::Chat::VoiceMessage::ToPlayableClip(*message->messageVoice));
    // The handler keeps a Ptr and tests it at each click, because the source may be gone by then.
    engine::Ptr<engine::AudioSource> played(source);
    button->OnClick.Add([played] {
        if (engine::AudioSource* s = played.Get()) s->Play();
    });
}

}  // namespace Tessary::UI
