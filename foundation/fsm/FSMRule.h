#pragma once

namespace Common::FSM {

// One permitted transition of a state machine. Immutable value.
template <typename TStatesType>
class FSMRule {
public:
    FSMRule(TStatesType from, TStatesType to) : from(from), to(to) {}
    TStatesType From() const { return from; }
    TStatesType To() const { return to; }

private:
    TStatesType from;
    TStatesType to;
};

}  // namespace Common::FSM
