/*
 * Turns presses and releases of the voice button into calls on the player actions: create, stop,
 * send or delete a recording. Pointer down starts the per-frame Tick, which fills the bar and
 * stops at the time limit; pointer up stops earlier. Whichever comes first does the stopping, and
 * the `stopped` flag makes the other's stop do nothing. Send and cancel then close the panel.
 */
#include "ui/table/VoiceChatHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "gameplay/IPlayerActions.h"

#include <algorithm>

namespace Tessary::UI {

// The cast goes from the component to an interface it may implement; an unset or unsuitable
// component gives null, which the callers check.
Gameplay::IPlayerActions* VoiceChatHandler::Actions() const {
    return dynamic_cast<Gameplay::IPlayerActions*>(prototype.Get());
}

bool VoiceChatHandler::IsShown() const {
    engine::GameObject* panel = objectToHide.Get();
    return panel && panel->ActiveSelf();
}

void VoiceChatHandler::OnVoiceButtonPointerDown() {
    updater = engine::Subscription();
    if (auto* actions = Actions()) actions->CreateVoiceMessage();
    stopped = false;
    if (engine::Engine* running = engine::Engine::Current())
        updater = running->GetScheduler().EveryFrame([this] { Tick(); });
    fill = 0.0f;
    if (engine::Image* image = progress.Get()) image->fillAmount = 0.0f;
    if (engine::GameObject* o = recordingProgress.Get()) o->SetActive(true);
    if (engine::GameObject* o = sendButton.Get()) o->SetActive(false);
    if (engine::GameObject* o = cancelButton.Get()) o->SetActive(false);
    StartRecording = true;
    Show();
}

void VoiceChatHandler::Tick() {
    // The fill grows by the frame's share of the limit: after 3.5 of the 7 seconds it stands at
    // 0.5. It may pass 1 on the last frame, so the image gets a capped value.
    fill += static_cast<float>(engine::Time::DeltaTime()) / RECORDING_SECONDS;
    if (engine::Image* image = progress.Get()) image->fillAmount = std::min(fill, 1.0f);
    if (fill < 1.0f) return;
    StopRecording();
    updater = engine::Subscription();
    // With the panel open the player chooses; with it closed there are no buttons to press, so the
    // message is sent at once.
    if (IsShown())
        ShowChoice();
    else if (auto* actions = Actions())
        actions->SendVoiceMessage();
}

void VoiceChatHandler::StopRecording() {
    if (stopped) return;
    stopped = true;
    if (auto* actions = Actions()) actions->StopRecordingVoiceMessage();
}

void VoiceChatHandler::ShowChoice() {
    if (engine::GameObject* o = sendButton.Get()) o->SetActive(true);
    if (engine::GameObject* o = cancelButton.Get()) o->SetActive(true);
}

void VoiceChatHandler::OnVoiceButtonPointerUp() {
    // A release without a press before it is ignored.
    if (!StartRecording) return;
    StartRecording = false;
    if (IsShown()) {
        OnRecordingProgressPonterUp();
        return;
    }
    StopRecording();
    updater = engine::Subscription();
    if (auto* actions = Actions()) actions->SendVoiceMessage();
}

void VoiceChatHandler::OnRecordingProgressPonterUp() {
    StopRecording();
    updater = engine::Subscription();
    ShowChoice();
}

void VoiceChatHandler::OnSendButtonClicked() {
    if (auto* actions = Actions()) actions->SendVoiceMessage();
    Hide();
}

void VoiceChatHandler::OnCancelButtonClicked() {
    if (auto* actions = Actions()) actions->DeleteVoiceMessage();
    Hide();
}

void VoiceChatHandler::Show() {
    BaseViewer::Show();
    if (engine::GameObject* panel = objectToHide.Get()) panel->Transform().localScale = glm::vec3(1.0f);
}

void VoiceChatHandler::Hide() {
    // Ending the update here keeps Tick from running on behind a closed panel.
    updater = engine::Subscription();
    if (engine::GameObject* panel = objectToHide.Get()) panel->Transform().localScale = glm::vec3(0.0f);
    BaseViewer::Hide();
}

void VoiceChatHandler::OnDestroyed() {
    updater = engine::Subscription();
    BaseViewer::OnDestroyed();
}

}  // namespace Tessary::UI
