#pragma once

#include "application/scenes/ApplicationScenes.h"
#include "application/scenes/LoadingType.h"

#include <string>

namespace Tessary::Application {

// Loads scenes by name and lets one asynchronous load run at a time; an asynchronous load shows
// the registered loading overlay once it has started (the scene itself arrives on a later frame,
// and each screen hides the overlay when it is ready). Static; main thread only.
class ScenesLoader {
public:
    // Loads the scene named like the value.
    static void LoadScene(ApplicationScenes sceneName, LoadingType loadingType, bool loadAscyc);
    // Synchronous: replaces the current scene at once (the overlay and the guard untouched).
    // Asynchronous: ignored while another asynchronous load runs; otherwise starts the load and
    // shows the overlay in `loadingType` when one is registered.
    static void LoadScene(const std::string& sceneName, LoadingType loadingType, bool loadAscyc);
    // Loads the scene with that build index (the ApplicationScenes value); asynchronous loads
    // skip the guard and show the Default overlay.
    static void LoadScene(int sceneIndex, bool loadAscyc);
    // The active scene's name.
    static std::string CurrentSceneName();

    // Whether an asynchronous load is running (cleared by the next scene-loaded report).
    static bool& isLoading();

private:
    static void OnLevelFinishedLoading(const std::string& scene);
    static void ShowOverlay(LoadingType loadingType);
};

}  // namespace Tessary::Application
