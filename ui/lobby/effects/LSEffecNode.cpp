#include "ui/lobby/effects/LSEffecNode.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr glm::vec3 SCREEN_AXIS{0.0f, 0.0f, 1.0f};
// |dot| above this: no angle is left between two rotations.
constexpr float SAME_ROTATION_DOT = 0.999999f;
// The turn back to the first rotation is half as fast as the turn away from it.
constexpr float TO_FIRST_FACTOR = 0.005f;
constexpr float TO_SECOND_FACTOR = 0.01f;

glm::quat AboutScreenAxis(float degrees) { return glm::angleAxis(glm::radians(degrees), SCREEN_AXIS); }

// Linear interpolation of quaternions along the shorter way, normalized.
glm::quat NormalizedLerp(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

float LSEffecNode::ZDegrees(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.z, q.w)); }

void LSEffecNode::OnCreated() {
    float z = Transform().localRotation;
    FirstRotation = AboutScreenAxis(z);
    SecondRotation = AboutScreenAxis(z + 180.0f);
    rotation = FirstRotation;
}

void LSEffecNode::SetRotation(const glm::quat& value) {
    rotation = value;
    Transform().localRotation = ZDegrees(value);
}

void LSEffecNode::TurnTowards(const glm::quat& target, float factor, bool arrivedTurnsToFirst) {
    if (std::abs(glm::dot(rotation, target)) > SAME_ROTATION_DOT) {
        RotToFirstRotation = arrivedTurnsToFirst;
        isEnabled = false;
        return;
    }
    float t = std::clamp(RotationSpeed * static_cast<float>(engine::Time::DeltaTime()) * factor, 0.0f, 1.0f);
    SetRotation(NormalizedLerp(rotation, target, t));
}

void LSEffecNode::UpdateRotating() {
    if (!isEnabled) return;
    if (RotToFirstRotation)
        TurnTowards(FirstRotation, TO_FIRST_FACTOR, false);
    else
        TurnTowards(SecondRotation, TO_SECOND_FACTOR, true);
}

void LSEffecNode::ReSetParams(float speed, float delay, bool firstRotation) {
    RotationSpeed = speed;
    SetRotation(firstRotation ? FirstRotation : SecondRotation);
    RotToFirstRotation = !firstRotation;
    isEnabled = false;
    callDelay = delay;
}

void LSEffecNode::Flow() {
    isEnabled = true;
    StartRoutine(PassOn());
}

void LSEffecNode::NeigbourRecieve(LSEffecNode* caller) {
    Caller = engine::Ptr<LSEffecNode>(caller);
    StartRoutine(PassOn());
}

engine::Routine LSEffecNode::PassOn() {
    co_await engine::WaitForSeconds(callDelay);
    // A copy: a neighbour's call may not change this list, but the scene may.
    auto neighbours = Neighbours;
    for (const auto& neighbour : neighbours)
        if (LSEffecNode* next = neighbour.Get(); next && next != Caller.Get()) next->NeigbourRecieve(this);
    isEnabled = true;
}
