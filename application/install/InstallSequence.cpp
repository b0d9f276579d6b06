/*
 * Supplies what the installer needs for one run: a fresh set of state objects and the sign-in that
 * follows the first of them. SignIn adds its callbacks, enters the authorization state and then
 * makes either an e-mail or a guest request. Both callbacks work on one shared run record, which
 * tells a refusal that ended the sign-in from one that a later success has overtaken.
 */
#include "application/install/InstallSequence.h"

#include "application/install/AdsInstallState.h"
#include "application/install/ApplicationManagerInstallState.h"
#include "application/install/ConnectToServerState.h"
#include "application/install/CreateInputStrategyState.h"
#include "application/install/UpdateDatabaseState.h"
#include "application/localization/LoadLocalizationsState.h"
#include "application/services/ConnectionLostView.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "server/signin/AuthorizationState.h"

namespace Tessary::Application::Install {

InstallStates MakeInstallStates() {
    // Filled by position: the order must match the fields of InstallStates, which share one
    // pointer type, so a swap would still compile.
    return InstallStates{
        std::make_shared<States::ApplicationManagerInstallState>(),
        std::make_shared<States::ConnectToServerState>(),
        std::make_shared<States::AdsInstallState>(),
        std::make_shared<States::UpdateDatabaseState>(),
        std::make_shared<States::CreateInputStrategyState>(),
        std::make_shared<Localization::LoadLocalizationsState>(),
    };
}

namespace {

// The sign-in of one start-up run: kept alive by its own callbacks until it has signed in.
struct StartUpSignIn {
    std::shared_ptr<States::AuthorizationState> state;
    bool signedIn = false;
};

void ShowConnectionLost() {
    using Container::ContainerManager;
    if (ContainerManager::Contains<ConnectionLostView>())
        if (auto screen = ContainerManager::Get<ConnectionLostView>()) screen->Show();
}

}  // namespace

void SignIn(std::function<void()> signedIn) {
    auto run = std::make_shared<StartUpSignIn>();
    // The run owns the state that is given the error callback, so a strong pointer in that
    // callback could keep both alive for ever.
    std::weak_ptr<StartUpSignIn> weakRun = run;
    run->state = std::make_shared<States::AuthorizationState>([weakRun](States::AuthorizationState&, const std::string& error) {
        auto self = weakRun.lock();
        // A stale remembered password falls back to a guest sign-in; once that has succeeded the
        // refusal that led to it is no reason to stop start-up.
        if (self && self->signedIn) {
            engine::Log::Info("Signed in as a guest after the remembered sign-in was refused: " + error);
            return;
        }
        engine::Log::Warning(error);
        ShowConnectionLost();
    });
    // Holding the run here keeps it alive after SignIn returns. The flag is set before the call
    // because signedIn may run further start-up states before it returns.
    States::AuthorizationState::StateCompleteGlobal().Add([run, signedIn] {
        run->signedIn = true;
        signedIn();
    });
    run->state->OnEnterState();
    if (auto password = States::AuthorizationState::RememberedPassword()) {
        std::string email = States::AuthorizationState::RememberedEmail();
        run->state->OnUserLoginRequest(email, *password, email);
    } else {
        run->state->OnGuestCreateRequest();
    }
}

}  // namespace Tessary::Application::Install
