#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"

#include <glm/vec3.hpp>

#include <functional>

namespace Common::Tweens {

// An interface element that flies, scales and shakes itself: it holds the timing and easing of
// its own moves so that callers only say from where, to where, after how long and what to do on
// arrival. Every operation starts its tweens and returns at once; the completion runs on the main
// thread when the tween completes. Owned by its GameObject; main thread only.
class TweenElement : public engine::Component {
public:
    // Seconds of a move, and of a scaling or a shake.
    float duration = 1.0f;
    float scaleDuration = 1.0f;
    // Easing of a move on one path, and of a scaling or a shake; an empty curve leaves the
    // tweens' default easing.
    engine::AnimationCurve ease;
    engine::AnimationCurve scaleEase;
    // Replayed alongside every move when set.
    engine::Ptr<engine::TweenAnimation> additiveAnimation;
    // When set, moves work on this object's anchored position instead of the own world position.
    engine::Ptr<engine::GameObject> tweenRectTranform;
    // A move eases its two axes separately, one with `tangentEase` and one with `normalEase`.
    bool separateAxisEase = false;
    engine::Ease tangentEase = engine::Ease::Linear;
    engine::Ease normalEase = engine::Ease::Linear;

    engine::GameObject* TweenRectTranform() const { return tweenRectTranform.Get(); }

    // Puts the element at `start` at once and flies it to `end` after `delay` seconds.
    void Move(glm::vec3 start, glm::vec3 end, std::function<void()> onComplete, float delay);
    // Scales the own object from its scale when the delay is over to `end`; `start` is not used.
    void Scale(glm::vec3 start, glm::vec3 end, std::function<void()> onComplete, float delay);
    // Shakes the own object's scale with strength `end` per axis; `start` is not used.
    void Shake(glm::vec3 start, glm::vec3 end, std::function<void()> onComplete, float delay);

private:
    // The easings of the x and y tweens of a separate-axis move to `end`.
    std::pair<engine::Ease, engine::Ease> AxisEases(glm::vec3 end) const;
};

}  // namespace Common::Tweens
