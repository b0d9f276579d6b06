/*
 * Drives one start-up run as a chain: a state raises StateComplete, the matching handler here
 * unsubscribes itself and fires the next state, and the last handler raises InstallComplete.
 * Sign-in is not a state of the machine; it sits between the first handler and the second state as
 * a callback. The handlers, rules and executors must all be in place before the first Fire, since
 * the whole chain may run inside that call.
 */
#include "application/launcher/ApplicationInstaller.h"

namespace Tessary::Application {

using S = ApplicationInstallerStates;

ApplicationInstaller::ApplicationInstaller(StatesFactory makeStates, SignInStep signIn)
    : makeStates(std::move(makeStates)), signIn(std::move(signIn)) {}

// The shared flag is cleared first, so a sign-in callback still held elsewhere finds it false and
// does not touch this object.
ApplicationInstaller::~ApplicationInstaller() {
    *alive = false;
    Dispose();
}

void ApplicationInstaller::Install() {
    // Without a factory all six pointers are null; the two helpers below skip null states.
    InstallStates states = makeStates ? makeStates() : InstallStates{};
    applicationManagerInstallState = states.applicationManagerInstallState;
    connectToServerState = states.connectToServerState;
    adsInstallState = states.adsInstallState;
    updateDatabaseState = states.updateDatabaseState;
    createInputStrategyState = states.createInputStrategyState;
    loadLocalizationState = states.loadLocalizationState;

    // A handler is added only to a state that exists, which is why the handlers use their state
    // pointers without a check.
    auto subscribe = [this](const std::shared_ptr<Common::FSM::IState>& state, void (ApplicationInstaller::*handler)()) {
        if (state) state->StateComplete.Add(this, handler);
    };
    subscribe(applicationManagerInstallState, &ApplicationInstaller::OnApplicationManagerInstall);
    subscribe(connectToServerState, &ApplicationInstaller::OnServerConnectionInstall);
    subscribe(adsInstallState, &ApplicationInstaller::OnAdsInstall);
    subscribe(updateDatabaseState, &ApplicationInstaller::OnDatebaseInstall);
    subscribe(createInputStrategyState, &ApplicationInstaller::OnInputStrategyInstall);
    subscribe(loadLocalizationState, &ApplicationInstaller::OnLocalizationInstall);

    // These pairs set the order, not the enum's values: ConnectToServer (3) comes before
    // AdsInstall (2). A new step needs its pair here as well as a handler that fires it.
    auto rules = std::make_shared<Common::FSM::TransitionRules<S>::RuleList>();
    rules->emplace_back(S::None, S::ApplicationManagerInstall);
    rules->emplace_back(S::ApplicationManagerInstall, S::ConnectToServer);
    rules->emplace_back(S::ConnectToServer, S::AdsInstall);
    rules->emplace_back(S::AdsInstall, S::UpdateDatabase);
    rules->emplace_back(S::UpdateDatabase, S::CreateInputStrategy);
    rules->emplace_back(S::CreateInputStrategy, S::LoadLocalization);
    installerFSM = std::make_unique<Machine>(Common::FSM::TransitionRules<S>(rules));

    // Ties each executor to the enum value the machine knows it by; this value must agree with the
    // rules above and with the one its predecessor's handler fires.
    auto attach = [this](const std::shared_ptr<Common::FSM::IState>& state, S value) {
        if (state) installerFSM->AddListener(state, value);
    };
    attach(applicationManagerInstallState, S::ApplicationManagerInstall);
    attach(connectToServerState, S::ConnectToServer);
    attach(adsInstallState, S::AdsInstall);
    attach(updateDatabaseState, S::UpdateDatabase);
    attach(createInputStrategyState, S::CreateInputStrategy);
    attach(loadLocalizationState, S::LoadLocalization);

    // Must stay last: a state that completes at once calls its handler from within this line.
    installerFSM->Fire(S::ApplicationManagerInstall);
}

void ApplicationInstaller::Dispose() {
    if (installerFSM) installerFSM->Dispose();
}

ApplicationInstallerStates ApplicationInstaller::CurrentState() const {
    return installerFSM ? installerFSM->CurrentState() : S::None;
}

void ApplicationInstaller::Fire(ApplicationInstallerStates state) {
    if (installerFSM) installerFSM->Fire(state);
}

// Hands control to the sign-in step, or goes straight on when none was given. A sign-in that never
// calls back leaves the machine in ApplicationManagerInstall.
void ApplicationInstaller::OnApplicationManagerInstall() {
    applicationManagerInstallState->StateComplete.Remove(this, &ApplicationInstaller::OnApplicationManagerInstall);
    // Captures its own copy of the flag's pointer, so the flag can still be read after the
    // installer is gone; the flag is tested before this is used.
    auto signedIn = [this, alive = alive] {
        if (*alive) Fire(S::ConnectToServer);
    };
    if (signIn) {
        signIn(signedIn);
    } else {
        signedIn();
    }
}

// Like the other handlers, it unsubscribes before firing: the next states may run to the end
// inside Fire, and a repeated completion of this state must not fire the step again.
void ApplicationInstaller::OnServerConnectionInstall() {
    connectToServerState->StateComplete.Remove(this, &ApplicationInstaller::OnServerConnectionInstall);
    Fire(S::AdsInstall);
}

void ApplicationInstaller::OnAdsInstall() {
    adsInstallState->StateComplete.Remove(this, &ApplicationInstaller::OnAdsInstall);
    Fire(S::UpdateDatabase);
}

void ApplicationInstaller::OnDatebaseInstall() {
    updateDatabaseState->StateComplete.Remove(this, &ApplicationInstaller::OnDatebaseInstall);
    Fire(S::CreateInputStrategy);
}

void ApplicationInstaller::OnInputStrategyInstall() {
    createInputStrategyState->StateComplete.Remove(this, &ApplicationInstaller::OnInputStrategyInstall);
    Fire(S::LoadLocalization);
}

// The end of the chain: there is no further state to fire. The raise comes last, because its
// listener may dispose the machine, as the launcher does.
void ApplicationInstaller::OnLocalizationInstall() {
    loadLocalizationState->StateComplete.Remove(this, &ApplicationInstaller::OnLocalizationInstall);
    InstallComplete.Raise();
}

}  // namespace Tessary::Application
