#pragma once

#include "engine/core/GameObject.h"

#include <vector>

namespace Common::Extensions {

// Component searches on scene objects by any type the components implement (interfaces too).
// Main thread only.
class NodeExtensions {
public:
    // The first component of the object that is a T, or null.
    template <typename T>
    static T* GetGenericComponent(const engine::GameObject& object) {
        return object.GetComponent<T>();
    }
    // The first T on the object or its active descendants, or null.
    template <typename T>
    static T* GetGenericComponentInChildren(const engine::GameObject& object) {
        return object.GetComponentInChildren<T>(false);
    }
    // The first T on the object or its ancestors, or null.
    template <typename T>
    static T* GetGenericComponentInParent(const engine::GameObject& object) {
        return object.GetComponentInParent<T>();
    }
    // Every T on the object and its descendants active at the moment of the call, in hierarchy
    // order.
    template <typename T>
    static std::vector<T*> GetGenericComponentsInChildren(const engine::GameObject& object) {
        return object.GetComponentsInChildren<T>(false);
    }
};

}  // namespace Common::Extensions
