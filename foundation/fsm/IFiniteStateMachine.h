#pragma once

#include "engine/core/Signal.h"

#include <memory>

namespace Common::FSM {

// A state machine over the values of TStatesType with executors of type TStateExecutor.
template <typename TStatesType, typename TStateExecutor>
class IFiniteStateMachine {
public:
    virtual ~IFiniteStateMachine() = default;

    // Raised with each executor right after it was entered.
    engine::Signal<const std::shared_ptr<TStateExecutor>&> StateChanged;

    virtual void AddListener(std::shared_ptr<TStateExecutor> stateExecutor, TStatesType state) = 0;
    virtual bool CanFire(TStatesType state) const = 0;
    virtual void Fire(TStatesType state) = 0;
    virtual void Dispose() = 0;
};

}  // namespace Common::FSM
