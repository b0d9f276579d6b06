#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace Common::Tweens {

class TweenElement;

// One move, scaling or shake over a list of elements, each starting `delayBetweenTweens` after
// the one before it (element i after delay + i times the stagger); only the last live element
// reports completion. Owned by its GameObject; main thread only.
class TweenSequence : public engine::Component {
public:
    std::vector<engine::Ptr<TweenElement>> tweenElements;
    float delayBetweenTweens = 0.1f;

    // Each activates every element first. Flies each from where it is to `end`.
    void Move(glm::vec3 end, std::function<void()> onComplete, float delay);
    void Scale(glm::vec3 end, std::function<void()> onComplete, float delay);
    void Shake(glm::vec3 end, std::function<void()> onComplete, float delay);

private:
    // Calls `start` for each live element with its delay and the completion it gets.
    void Stagger(float delay, std::function<void()> onComplete,
                 const std::function<void(TweenElement&, std::function<void()>, float)>& start);
};

}  // namespace Common::Tweens
