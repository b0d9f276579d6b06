/*
 * Forwards each request to the element's own method and does nothing when the element is null.
 */
#include "foundation/tweens/TweenElementsController.h"

#include "foundation/tweens/TweenElement.h"

namespace Common::Tweens {
namespace {

// Makes an absent callback callable, so the element receives a non-empty function in either case.
std::function<void()> Completion(std::function<void()> onComplete) {
    return [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    };
}

}  // namespace

void TweenElementsController::SendElemement(TweenElement* element, glm::vec3 start, glm::vec3 end,
                                            std::function<void()> onComplete, float delay) {
    if (!element) return;
    element->Move(start, end, Completion(std::move(onComplete)), delay);
}

void TweenElementsController::ScaleElemement(TweenElement* element, glm::vec3 end, std::function<void()> onComplete,
                                             float delay) {
    if (!element) return;
    // The zero start is only a filler: the element ignores it and scales from its current size.
    // ShakeElemement passes one for the same reason.
    element->Scale(glm::vec3(0.0f), end, Completion(std::move(onComplete)), delay);
}

void TweenElementsController::ShakeElemement(TweenElement* element, glm::vec3 end, std::function<void()> onComplete,
                                             float delay) {
    if (!element) return;
    element->Shake(glm::vec3(0.0f), end, Completion(std::move(onComplete)), delay);
}

}  // namespace Common::Tweens
