/*
 * Turns the component's settings into a running tween. Play records the target's state once,
 * before the first tween changes it, then starts a tween of the chosen type and applies delay,
 * easing and clock. Restart goes back to that recorded state and calls Play again, so repeated
 * runs do not build on each other.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphic.h"
#include "engine/tween/Tweens.h"

namespace engine {

void TweenAnimation::OnStart() {
    // A Restart before this point has already made a tween, which must not be doubled.
    if (autoPlay && !tween.Valid()) Play();
}

void TweenAnimation::OnDestroyed() { tween.Kill(); }

void TweenAnimation::SetTweenDelay(double seconds) {
    // Read by the next Play; a tween already running keeps its delay. The separate flag lets 0 be
    // a real setting.
    tweenDelay = seconds;
    delayChanged = true;
}

GameObject* TweenAnimation::Animated() const {
    GameObject* object = target.Get();
    return object ? object : &GetGameObject();
}

void TweenAnimation::TakeSnapshot() {
    GameObject* object = Animated();
    const RectTransform& t = object->Transform();
    snapshot.anchoredPosition = t.anchoredPosition;
    snapshot.localZ = t.localZ;
    snapshot.localRotation = t.localRotation;
    snapshot.localScale = t.localScale;
    snapshot.sizeDelta = t.sizeDelta;
    if (auto* graphic = object->GetComponent<Graphic>()) snapshot.color = graphic->color;
    hasSnapshot = true;
}

void TweenAnimation::RestoreSnapshot() {
    GameObject* object = Animated();
    RectTransform& t = object->Transform();
    t.anchoredPosition = snapshot.anchoredPosition;
    t.localZ = snapshot.localZ;
    t.localRotation = snapshot.localRotation;
    t.localScale = snapshot.localScale;
    t.sizeDelta = snapshot.sizeDelta;
    if (auto* graphic = object->GetComponent<Graphic>()) graphic->color = snapshot.color;
}

void TweenAnimation::Restart() {
    // Killed first, so the old tween cannot write over the restored values.
    tween.Kill();
    if (hasSnapshot) RestoreSnapshot();
    Play();
}

void TweenAnimation::Play() {
    if (!hasSnapshot) TakeSnapshot();
    GameObject& object = *Animated();
    Graphic* graphic = object.GetComponent<Graphic>();
    switch (type) {
    case Type::Move: tween = Tweens::Move(object, endValue, duration); break;
    case Type::LocalMove: tween = Tweens::LocalMove(object, endValue, duration); break;
    case Type::AnchorPos: tween = Tweens::AnchorPos(object, {endValue.x, endValue.y}, duration); break;
    case Type::Scale: tween = Tweens::Scale(object, endValue, duration); break;
    case Type::Rotate: tween = Tweens::Rotate(object, endValue.x, duration); break;
    case Type::LocalRotate: tween = Tweens::LocalRotate(object, endValue.x, duration); break;
    case Type::Size: tween = Tweens::Size(object, {endValue.x, endValue.y}, duration); break;
    case Type::Fade:
        // Without a Graphic no tween is made, and the settings below go to the handle held so far,
        // which ignores them if empty.
        if (graphic) tween = Tweens::Fade(*graphic, endValue.x, duration);
        break;
    case Type::Color:
        if (graphic) tween = Tweens::ColorTo(*graphic, endColor, duration);
        break;
    case Type::ShakeScale: tween = Tweens::ShakeScale(object, duration, endValue); break;
    case Type::ShakePosition: tween = Tweens::ShakePosition(object, duration, endValue); break;
    }
    // The order matters: setting the ease clears the curve, so the curve comes second, and an
    // empty one leaves the ease in force.
    tween.SetDelay(TweenDelay()).SetEase(ease).SetEase(curve).SetUpdate(clock);
}

}  // namespace engine
