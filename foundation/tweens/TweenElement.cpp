/*
 * Turns one call into engine tweens, using the timing and easing stored on the element. Move works
 * on the anchored position of another object when one is set, otherwise on the element's own world
 * position; Scale and Shake act on the own object. The methods return once the tweens are set up,
 * and the caller's completion travels with them.
 */
#include "foundation/tweens/TweenElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace Common::Tweens {

std::pair<engine::Ease, engine::Ease> TweenElement::AxisEases(glm::vec3 end) const {
    // The axis that leads the end point (relative to the screen's size) takes the normal easing.
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    // On a 1000 by 500 screen, an end of (300, 200) gives 0.3 against 0.4, so y leads and gets
    // normalEase. A tie also goes to y.
    if (std::abs(end.x / width) > std::abs(end.y / height)) return {normalEase, tangentEase};
    return {tangentEase, normalEase};
}

void TweenElement::Move(glm::vec3 start, glm::vec3 end, std::function<void()> onComplete, float delay) {
    auto complete = [onComplete = std::move(onComplete)] {
        // Calling an empty std::function throws, so a missing completion is skipped.
        if (onComplete) onComplete();
    };
    if (engine::GameObject* rect = tweenRectTranform.Get()) {
        rect->Transform().anchoredPosition = {start.x, start.y};
        if (!separateAxisEase) {
            engine::Tweens::AnchorPos(*rect, {end.x, end.y}, duration).SetDelay(delay).SetEase(ease).OnComplete(complete);
        } else {
            auto [xEase, yEase] = AxisEases(end);
            engine::Tweens::AnchorPosX(*rect, end.x, duration).SetDelay(delay).SetEase(xEase);
            // Only the y tween carries the completion, so it runs once; both tweens share duration
            // and delay.
            engine::Tweens::AnchorPosY(*rect, end.y, duration).SetDelay(delay).SetEase(yEase).OnComplete(complete);
        }
    } else {
        engine::GameObject& own = GetGameObject();
        own.Transform().SetPosition({start.x, start.y});
        // With separate easings z stays at this value, since only x and y are tweened.
        own.Transform().localZ = start.z;
        if (!separateAxisEase) {
            engine::Tweens::Move(own, end, duration).SetDelay(delay).SetEase(ease).OnComplete(complete);
        } else {
            auto [xEase, yEase] = AxisEases(end);
            engine::Tweens::MoveX(own, end.x, duration).SetDelay(delay).SetEase(xEase);
            engine::Tweens::MoveY(own, end.y, duration).SetDelay(delay).SetEase(yEase).OnComplete(complete);
        }
    }
    if (engine::TweenAnimation* animation = additiveAnimation.Get()) {
        // Shifted by the move's delay: an own delay of 0.2 and a move delay of 0.5 give 0.7.
        animation->SetTweenDelay(animation->delay + delay);
        animation->Restart();
    }
}

void TweenElement::Scale(glm::vec3, glm::vec3 end, std::function<void()> onComplete, float delay) {
    engine::Tweens::Scale(GetGameObject(), end, scaleDuration)
        .SetDelay(delay)
        .SetEase(scaleEase)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

void TweenElement::Shake(glm::vec3, glm::vec3 end, std::function<void()> onComplete, float delay) {
    // Shares scaleDuration and scaleEase with Scale, so changing either affects both.
    engine::Tweens::ShakeScale(GetGameObject(), scaleDuration, end, 10, 90, true)
        .SetDelay(delay)
        .SetEase(scaleEase)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

}  // namespace Common::Tweens
