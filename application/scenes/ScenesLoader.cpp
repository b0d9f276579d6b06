/*
 * Starts scene loads through the engine's scene manager and keeps one shared flag and one shared
 * connection for the guarded asynchronous path. The named overload sets the flag, subscribes to
 * the scene-loaded signal, starts the load and then shows the overlay; the signal's handler clears
 * both again. With no current engine a load does nothing and the current scene name is empty.
 */
#include "application/scenes/ScenesLoader.h"

#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Signal.h"
#include "foundation/container/ContainerManager.h"

namespace Tessary::Application {
namespace {

engine::Connection& LoadedConnection() {
    static engine::Connection connection;
    return connection;
}

engine::SceneManager* Scenes() {
    auto* engine = engine::Engine::Current();
    return engine ? &engine->Scenes() : nullptr;
}

}  // namespace

bool& ScenesLoader::isLoading() {
    static bool value = [] {
        // Registered once, together with the flag's first use, so that a process reset leaves
        // neither a stale guard nor a live subscription behind.
        engine::ProcessState::AddResetHook("ScenesLoader.isLoading", [] {
            isLoading() = false;
            LoadedConnection().Disconnect();
        });
        return false;
    }();
    return value;
}

void ScenesLoader::LoadScene(ApplicationScenes sceneName, LoadingType loadingType, bool loadAscyc) {
    LoadScene(Common::Serialization::EnumToString(sceneName), loadingType, loadAscyc);
}

void ScenesLoader::LoadScene(const std::string& sceneName, LoadingType loadingType, bool loadAscyc) {
    auto* scenes = Scenes();
    if (!scenes) return;
    if (!loadAscyc) {
        scenes->LoadScene(sceneName);
        return;
    }
    // Only the asynchronous path reaches the guard. The flag is set before the load starts, so a
    // second request made in the meantime is dropped, not queued.
    if (isLoading()) return;
    isLoading() = true;
    LoadedConnection().Disconnect();
    // Subscribed before LoadSceneAsync so that the report that clears the flag can't be missed.
    LoadedConnection() = scenes->SceneLoaded.Add([](const std::string& scene) { OnLevelFinishedLoading(scene); });
    scenes->LoadSceneAsync(sceneName);
    ShowOverlay(loadingType);
}

void ScenesLoader::LoadScene(int sceneIndex, bool loadAscyc) {
    auto* scenes = Scenes();
    if (!scenes) return;
    // The index is taken as an ApplicationScenes value and turned into its name, so the enum's
    // values decide which scene loads.
    std::string name = Common::Serialization::EnumToString(static_cast<ApplicationScenes>(sceneIndex));
    if (!loadAscyc) {
        scenes->LoadScene(name);
        return;
    }
    scenes->LoadSceneAsync(name);
    ShowOverlay(LoadingType::Default);
}

std::string ScenesLoader::CurrentSceneName() {
    auto* scenes = Scenes();
    return scenes ? scenes->ActiveSceneName() : std::string();
}

void ScenesLoader::OnLevelFinishedLoading(const std::string&) {
    isLoading() = false;
    // One report ends the subscription, so later synchronous loads don't reach this handler.
    LoadedConnection().Disconnect();
}

void ScenesLoader::ShowOverlay(LoadingType loadingType) {
    if (!Container::ContainerManager::Contains<SceneLoadingView>()) return;
    if (auto overlay = Container::ContainerManager::Get<SceneLoadingView>()) overlay->Show(loadingType);
}

}  // namespace Tessary::Application
