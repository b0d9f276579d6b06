#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Scenes registered by name with a builder; one active scene at a time plus the persistent
// scene of objects kept across loads. A synchronous load is applied when the outermost callback
// returns (at once outside every callback); an asynchronous load completes on a later frame.
// SceneLoaded is raised after the new scene's objects were created. Owned by the Engine; main
// thread only.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    // Registers (or replaces) the builder of the scene `name`.
    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const;

    // Replaces the active scene at the end of the current callback.
    void LoadScene(const std::string& name);
    // Replaces the active scene on the next frame.
    void LoadSceneAsync(const std::string& name);

    // The active scene's name, empty before the first load.
    const std::string& ActiveSceneName() const;
    Scene* ActiveScene() const { return active.get(); }
    // The scene of the objects kept across loads.
    Scene& PersistentScene() { return *persistent; }
    // The scene that new root objects go to: the one being built, else the active one.
    Scene* TargetScene();
    // The active and the persistent scene.
    std::vector<Scene*> LoadedScenes() const;
    bool LoadPending() const { return pendingSync.has_value() || !pendingAsync.empty(); }

    // Raised with the scene's name each time a scene has been loaded.
    Signal<const std::string&> SceneLoaded;

    // Engine internals.
    void ApplySyncLoad();
    void ApplyAsyncLoads(long long frame);
    void DestroyAll();

private:
    void Load(const std::string& name);

    std::map<std::string, Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    Scene* building = nullptr;
    std::optional<std::string> pendingSync;
    std::vector<std::pair<std::string, long long>> pendingAsync;
    bool loading = false;
    std::string emptyName;
};

}  // namespace engine
