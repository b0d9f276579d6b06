#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

// A tween set up on the scene: what it animates on which object, to what, for how long, after
// what delay and with which easing. It plays when the object starts (unless `autoPlay` is off)
// and again on each Restart, which first puts the target back where the first play began.
// Owned by its GameObject; main thread only.
class TweenAnimation : public Component {
public:
    enum class Type { Move, LocalMove, AnchorPos, Scale, Rotate, LocalRotate, Size, Fade, Color, ShakeScale, ShakePosition };

    Type type = Type::Scale;
    // The animated object; the component's own when none.
    Ptr<GameObject> target;
    double duration = 1.0;
    double delay = 0.0;
    Ease ease = DEFAULT_EASE;
    // Used instead of `ease` when it has keys.
    AnimationCurve curve;
    Clock clock = Clock::Scaled;
    // Positions, scale and size; x is the angle of the rotations, the alpha of a fade and the
    // strength of a shake's axes.
    glm::vec3 endValue{1.0f, 1.0f, 1.0f};
    engine::Color endColor = engine::Color::White();
    bool autoPlay = true;

    // The delay of the tween the next Restart plays (the configured one until changed).
    double TweenDelay() const { return delayChanged ? tweenDelay : delay; }
    void SetTweenDelay(double seconds);
    // Puts the target back as it was when the first play began and plays again from the start.
    void Restart();
    // The tween of the last play (empty before the first).
    const Tween& Current() const { return tween; }

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    struct Snapshot {
        glm::vec2 anchoredPosition{};
        float localZ = 0;
        float localRotation = 0;
        glm::vec3 localScale{1.0f};
        glm::vec2 sizeDelta{};
        engine::Color color;
    };
    GameObject* Animated() const;
    void TakeSnapshot();
    void RestoreSnapshot();
    void Play();

    Tween tween;
    double tweenDelay = 0.0;
    bool delayChanged = false;
    bool hasSnapshot = false;
    Snapshot snapshot;
};

}  // namespace engine
