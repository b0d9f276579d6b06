#pragma once

#include "engine/core/RectTransform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace Common::Extensions {

enum class Space { World, Self };

// Geometry helpers on transforms. Positions are world positions (canvas units, with the depth as
// z) unless the name says local; Euler angles are degrees, and only the turn about z applies to
// the flat canvas. Main thread only.
class TransformExtensions {
public:
    static glm::vec3 WorldPosition(const engine::RectTransform& transform);
    static glm::vec3 LocalPosition(const engine::RectTransform& transform);

    static float GetDistanceTo(const engine::RectTransform& transform, const engine::RectTransform& target);
    static float GetDistanceTo(const engine::RectTransform& transform, glm::vec3 target);
    // The unit vector towards the target; coincident points give non-finite components.
    static glm::vec3 GetDirectionTo(const engine::RectTransform& transform, const engine::RectTransform& target);
    static glm::vec3 GetDirectionTo(const engine::RectTransform& transform, glm::vec3 target);
    // Whether the target lies on the side `side` (a local direction) points to, or on its edge.
    static bool CheckSideTo(const engine::RectTransform& transform, glm::vec3 side, glm::vec3 target);

    static void SetGlobal(engine::RectTransform& transform, glm::vec3 position, glm::quat rotation, glm::vec3 scale);
    static void SetGlobal(engine::RectTransform& transform, glm::vec3 position, glm::vec3 eulerAngles, glm::vec3 scale);
    static void SetLocal(engine::RectTransform& transform, glm::vec3 position, glm::quat rotation, glm::vec3 scale);
    static void SetLocal(engine::RectTransform& transform, glm::vec3 position, glm::vec3 eulerAngles, glm::vec3 scale);
    // Local position zero, no rotation, unit scale.
    static void ResetLocal(engine::RectTransform& transform);
    // World position zero, no world rotation, unit local scale.
    static void ResetGlobal(engine::RectTransform& transform);
    // Replaces one component of the local (Self) or world position.
    static void SetPosition_X(engine::RectTransform& transform, float x, Space space = Space::World);
    static void SetPosition_Y(engine::RectTransform& transform, float y, Space space = Space::World);
    static void SetPosition_Z(engine::RectTransform& transform, float z, Space space = Space::World);

    // Every descendant, breadth first (children in index order, then theirs); not the parent.
    static std::vector<engine::RectTransform*> AllChilrensRecursive(const engine::RectTransform& parent);
    // Depth first: each child in index order, itself when named `name`, else the first match in
    // its subtree; null when nothing matches.
    static engine::RectTransform* FindChildRecursive(const engine::RectTransform& parent, std::string_view name);
    // Turns the transform about z so that its up axis points at `worldPosition`.
    static void LookAt2D(engine::RectTransform& transform, glm::vec3 worldPosition);

private:
    static void SetPositionComponent(engine::RectTransform& transform, int axis, float value, Space space);
    static float ZAngle(glm::quat rotation);
    static float WorldZ(const engine::RectTransform& transform);
};

}  // namespace Common::Extensions
