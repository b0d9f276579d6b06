#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "foundation/gui/BaseViewer.h"

namespace engine {
class Image;
}

namespace Tessary::Gameplay {
class IPlayerActions;
}

namespace Tessary::UI {

// The local player's hold-to-record voice panel: holding the voice button records (7 seconds at
// most), letting go offers send and cancel. The table controller makes, stops, sends and drops
// the recording. It owns its per-frame recording update. Owned by its GameObject; main thread.
class VoiceChatHandler : public Common::GUI::BaseViewer {
public:
    // The longest recording, in seconds.
    static constexpr float RECORDING_SECONDS = 7.0f;

    // The table controller (answering Gameplay::IPlayerActions).
    engine::Ptr<engine::Component> prototype;
    // The fill that grows while recording.
    engine::Ptr<engine::Image> progress;
    engine::Ptr<engine::GameObject> recordingProgress;
    engine::Ptr<engine::GameObject> sendButton;
    engine::Ptr<engine::GameObject> cancelButton;
    // The press on the voice button has begun and not ended.
    bool StartRecording = false;

    // The voice button is pressed: recording starts and the panel opens.
    void OnVoiceButtonPointerDown();
    // The voice button is let go: the recording stops and send and cancel are offered.
    void OnVoiceButtonPointerUp();
    // The recording stops (unless it already has) and send and cancel are offered.
    void OnRecordingProgressPonterUp();
    void OnSendButtonClicked();
    void OnCancelButtonClicked();
    // Opens the panel at its full size.
    void Show() override;
    // Ends the recording update and closes the panel, shrunk to nothing.
    void Hide() override;

    // The recording's share of the longest recording, 0 to 1 and beyond.
    float Fill() const { return fill; }
    bool IsShown() const;

protected:
    void OnDestroyed() override;

private:
    Gameplay::IPlayerActions* Actions() const;
    void Tick();
    void StopRecording();
    void ShowChoice();

    engine::Subscription updater;
    float fill = 0.0f;
    // The recording was stopped already (by the time limit): a later stop would replace it with
    // nothing.
    bool stopped = false;
};

}  // namespace Tessary::UI
