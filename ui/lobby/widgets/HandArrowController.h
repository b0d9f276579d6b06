#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Image.h"

#include <glm/vec2.hpp>

#include <array>

namespace Assets::InternalAssets::Scripts::UI {

// The arrows of a horizontal scroll area: each is on exactly while content is hidden on its side
// of the viewport, checked every frame. Names scene objects it does not own; main thread only.
class HandArrowController : public engine::Component {
public:
    // Scene setup: the scrolled content, the visible window onto it, and the two arrows.
    engine::Ptr<engine::GameObject> content;
    engine::Ptr<engine::GameObject> viewport;
    engine::Ptr<engine::Image> leftArrow;
    engine::Ptr<engine::Image> rightArrow;

protected:
    void OnUpdate() override;

private:
    // World corners (lower-left, upper-left, upper-right, lower-right), filled each frame.
    std::array<glm::vec2, 4> contentCorners{};
    std::array<glm::vec2, 4> viewportCorners{};
};

}  // namespace Assets::InternalAssets::Scripts::UI
