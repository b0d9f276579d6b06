#pragma once

#include "application/launcher/ApplicationInstallerStates.h"
#include "engine/core/Signal.h"
#include "foundation/fsm/BaseFSM.h"
#include "foundation/fsm/IState.h"

#include <functional>
#include <memory>

namespace Tessary::Application {

// The six executors of one start-up run, in the order they run.
struct InstallStates {
    std::shared_ptr<Common::FSM::IState> applicationManagerInstallState;
    std::shared_ptr<Common::FSM::IState> connectToServerState;
    std::shared_ptr<Common::FSM::IState> adsInstallState;
    std::shared_ptr<Common::FSM::IState> updateDatabaseState;
    std::shared_ptr<Common::FSM::IState> createInputStrategyState;
    std::shared_ptr<Common::FSM::IState> loadLocalizationState;
};

// Walks the start-up states in their fixed order on a state machine: each state's completion
// fires the next, the sign-in step runs between the first state and ConnectToServer, and the last
// completion raises InstallComplete. States that complete at once run nested inside the first
// Fire. Owned by the ApplicationLauncher; main thread only.
class ApplicationInstaller {
public:
    // Makes the executors of one run.
    using StatesFactory = std::function<InstallStates()>;
    // Signs in after the first state; calls `signedIn` when it succeeded (possibly before returning).
    using SignInStep = std::function<void(std::function<void()> signedIn)>;

    ApplicationInstaller(StatesFactory makeStates, SignInStep signIn);
    ~ApplicationInstaller();
    ApplicationInstaller(const ApplicationInstaller&) = delete;
    ApplicationInstaller& operator=(const ApplicationInstaller&) = delete;

    // Raised once, when the last state completed.
    engine::Signal<> InstallComplete;

    // Builds the state machine and fires its first state.
    void Install();
    // Disposes the state machine when it exists.
    void Dispose();

    // The machine's state (None before Install).
    ApplicationInstallerStates CurrentState() const;

private:
    using Machine = Common::FSM::BaseFSM<ApplicationInstallerStates, Common::FSM::IState>;

    void OnApplicationManagerInstall();
    void OnServerConnectionInstall();
    void OnAdsInstall();
    void OnDatebaseInstall();
    void OnInputStrategyInstall();
    void OnLocalizationInstall();
    void Fire(ApplicationInstallerStates state);

    StatesFactory makeStates;
    SignInStep signIn;
    std::unique_ptr<Machine> installerFSM;
    std::shared_ptr<Common::FSM::IState> applicationManagerInstallState;
    std::shared_ptr<Common::FSM::IState> connectToServerState;
    std::shared_ptr<Common::FSM::IState> adsInstallState;
    std::shared_ptr<Common::FSM::IState> updateDatabaseState;
    std::shared_ptr<Common::FSM::IState> createInputStrategyState;
    std::shared_ptr<Common::FSM::IState> loadLocalizationState;
    // Read by callbacks that may outlive this object (a sign-in that completes late).
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tessary::Application
