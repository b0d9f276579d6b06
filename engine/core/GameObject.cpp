/*
 * Builds and edits the tree of scene objects and keeps component callbacks in step with it. One
 * unique_ptr owns an object, held by its parent or its scene, and a move passes that pointer from
 * DetachFromParent to AdoptChild or AddRoot. Activating or reparenting runs RefreshLifecycle over
 * the subtree, unless a build scope is open; then the callbacks wait for the outermost build to
 * finish. Destroy only queues work on the engine, while DestroyImmediate runs the callbacks and
 * frees at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine {
namespace {

int buildDepth = 0;
std::uint64_t hierarchyVersion = 0;

SceneManager* Scenes() {
    auto* engine = Engine::Current();
    return engine ? &engine->Scenes() : nullptr;
}

// Goes through the roots scene by scene; the visitor returns false once `found` is set, which ends
// the walk at every level.
template <typename F>
GameObject* FindFirst(F&& match) {
    auto* scenes = Scenes();
    if (!scenes) return nullptr;
    GameObject* found = nullptr;
    for (Scene* scene : scenes->LoadedScenes()) {
        for (GameObject* root : scene->Roots()) {
            root->Walk(false, [&](const GameObject& o) {
                if (!found && match(o)) found = const_cast<GameObject*>(&o);
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

// Runs the lifecycle callbacks of `object` and below as one callback: a scene load that one of
// them asks for is applied once the pass is over, not while the pass still walks what it frees.
void RefreshAsOnePass(GameObject& object) {
    Dispatch("lifecycle", [&] { object.RefreshLifecycle(); });
}

}  // namespace

LifecycleBuildScope::LifecycleBuildScope() { ++buildDepth; }
LifecycleBuildScope::~LifecycleBuildScope() { --buildDepth; }
bool LifecycleBuildScope::Active() { return buildDepth > 0; }

std::uint64_t GameObject::HierarchyVersion() { return hierarchyVersion; }
void GameObject::HierarchyChanged() { ++hierarchyVersion; }

GameObject::GameObject(Key, std::string name) : name(std::move(name)), transform(*this) {}

GameObject::~GameObject() {
    HierarchyChanged();
    // Children first, then components, so nothing outlives what it belongs to.
    children.clear();
    components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(Key{}, std::move(name));
    GameObject* raw = object.get();
    if (parent) {
        parent->AdoptChild(std::move(object));
    } else if (auto* scenes = Scenes()) {
        scenes->TargetScene()->AddRoot(std::move(object));
    } else {
        Log::Error("GameObject::Create needs a running engine");
        return nullptr;
    }
    return raw;
}

// The scope lets `build` add children and components before lifecycle callbacks see a half-made
// tree. It has to close before the check below; inside another build Active is still true then,
// and the callbacks are left to the outer one.
GameObject* GameObject::Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject* root = nullptr;
    {
        LifecycleBuildScope scope;
        root = Create(prefab.name, parent);
        if (root && prefab.build) prefab.build(*root);
    }
    if (root && !LifecycleBuildScope::Active()) RefreshAsOnePass(*root);
    return root;
}

void GameObject::Destroy(GameObject* object, double delaySeconds) {
    if (!object || !object->IsAlive()) return;
    if (auto* engine = Engine::Current()) engine->QueueDestroy(object, delaySeconds);
}

void GameObject::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    if (auto* engine = Engine::Current()) engine->QueueDestroy(component);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    // One callback, so that a scene load asked for in OnDestroyed waits until the object is freed.
    Dispatch("DestroyImmediate", [&] {
        // Callbacks run while the subtree is still attached, so they can reach parents and
        // siblings. `owned` then takes over the object, and resetting it frees the object inside
        // the dispatch.
        object->RunDestroyCallbacks();
        auto owned = object->DetachFromParent();
        owned.reset();
    });
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // A scene holds roots only, so the whole tree around the object moves, not just the object.
    GameObject* root = object;
    while (root->parent) root = root->parent;
    auto* scenes = Scenes();
    if (!scenes || root->scene == &scenes->PersistentScene()) return;
    auto owned = root->DetachFromParent();
    if (owned) scenes->PersistentScene().AddRoot(std::move(owned));
}

GameObject* GameObject::Find(std::string_view name) {
    return FindFirst([&](const GameObject& o) { return o.name == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([&](const GameObject& o) { return o.tag == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    auto* scenes = Scenes();
    if (!scenes) return out;
    for (Scene* scene : scenes->LoadedScenes())
        for (GameObject* root : scene->Roots())
            root->Walk(false, [&](const GameObject& o) {
                if (o.tag == tag) out.push_back(const_cast<GameObject*>(&o));
                return true;
            });
    return out;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    HierarchyChanged();
    if (!LifecycleBuildScope::Active()) RefreshAsOnePass(*this);
}

Scene* GameObject::GetScene() const {
    const GameObject* root = this;
    while (root->parent) root = root->parent;
    return root->scene;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent) return;
    // IsChildOf counts the object itself, so this also refuses making an object its own parent;
    // either case would close a loop of owners cut off from the scene.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Warning(Format("Cannot make '{0}' a child of its own descendant '{1}'", name, newParent->name));
        return;
    }
    // Read before detaching: a child has no scene of its own and finds it through its parents, a
    // link DetachFromParent clears.
    Scene* ownScene = GetScene();
    auto owned = DetachFromParent();
    if (!owned) return;
    if (newParent) {
        newParent->AdoptChild(std::move(owned));
    } else if (ownScene) {
        ownScene->AddRoot(std::move(owned));
    } else if (auto* scenes = Scenes()) {
        scenes->TargetScene()->AddRoot(std::move(owned));
    }
    if (!LifecycleBuildScope::Active()) RefreshAsOnePass(*this);
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children.size());
    for (const auto& c : children) out.push_back(c.get());
    return out;
}

// Takes one name at a time: "a/b" finds a child named a, then b under it. Among children of the
// same name the first wins without backtracking, so a b that sits only under a second a is not
// found. An empty path gives the object itself.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : current->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

int GameObject::SiblingIndex() const {
    if (parent) {
        for (std::size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    return scene ? scene->RootIndex(this) : -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (parent) {
        GameObject* p = parent;
        auto owned = DetachFromParent();
        // The index counts places after the object has been taken out: in A, B, C, moving A to 1
        // gives B, A, C.
        p->AdoptChild(std::move(owned), index);
    } else if (scene) {
        Scene* s = scene;
        auto owned = s->TakeRoot(this);
        s->AddRoot(std::move(owned), index);
    }
}

void GameObject::SetAsLastSibling() {
    // The count still includes this object, so it lies past the end once the object is detached,
    // and AdoptChild appends.
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()));
    else if (scene) SetSiblingIndex(static_cast<int>(scene->RootCount()));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent)
        if (o == ancestor) return true;
    return false;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject = this;
    Component* raw = component.get();
    components.push_back(std::move(component));
    HierarchyChanged();
    if (LifecycleBuildScope::Active() || !ActiveInHierarchy()) return;
    // One callback: a scene load asked for in OnCreated waits until the component is enabled too.
    Dispatch("AddComponent", [&] {
        raw->RunCreated();
        // OnCreated may have disabled or destroyed the component or deactivated the object, so all
        // three are checked before enabling.
        if (raw->enabled && raw->IsAlive() && ActiveInHierarchy()) raw->RunEnabled();
    });
}

void GameObject::RefreshLifecycle() {
    if (!IsAlive()) return;
    bool active = ActiveInHierarchy();
    // Index loops: callbacks may add components or children while we walk.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyedCalled) continue;
        // Activity is asked again for each component, as an earlier callback may have switched the
        // object off; the remaining ones then go to RunDisabled.
        if (active && ActiveInHierarchy()) {
            c->RunCreated();
            if (c->enabled && ActiveInHierarchy()) c->RunEnabled();
            else c->RunDisabled();
        } else {
            c->RunDisabled();
        }
    }
    // A callback on one child may destroy or move a later one in this copied list, so a child
    // marked destroyed or now under another parent is skipped.
    for (GameObject* child : Children())
        if (child->IsAlive() && child->parent == this) child->RefreshLifecycle();
}

// Works bottom up, so components below hear first, while the objects above them are still intact.
// The object is marked only after its own components, and the alive check makes a later call
// return at once.
void GameObject::RunDestroyCallbacks() {
    if (!IsAlive()) return;
    for (GameObject* child : Children()) child->RunDestroyCallbacks();
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->RunDestroyed();
    MarkDestroyed();
}

// Gives the caller sole ownership: dropping the result frees the object and its subtree. An object
// with neither parent nor scene yields null.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    HierarchyChanged();
    if (parent) {
        auto& siblings = parent->children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        if (it == siblings.end()) return nullptr;
        auto owned = std::move(*it);
        siblings.erase(it);
        parent = nullptr;
        return owned;
    }
    if (scene) return scene->TakeRoot(this);
    return nullptr;
}

// The scene is cleared because only a root carries one. With three children, index 1 inserts
// before the second, while -1 or 3 appends.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    HierarchyChanged();
    child->parent = this;
    child->scene = nullptr;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        children.push_back(std::move(child));
    } else {
        children.insert(children.begin() + index, std::move(child));
    }
}

void GameObject::RemoveComponentNow(Component* component) {
    component->RunDestroyed();
    HierarchyChanged();
    // Looked up only after RunDestroyed, as its callbacks may add components and so invalidate an
    // earlier iterator.
    auto it = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == component; });
    if (it != components.end()) components.erase(it);
}

}  // namespace engine
