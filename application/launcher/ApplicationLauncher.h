#pragma once

#include "application/launcher/ApplicationInstaller.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

#include <functional>
#include <memory>

namespace Tessary::Application {

// The start-up scene's entry: on every load it prepares the process, creates the holder of the
// process-wide screens on the first load only, and runs a new ApplicationInstaller; when the
// installer completes it loads the main menu. Lives on the start-up scene; main thread only.
class ApplicationLauncher : public engine::Component {
public:
    // The template of the holder of the three process-wide screens.
    engine::Prefab sceneLoadingHolder;

    // Whether the holder still has to be created (true when the process starts).
    static bool& firstLaunch();

    // How each run's installer gets its states and its sign-in step (the real start-up sequence
    // unless a test sets others).
    static ApplicationInstaller::StatesFactory& StatesFactory();
    static ApplicationInstaller::SignInStep& SignInStep();
    // What preparing the process means on this platform (keep running in the background, keep
    // the screen awake); the application sets it.
    static std::function<void()>& PrepareProcess();
    // Puts what is on screen in front of the player at once (the program draws a frame in its
    // window); called once the overlay shows and before the installer runs, whose first states
    // block until the sign-in returns. The application sets it; nothing by default.
    static std::function<void()>& ShowFrameNow();

    // Starts a new installer run.
    void LaunchApplication();
    // The installer of the current run (null before the first).
    ApplicationInstaller* Installer() const { return applicationInstaller.get(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnInstallComplete();
    void CreateSceneLoadingHolder();

    std::shared_ptr<ApplicationInstaller> applicationInstaller;
};

}  // namespace Tessary::Application
