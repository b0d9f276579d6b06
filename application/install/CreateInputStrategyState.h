#pragma once

#include "foundation/fsm/IState.h"

namespace Tessary::Application::Install::States {

// The input step of start-up: registers an InputManager steered by the on-screen joystick
// strategy, then completes. Holds nothing; main thread only.
class CreateInputStrategyState : public Common::FSM::IState {
public:
    // Registers a new InputManager with a VirtualJoystickStrategy applied (disposing and replacing
    // one left by an earlier run), then raises StateComplete.
    void OnEnterState() override;
    void OnExitState() override {}
};

}  // namespace Tessary::Application::Install::States
