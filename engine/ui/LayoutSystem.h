#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

class GameObject;
class SceneManager;

// Runs the layout of every active object once per frame (the layout phase): for the width, then
// the height, layout groups measure bottom up, then size fitters and groups arrange top down.
// The objects that carry them are found again only after the hierarchy changed. Separate from
// drawing, which only reads the result. Main thread only.
class LayoutSystem final : public EngineSystem {
public:
    void OnLayout() override;
    // Lays out the loaded scenes now.
    static void Run(const SceneManager& scenes);
    // Lays out one subtree now.
    static void Run(GameObject& root);
};

}  // namespace engine
