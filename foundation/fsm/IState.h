#pragma once

#include "engine/core/Signal.h"

namespace Common::FSM {

// A state executor: entered and left by its machine, it raises StateComplete when its work is done.
class IState {
public:
    virtual ~IState() = default;

    // Raised by the executor when its work is done; the machine's owner fires the next state.
    engine::Signal<> StateComplete;

    virtual void OnEnterState() = 0;
    virtual void OnExitState() = 0;
};

}  // namespace Common::FSM
