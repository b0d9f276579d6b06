#pragma once

#include "foundation/fsm/IState.h"

namespace Tessary::Application::Install::States {

// The advert step of start-up: the advert service was registered by the first state and its
// availability stays as it is, so the step completes as soon as it is entered. Holds nothing;
// main thread only.
class AdsInstallState : public Common::FSM::IState {
public:
    // Raises StateComplete at once.
    void OnEnterState() override;
    void OnExitState() override {}
};

}  // namespace Tessary::Application::Install::States
