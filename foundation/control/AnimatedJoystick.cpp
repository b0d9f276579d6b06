/*
 * Adds opacity fades to the joystick's press and release. Each handler cancels the running fade
 * and then calls FadeTo, which installs a per-frame callback that ends itself. The callback
 * captures this object, so OnDestroyed has to cancel it.
 */
#include "foundation/control/AnimatedJoystick.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Common::Control {

void AnimatedJoystick::OnCreated() {
    if (auto* group = canvasGroup.Get()) group->alpha = hideOnAwake ? 0.0f : 1.0f;
}

bool AnimatedJoystick::OnPointerDown(engine::PointerEventData&) {
    tweener.Cancel();
    FadeTo(1.0f);
    return true;
}

bool AnimatedJoystick::OnDrag(engine::PointerEventData& data) { return Joystick::OnDrag(data); }

bool AnimatedJoystick::OnPointerUp(engine::PointerEventData& data) {
    tweener.Cancel();
    FadeTo(0.0f);
    return Joystick::OnPointerUp(data);
}

void AnimatedJoystick::FadeTo(float target) {
    auto* running = engine::Engine::Current();
    auto* group = canvasGroup.Get();
    if (!running || !group) return;
    // Starting from the current alpha avoids a jump when a fade is interrupted, though the new one
    // still takes the full duration.
    float from = group->alpha;
    float duration = std::max(animationDuration, 0.0f);
    // A zero or negative duration sets the alpha at once and keeps the division below from
    // dividing by zero.
    if (duration == 0.0f) {
        group->alpha = target;
        return;
    }
    // A linear fade from the alpha it starts at, in scaled time.
    auto elapsed = std::make_shared<float>(0.0f);
    engine::Ptr<engine::CanvasGroup> handle = canvasGroup;
    tweener = running->GetScheduler().EveryFrame([this, handle, from, target, duration, elapsed] {
        auto* g = handle.Get();
        if (!g) {
            tweener.Cancel();
            return;
        }
        *elapsed += static_cast<float>(engine::Time::DeltaTime());
        // Fading from 0 to 1 over 0.5 seconds, 0.125 elapsed gives t = 0.25 and alpha 0.25; the
        // cap makes a long last frame land exactly on the target.
        float t = std::min(*elapsed / duration, 1.0f);
        g->alpha = from + (target - from) * t;
        if (t >= 1.0f) tweener.Cancel();
    });
}

}  // namespace Common::Control
