/*
 * Turns anchors, pivot, offsets, rotation and scale into rectangles and matrices. Sizes and
 * positions are worked out from the parent's rectangle, which is itself computed by walking up to
 * the root and its canvas. Nothing is cached, so a change to an ancestor shows in the next call,
 * and each query costs a walk up the hierarchy. The setters solve the same formulas backwards for
 * the stored fields.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>

namespace engine {

void RectTransform::Stretch() { SetAnchors({0, 0}, {1, 1}); }

// With both anchors at one point the parent's size adds nothing, so sizeDelta is the full size.
void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    anchorMin = min;
    anchorMax = max;
    // offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
    sizeDelta = offsetMax - offsetMin;
    // Insets of 10 on each side give offsets 10 and -10, so sizeDelta is -20 and, with pivot 0.5,
    // the position is 10 - 10 = 0.
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    // A parent 800 wide, anchors 0 and 1 and sizeDelta -20 give 780; pivot 0.5 then puts min.x at
    // -390.
    glm::vec2 size = parentRect.Size() * (anchorMax - anchorMin) + sizeDelta;
    glm::vec2 min = -pivot * size;
    return {min, min + size};
}

Rect RectTransform::GetRect() const { return RectIn(ParentRect()); }

Rect RectTransform::ParentRect() const {
    if (GameObject* parent = owner->Parent()) return parent->Transform().GetRect();
    return {{0.0f, 0.0f}, Screen::CanvasSize()};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parent = ParentRect();
    // RectIn's size formula solved for sizeDelta: for size 500 in a parent 800 wide with anchors
    // 0.25 and 0.75, it is 500 - 400 = 100.
    sizeDelta[axis] = size - parent.Size()[axis] * (anchorMax[axis] - anchorMin[axis]);
}

glm::vec2 RectTransform::LocalPosition() const {
    Rect parent = ParentRect();
    glm::vec2 anchorRef = parent.min + parent.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    return anchorRef + anchoredPosition;
}

// Moving by the difference leaves the anchors alone, since anchoredPosition is a plain addend of
// LocalPosition.
void RectTransform::SetLocalPosition(glm::vec2 position) { anchoredPosition += position - LocalPosition(); }

glm::mat3 RectTransform::LocalToParent(const Rect& parentRect) const {
    glm::vec2 anchorRef = parentRect.min + parentRect.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    // Applied right to left: scale, then rotate, both about the pivot at the origin, then move
    // into the parent.
    return Affine::Translate(anchorRef + anchoredPosition) * Affine::Rotate(localRotation) *
           Affine::Scale({localScale.x, localScale.y});
}

glm::mat3 RectTransform::LocalToWorld() const {
    glm::mat3 local = LocalToParent();
    if (GameObject* parent = owner->Parent()) return parent->Transform().LocalToWorld() * local;
    return local;
}

// Needs nonzero x and y scales here and in every ancestor, or the matrix has no inverse.
glm::mat3 RectTransform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec2 RectTransform::Position() const { return Affine::Point(LocalToWorld(), {0.0f, 0.0f}); }

void RectTransform::SetPosition(glm::vec2 world) {
    glm::vec2 local = world;
    if (GameObject* parent = owner->Parent()) local = parent->Transform().InverseTransformPoint(world);
    SetLocalPosition(local);
}

float RectTransform::WorldRotation() const {
    float total = 0.0f;
    for (const GameObject* o = owner; o; o = o->Parent()) total += o->Transform().localRotation;
    return total;
}

void RectTransform::SetWorldRotation(float degrees) {
    float parentRotation = owner->Parent() ? owner->Parent()->Transform().WorldRotation() : 0.0f;
    localRotation = degrees - parentRotation;
}

glm::vec2 RectTransform::LossyScale() const {
    glm::vec2 total{1.0f, 1.0f};
    // Multiplies per axis and ignores rotation between levels.
    for (const GameObject* o = owner; o; o = o->Parent())
        total *= glm::vec2(o->Transform().localScale.x, o->Transform().localScale.y);
    return total;
}

std::array<glm::vec2, 4> RectTransform::GetWorldCorners() const {
    glm::mat3 world = LocalToWorld();
    Rect r = GetRect();
    return {Affine::Point(world, r.min), Affine::Point(world, {r.min.x, r.max.y}), Affine::Point(world, r.max),
            Affine::Point(world, {r.max.x, r.min.y})};
}

Rect RectTransform::WorldBounds() const {
    auto corners = GetWorldCorners();
    // Starts from a corner, because a zero rectangle would stretch the box to the world origin.
    Rect bounds{corners[0], corners[0]};
    for (const auto& c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

glm::vec2 RectTransform::TransformPoint(glm::vec2 local) const { return Affine::Point(LocalToWorld(), local); }

glm::vec2 RectTransform::InverseTransformPoint(glm::vec2 world) const { return Affine::Point(WorldToLocal(), world); }

glm::vec2 RectTransform::TransformDirection(glm::vec2 local) const {
    glm::vec2 v = Affine::Vector(Affine::Rotate(WorldRotation()), local);
    return v;
}

}  // namespace engine
