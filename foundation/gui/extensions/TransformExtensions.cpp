/*
 * Reads and writes the position, turn and scale of canvas transforms, treating the flat x and y
 * plus a separate depth z as one 3D point. World depth is summed along the parents on demand, and
 * the distance, direction, side and look-at code all work on the point WorldPosition builds from
 * it. The quaternion setters reduce the rotation to its z angle and pass on to the Euler
 * overloads, where a world depth goes through SetPositionComponent. Two further methods walk the
 * object tree, one by a queue and one by recursion. No state is kept between calls.
 */
#include "foundation/gui/extensions/TransformExtensions.h"

#include "engine/core/GameObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <deque>

namespace Common::Extensions {

// Adds localZ of the object and of each ancestor, with no regard to their scale or rotation: 2
// under a parent at 3 under a root at 0 gives 5.
float TransformExtensions::WorldZ(const engine::RectTransform& transform) {
    float z = 0.0f;
    for (const engine::GameObject* o = &transform.GetGameObject(); o; o = o->Parent()) z += o->Transform().localZ;
    return z;
}

glm::vec3 TransformExtensions::WorldPosition(const engine::RectTransform& transform) {
    return {transform.Position(), WorldZ(transform)};
}

glm::vec3 TransformExtensions::LocalPosition(const engine::RectTransform& transform) {
    return {transform.LocalPosition(), transform.localZ};
}

float TransformExtensions::GetDistanceTo(const engine::RectTransform& transform, const engine::RectTransform& target) {
    return GetDistanceTo(transform, WorldPosition(target));
}

float TransformExtensions::GetDistanceTo(const engine::RectTransform& transform, glm::vec3 target) {
    return glm::length(target - WorldPosition(transform));
}

glm::vec3 TransformExtensions::GetDirectionTo(const engine::RectTransform& transform, const engine::RectTransform& target) {
    return GetDirectionTo(transform, WorldPosition(target));
}

glm::vec3 TransformExtensions::GetDirectionTo(const engine::RectTransform& transform, glm::vec3 target) {
    glm::vec3 delta = target - WorldPosition(transform);
    return delta / glm::length(delta);
}

// Only x and y of the side turn with the transform; its z is taken as it is. The sign of the dot
// product decides, so neither vector needs unit length, and a target at the transform's own
// position gives 0 and counts as on the side.
bool TransformExtensions::CheckSideTo(const engine::RectTransform& transform, glm::vec3 side, glm::vec3 target) {
    glm::vec2 turned = transform.TransformDirection({side.x, side.y});
    glm::vec3 worldSide{turned, side.z};
    return glm::dot(worldSide, target - WorldPosition(transform)) >= 0.0f;
}

// glm returns Euler angles in radians, while the setters take degrees. The turns about x and y are
// dropped here.
float TransformExtensions::ZAngle(glm::quat rotation) { return glm::degrees(glm::eulerAngles(rotation).z); }

void TransformExtensions::SetGlobal(engine::RectTransform& transform, glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    SetGlobal(transform, position, glm::vec3(0.0f, 0.0f, ZAngle(rotation)), scale);
}

// Position and rotation are world values, but the scale goes into localScale as given, with no
// correction for the parents.
void TransformExtensions::SetGlobal(engine::RectTransform& transform, glm::vec3 position, glm::vec3 eulerAngles, glm::vec3 scale) {
    transform.SetPosition({position.x, position.y});
    SetPosition_Z(transform, position.z, Space::World);
    transform.SetWorldRotation(eulerAngles.z);
    transform.localScale = scale;
}

void TransformExtensions::SetLocal(engine::RectTransform& transform, glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    SetLocal(transform, position, glm::vec3(0.0f, 0.0f, ZAngle(rotation)), scale);
}

void TransformExtensions::SetLocal(engine::RectTransform& transform, glm::vec3 position, glm::vec3 eulerAngles, glm::vec3 scale) {
    transform.SetLocalPosition({position.x, position.y});
    transform.localZ = position.z;
    transform.localRotation = eulerAngles.z;
    transform.localScale = scale;
}

void TransformExtensions::ResetLocal(engine::RectTransform& transform) {
    SetLocal(transform, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
}

void TransformExtensions::ResetGlobal(engine::RectTransform& transform) {
    SetGlobal(transform, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
}

void TransformExtensions::SetPositionComponent(engine::RectTransform& transform, int axis, float value, Space space) {
    // Depth comes first because a glm::vec2 has no component 2. A world depth is reached by
    // shifting localZ by the missing amount: localZ 2 under ancestors adding 3 makes 5, so asking
    // for 10 adds 5, and 7 + 3 is 10.
    if (axis == 2) {
        if (space == Space::Self) transform.localZ = value;
        else transform.localZ += value - WorldZ(transform);
        return;
    }
    if (space == Space::Self) {
        glm::vec2 local = transform.LocalPosition();
        local[axis] = value;
        transform.SetLocalPosition(local);
    } else {
        // The whole world point is read and written back, so the other world axis keeps its value
        // even under a turned parent, where one world axis mixes both local ones.
        glm::vec2 world = transform.Position();
        world[axis] = value;
        transform.SetPosition(world);
    }
}

void TransformExtensions::SetPosition_X(engine::RectTransform& t, float x, Space space) { SetPositionComponent(t, 0, x, space); }
void TransformExtensions::SetPosition_Y(engine::RectTransform& t, float y, Space space) { SetPositionComponent(t, 1, y, space); }
void TransformExtensions::SetPosition_Z(engine::RectTransform& t, float z, Space space) { SetPositionComponent(t, 2, z, space); }

std::vector<engine::RectTransform*> TransformExtensions::AllChilrensRecursive(const engine::RectTransform& parent) {
    std::vector<engine::RectTransform*> out;
    // The queue holds objects whose children are not listed yet. Children are listed when their
    // parent is taken off the front, which gives the level by level order.
    std::deque<const engine::GameObject*> queue{&parent.GetGameObject()};
    while (!queue.empty()) {
        const engine::GameObject* o = queue.front();
        queue.pop_front();
        for (std::size_t i = 0; i < o->ChildCount(); ++i) {
            engine::GameObject* child = o->Child(i);
            out.push_back(&child->Transform());
            queue.push_back(child);
        }
    }
    return out;
}

engine::RectTransform* TransformExtensions::FindChildRecursive(const engine::RectTransform& parent, std::string_view name) {
    const engine::GameObject& o = parent.GetGameObject();
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        engine::GameObject* child = o.Child(i);
        if (child->Name() == name) return &child->Transform();
        // The subtree is searched before the next sibling, so a deep match under child 0 wins over
        // child 1 itself. The name of the starting object is not tested.
        if (auto* found = FindChildRecursive(child->Transform(), name)) return found;
    }
    return nullptr;
}

void TransformExtensions::LookAt2D(engine::RectTransform& transform, glm::vec3 worldPosition) {
    glm::vec3 delta = worldPosition - WorldPosition(transform);
    float length = glm::length(delta);
    // A vector of almost no length becomes zero instead of being divided; atan2(0, 0) is 0, so the
    // transform then gets -90 degrees.
    glm::vec3 unit = length < 0.00001f ? glm::vec3(0.0f) : delta / length;
    // atan2 measures from the x axis, while the up axis lies at 90 degrees, hence the subtraction:
    // a target straight to the right gives 0 - 90 = -90, one straight up gives 90 - 90 = 0.
    float angle = glm::degrees(std::atan2(unit.y, unit.x)) - 90.0f;
    transform.SetWorldRotation(angle);
}

}  // namespace Common::Extensions
