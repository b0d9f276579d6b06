#pragma once

#include "engine/core/Log.h"
#include "foundation/fsm/IFiniteStateMachine.h"
#include "foundation/fsm/IState.h"
#include "foundation/fsm/TransitionRules.h"
#include "foundation/serialization/EnumNames.h"

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace Common::FSM {

// A finite-state machine whose transitions are listed as rules and whose work is done by the
// executors attached to states. It is always in some state; Fire moves along a rule, leaving the
// old state's executors and entering the new state's. The machine keeps its executors alive but
// their owner drives them. Main thread only.
template <typename TStatesType, typename TStateExecutor>
class BaseFSM : public IFiniteStateMachine<TStatesType, TStateExecutor> {
    static_assert(std::is_enum_v<TStatesType>, "states are the values of an enumeration");
    static_assert(std::is_base_of_v<IState, TStateExecutor>, "executors implement IState");

public:
    // Starts in the state whose value is zero.
    explicit BaseFSM(TransitionRules<TStatesType> transitionRules)
        : currentState(static_cast<TStatesType>(0)), lastState(static_cast<TStatesType>(0)),
          transitionRules(std::move(transitionRules)) {}

    BaseFSM(TransitionRules<TStatesType> transitionRules, TStatesType startState) : BaseFSM(std::move(transitionRules)) {
        currentState = startState;
    }

    // Appends an executor to the state's list; duplicates are entered twice.
    void AddListener(std::shared_ptr<TStateExecutor> stateExecutor, TStatesType state) override {
        executors[state].push_back(std::move(stateExecutor));
    }

    bool CanFire(TStatesType state) const override {
        for (const auto& rule : transitionRules.Rules())
            if (rule.From() == currentState && rule.To() == state) return true;
        return false;
    }

    // Moves to `state` when a rule allows it: the state changes first, then the old state's
    // executors are left and the new state's entered, each followed by StateChanged. A fire
    // from inside an executor runs to completion before the outer one goes on.
    void Fire(TStatesType state) override {
        if (!CanFire(state)) {
            engine::Log::Error(engine::Format("FSM can't fire to state: {0} from {1} state", StateName(state),
                                              StateName(currentState)));
            return;
        }
        TStatesType oldState = currentState;
        currentState = state;
        lastState = oldState;

        if (auto old = executors.find(oldState); old != executors.end()) {
            // The list is read anew on each step: an executor may add executors while leaving.
            for (std::size_t i = 0; i < executors[oldState].size(); ++i) {
                auto executor = executors[oldState][i];
                executor->OnExitState();
            }
        }
        if (auto next = executors.find(state); next != executors.end()) {
            for (std::size_t i = 0; i < executors[state].size(); ++i) {
                auto executor = executors[state][i];
                executor->OnEnterState();
                this->StateChanged.Raise(executor);
            }
        }
    }

    // Drops every StateChanged listener and forgets the executors; the rules and state stay.
    void Dispose() override {
        this->StateChanged.RemoveAll();
        executors = {};
    }

    TStatesType CurrentState() const { return currentState; }
    TStatesType LastState() const { return lastState; }

private:
    static std::string StateName(TStatesType state) {
        if constexpr (Common::Serialization::NamedEnum<TStatesType>) {
            return Common::Serialization::EnumToString(state);
        } else {
            return std::to_string(static_cast<long long>(state));
        }
    }

    TStatesType currentState;
    TStatesType lastState;
    std::map<TStatesType, std::vector<std::shared_ptr<TStateExecutor>>> executors;
    TransitionRules<TStatesType> transitionRules;
};

}  // namespace Common::FSM
