#pragma once

#include "engine/core/Geometry.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace engine {

class GameObject;

// The placement of a scene object inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), pivot (fraction of its own), anchored position and size delta in canvas
// units, a rotation about the screen's axis and a scale. A root object is placed in the canvas
// rectangle covering the screen (Screen::CanvasSize). World coordinates are canvas units with the
// origin at the screen's lower-left corner, y up. Owned by its GameObject; main thread only.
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
    // Depth along the axis out of the screen; kept for callers that set it, never drawn.
    float localZ = 0.0f;

    // Zero position, no rotation, unit scale.
    void ResetLocal() {
        anchoredPosition = {0.0f, 0.0f};
        localZ = 0.0f;
        localRotation = 0.0f;
        localScale = {1.0f, 1.0f, 1.0f};
    }

    // Fills the parent: anchors at its corners, no size delta, no offset.
    void Stretch();
    // Anchors both corners at `anchor` (fractions of the parent), with the given size and offset.
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});
    // Anchors the corners at `min` and `max` with insets `offsetMin` (lower-left, canvas units)
    // and `offsetMax` (upper-right, negative to move inwards).
    void SetAnchors(glm::vec2 min, glm::vec2 max, glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0});

    // The object's rectangle in its own space (the pivot at the origin).
    Rect GetRect() const;
    // The rectangle computed against a given parent rectangle.
    Rect RectIn(const Rect& parentRect) const;
    // The rectangle this object is placed in: the parent's rect, or the canvas for a root.
    Rect ParentRect() const;
    // Sets the size along one axis (0 = x, 1 = y) with the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The pivot's position in the parent's space (its rect's pivot at the origin).
    glm::vec2 LocalPosition() const;
    void SetLocalPosition(glm::vec2 position);

    // From this object's space to the parent's space, given the parent's rectangle.
    glm::mat3 LocalToParent(const Rect& parentRect) const;
    glm::mat3 LocalToParent() const { return LocalToParent(ParentRect()); }
    // From this object's space to world (canvas) space, and back.
    glm::mat3 LocalToWorld() const;
    glm::mat3 WorldToLocal() const;

    // The pivot in world space.
    glm::vec2 Position() const;
    void SetPosition(glm::vec2 world);
    // The rotation in world space, in degrees.
    float WorldRotation() const;
    void SetWorldRotation(float degrees);
    // The product of the scales of this object and its ancestors.
    glm::vec2 LossyScale() const;

    // The rectangle's corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec2, 4> GetWorldCorners() const;
    // Lower-left and upper-right of the world-space box around the corners.
    Rect WorldBounds() const;

    glm::vec2 TransformPoint(glm::vec2 local) const;
    glm::vec2 InverseTransformPoint(glm::vec2 world) const;
    // A direction turned (not scaled) from local into world space.
    glm::vec2 TransformDirection(glm::vec2 local) const;

private:
    GameObject* owner;
};

}  // namespace engine
