/*
 * Plays one effect over a list of elements with staggered starts. Move, Scale and Shake each hand
 * Stagger a small function that activates an element and starts its tween; Stagger picks the delay
 * and decides who reports completion.
 */
#include "foundation/tweens/TweenSequence.h"

#include "engine/core/GameObject.h"
#include "foundation/tweens/TweenElement.h"

namespace Common::Tweens {

void TweenSequence::Stagger(float delay, std::function<void()> onComplete,
                            const std::function<void(TweenElement&, std::function<void()>, float)>& start) {
    // Starts as an index no element has, so with no live element nothing starts and onComplete is
    // not called.
    std::size_t last = tweenElements.size();
    for (std::size_t i = 0; i < tweenElements.size(); ++i)
        if (tweenElements[i]) last = i;
    for (std::size_t i = 0; i < tweenElements.size(); ++i) {
        TweenElement* element = tweenElements[i].Get();
        if (!element) continue;
        // Dead entries keep their time slot: with delay 1, stagger 0.1 and the middle of three
        // entries dead, the others start at 1.0 and 1.2. Completion follows the last live entry,
        // even if an earlier one with a longer duration is still running.
        start(*element, i == last ? onComplete : nullptr, delay + static_cast<float>(i) * delayBetweenTweens);
    }
}

void TweenSequence::Move(glm::vec3 end, std::function<void()> onComplete, float delay) {
    Stagger(delay, std::move(onComplete), [end](TweenElement& element, std::function<void()> done, float at) {
        // Runs during the call, so the element is active while it waits out its delay.
        element.GetGameObject().SetActive(true);
        glm::vec2 from = element.Transform().Position();
        element.Move({from.x, from.y, element.Transform().localZ}, end, std::move(done), at);
    });
}

void TweenSequence::Scale(glm::vec3 end, std::function<void()> onComplete, float delay) {
    Stagger(delay, std::move(onComplete), [end](TweenElement& element, std::function<void()> done, float at) {
        element.GetGameObject().SetActive(true);
        element.Scale(glm::vec3(0.0f), end, std::move(done), at);
    });
}

void TweenSequence::Shake(glm::vec3 end, std::function<void()> onComplete, float delay) {
    Stagger(delay, std::move(onComplete), [end](TweenElement& element, std::function<void()> done, float at) {
        element.GetGameObject().SetActive(true);
        element.Shake(glm::vec3(0.0f), end, std::move(done), at);
    });
}

}  // namespace Common::Tweens
