#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its name and its root objects, which it owns. Destroying the scene destroys
// every object in it at once. Owned by the SceneManager; main thread only.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    // The roots in order (a copy: safe to iterate while the hierarchy changes).
    std::vector<GameObject*> Roots() const;
    std::size_t RootCount() const { return roots.size(); }
    // The root at `index` (null past the end); for per-frame passes that must not allocate.
    GameObject* RootAt(std::size_t index) const { return index < roots.size() ? roots[index].get() : nullptr; }

    // Takes ownership of a root, at `index` (or last).
    void AddRoot(std::unique_ptr<GameObject> root, int index = -1);
    // Gives up ownership of a root; null when it is not one of this scene's roots.
    std::unique_ptr<GameObject> TakeRoot(const GameObject* root);
    int RootIndex(const GameObject* root) const;
    // Runs the destroy callbacks of every object, then frees them.
    void DestroyAll();

private:
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
