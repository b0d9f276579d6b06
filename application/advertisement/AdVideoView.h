#pragma once

#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseViewer.h"

namespace Tessary::Application {

// The rewarded-video button: appears once a video has loaded, and a press plays the video; the
// provider's reward asks the game server for the 100-coin pack. Lives on its scene object; the
// reward itself needs nothing of the view, so it still arrives after the view is gone. Main
// thread only.
class AdVideoView : public Common::GUI::BaseViewer {
public:
    // Scene setup: the button that starts the video, and the scene's next button (unused).
    void SetAdButton(engine::Button* button) { _adButton = button; }
    void SetNextButton(engine::Button* button) { nextButton = button; }

    // Hides the button and plays the ReviveOffer video; the reward is sent when the provider
    // reports it.
    void OnVideoAdPressed();

protected:
    // Binds the button to OnVideoAdPressed and asks for the ReviveOffer video; its load shows
    // the button.
    void OnStart() override;
    // Stops waiting for the load.
    void OnDestroyed() override;

private:
    static void Reward();

    engine::Ptr<engine::Button> _adButton;
    engine::Ptr<engine::Button> nextButton;
    engine::ScopedConnection pressed;
};

}  // namespace Tessary::Application
