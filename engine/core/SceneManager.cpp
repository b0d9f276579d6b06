#include "engine/core/SceneManager.h"

#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

SceneManager::SceneManager() : persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() { DestroyAll(); }

void SceneManager::Register(const std::string& name, Builder builder) { builders[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) const { return builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    pendingSync = name;
    if (DispatchDepth() == 0 && !loading) ApplySyncLoad();
}

void SceneManager::LoadSceneAsync(const std::string& name) { pendingAsync.emplace_back(name, Time::FrameCount()); }

const std::string& SceneManager::ActiveSceneName() const { return active ? active->Name() : emptyName; }

Scene* SceneManager::TargetScene() {
    if (building) return building;
    if (!active) {
        active = std::make_unique<Scene>("");
        GameObject::HierarchyChanged();
    }
    return active.get();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    if (active) out.push_back(active.get());
    out.push_back(persistent.get());
    return out;
}

void SceneManager::ApplySyncLoad() {
    while (pendingSync && !loading) {
        std::string name = *pendingSync;
        pendingSync.reset();
        Load(name);
    }
}

void SceneManager::ApplyAsyncLoads(long long frame) {
    if (loading) return;
    std::vector<std::pair<std::string, long long>> ready, waiting;
    for (auto& request : pendingAsync) (request.second < frame ? ready : waiting).push_back(request);
    pendingAsync = std::move(waiting);
    for (auto& request : ready) Load(request.first);
}

void SceneManager::Load(const std::string& name) {
    auto builder = builders.find(name);
    if (builder == builders.end()) {
        Log::Error(Format("Scene '{0}' couldn't be loaded because it is not registered", name));
        return;
    }
    loading = true;
    if (active) {
        auto old = std::move(active);
        old->DestroyAll();
    }
    auto scene = std::make_unique<Scene>(name);
    building = scene.get();
    {
        // Components are created only once the whole scene is built, so they may refer to each other.
        LifecycleBuildScope scope;
        Dispatch("scene builder " + name, [&] { builder->second(*scene); });
    }
    building = nullptr;
    active = std::move(scene);
    GameObject::HierarchyChanged();
    for (GameObject* root : active->Roots()) root->RefreshLifecycle();
    // The builder may have put objects in the persistent scene (kept ones, children of kept ones);
    // what was already live there is left as it is.
    for (GameObject* root : persistent->Roots()) root->RefreshLifecycle();
    loading = false;
    Log::Info(Format("Scene loaded: {0}", name));
    Dispatch("scene loaded", [&] { SceneLoaded.Raise(name); });
}

void SceneManager::DestroyAll() {
    // Everything is going: a load that a destroy callback asks for is dropped, not built.
    loading = true;
    if (active) {
        auto old = std::move(active);
        old->DestroyAll();
    }
    if (persistent) persistent->DestroyAll();
    pendingSync.reset();
    pendingAsync.clear();
    loading = false;
}

}  // namespace engine
