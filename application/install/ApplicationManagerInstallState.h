#pragma once

#include "foundation/fsm/IState.h"

namespace Tessary::Application::Install::States {

// The first step of start-up: registers the application manager and the advert manager when they
// are missing, and replaces the registered game server by a fresh one (disconnecting the old).
// Completes at once. Holds nothing; main thread only.
class ApplicationManagerInstallState : public Common::FSM::IState {
public:
    void OnEnterState() override;
    void OnExitState() override {}
};

}  // namespace Tessary::Application::Install::States
