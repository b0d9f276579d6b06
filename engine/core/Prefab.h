#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// A template of scene objects: a name and a builder that fills a new root object with its
// components and children. GameObject::Instantiate makes a copy; the copy's components are
// created only after the whole copy is built, so they may refer to each other.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
