#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

// Spins its object about the vertical axis at 100 degrees a second of game time. The screen
// turns things only about its own axis, so the spin is drawn as the object's width shrinking and
// growing with the cosine of the angle (a coin seen edge-on at 90 degrees). Main thread only.
class Rotate : public engine::Component {
public:
    static constexpr float DEGREES_PER_SECOND = 100.0f;

    // The Euler angles in degrees; y is the spin, kept in [0, 360).
    glm::vec3 angle{0.0f, 0.0f, 0.0f};

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // The object's own horizontal scale, which the spin's cosine multiplies.
    float baseScaleX = 1.0f;
};
