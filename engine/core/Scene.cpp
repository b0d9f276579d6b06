/*
 * Owns the root objects of a scene and passes that ownership in through AddRoot and out through
 * TakeRoot. Both keep the root's scene pointer in step with the list and report the hierarchy
 * change.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& r : roots) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root, int index) {
    GameObject::HierarchyChanged();
    root->SetSceneOfRoot(this);
    // A negative index or one past the end appends.
    if (index < 0 || index >= static_cast<int>(roots.size())) {
        roots.push_back(std::move(root));
    } else {
        roots.insert(roots.begin() + index, std::move(root));
    }
}

std::unique_ptr<GameObject> Scene::TakeRoot(const GameObject* root) {
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == root; });
    if (it == roots.end()) return nullptr;
    GameObject::HierarchyChanged();
    // Moved out before the erase, which would otherwise free the object.
    auto out = std::move(*it);
    roots.erase(it);
    out->SetSceneOfRoot(nullptr);
    return out;
}

int Scene::RootIndex(const GameObject* root) const {
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == root) return static_cast<int>(i);
    return -1;
}

void Scene::DestroyAll() {
    GameObject::HierarchyChanged();
    // Loops over a copy, so a callback that adds a root does not invalidate the iteration.
    for (GameObject* root : Roots()) root->RunDestroyCallbacks();
    // Objects freed after every callback ran, so a callback may still look at its neighbours.
    auto old = std::move(roots);
    // Emptied before the objects are freed, so their destructors find no roots here.
    roots.clear();
    old.clear();
}

}  // namespace engine
