/*
 * Advances a spin angle by frame time and draws it as horizontal scale.
 */
#include "ui/lobby/widgets/Rotate.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"

#include <glm/trigonometric.hpp>

#include <cmath>

void Rotate::OnStart() {
    engine::RectTransform& transform = Transform();
    baseScaleX = transform.localScale.x;
    angle = {0.0f, 0.0f, transform.localRotation};
}

void Rotate::OnUpdate() {
    // Wrapped, so that a long run keeps its precision.
    angle.y = std::fmod(angle.y + DEGREES_PER_SECOND * static_cast<float>(engine::Time::DeltaTime()), 360.0f);
    // fmod keeps the sign, so -10 becomes 350.
    if (angle.y < 0.0f) angle.y += 360.0f;
    engine::RectTransform& transform = Transform();
    transform.localRotation = angle.z;
    // Past 90 degrees the cosine is negative, which mirrors the object: its far side.
    transform.localScale.x = baseScaleX * std::cos(glm::radians(angle.y));
}
