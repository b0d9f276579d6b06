#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"

#include <glm/vec2.hpp>

#include <functional>

namespace Tessary::Application {

// The placeholder adverts of the local advertising provider, built from the engine's widgets on
// an object of their own that survives scene loads and is drawn above the scene. The caller
// owns the object and destroys it to take the advert down. Main thread only.
class LocalAdvertisementView {
public:
    // A bar of `size` canvas units (a default size when empty) along the bottom of the screen.
    static engine::Ptr<engine::GameObject> Banner(glm::vec2 size);
    // A full-screen panel with a close button that calls `closed`.
    static engine::Ptr<engine::GameObject> Interstitial(std::function<void()> closed);
    // A full-screen panel counting down the `seconds` until the reward.
    static engine::Ptr<engine::GameObject> RewardedVideo(double seconds);
};

}  // namespace Tessary::Application
