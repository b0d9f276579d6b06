#pragma once

#include <glm/vec3.hpp>

#include <functional>

namespace Common::Tweens {

class TweenElement;

// The entry points that fly, scale and shake interface elements through their TweenElement.
// Static, no state; main thread only.
class TweenElementsController {
public:
    // Flies `element` from `start` to `end` after `delay` seconds; `onComplete` (optional) runs
    // on arrival. Nothing happens without an element.
    static void SendElemement(TweenElement* element, glm::vec3 start, glm::vec3 end,
                              std::function<void()> onComplete = nullptr, float delay = 0);
    // Scales `element` to `end`.
    static void ScaleElemement(TweenElement* element, glm::vec3 end, std::function<void()> onComplete = nullptr,
                               float delay = 0);
    // Shakes `element`'s scale with strength `end`.
    static void ShakeElemement(TweenElement* element, glm::vec3 end, std::function<void()> onComplete = nullptr,
                               float delay = 0);
};

}  // namespace Common::Tweens
