#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

// The placement of a scene object inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), pivot (fraction of its own), anchored position and size delta in canvas
// units, a rotation about the screen's axis and a scale. Owned by its GameObject; main thread only.
class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : owner(&owner) {}

    GameObject& GetGameObject() const { return *owner; }

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // Degrees, counter-clockwise, about the axis out of the screen.
    float localRotation = 0.0f;
    glm::vec3 localScale{1.0f, 1.0f, 1.0f};

    // Zero position, no rotation, unit scale.
    void ResetLocal() {
        anchoredPosition = {0.0f, 0.0f};
        localRotation = 0.0f;
        localScale = {1.0f, 1.0f, 1.0f};
    }

private:
    GameObject* owner;
};

}  // namespace engine
