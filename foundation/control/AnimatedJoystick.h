#pragma once

#include "engine/render/CanvasGroup.h"
#include "engine/core/Subscription.h"
#include "foundation/control/Joystick.h"

namespace Common::Control {

// A joystick that fades in while touched and out when released, through the alpha of a canvas
// group. Owns its running fade; main thread only.
class AnimatedJoystick : public Joystick {
public:
    // Scene setup: the group whose alpha is the joystick's opacity.
    void SetCanvasGroup(engine::CanvasGroup* group) { canvasGroup = group; }

    // Seconds a fade takes (scaled time).
    float animationDuration = 0.5f;
    // Whether the joystick starts invisible.
    bool hideOnAwake = true;

    // Stops the running fade where it is and fades in.
    bool OnPointerDown(engine::PointerEventData& data) override;
    // The joystick's drag.
    bool OnDrag(engine::PointerEventData& data) override;
    // Stops the running fade, fades out, then puts the knob back at rest.
    bool OnPointerUp(engine::PointerEventData& data) override;

    // Whether a fade is running.
    bool Fading() const { return tweener.Active(); }

protected:
    // Sets the starting opacity.
    void OnCreated() override;
    void OnDestroyed() override { tweener.Cancel(); }

private:
    void FadeTo(float alpha);

    engine::Ptr<engine::CanvasGroup> canvasGroup;
    // The running fade; empty when none runs.
    engine::Subscription tweener;
};

}  // namespace Common::Control
