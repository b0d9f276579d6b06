#pragma once

#include "foundation/fsm/FSMRule.h"

#include <memory>
#include <vector>

namespace Common::FSM {

// The rule list of one machine. The list object is kept, not copied: rules its owner appends
// later take effect.
template <typename TStatesType>
class TransitionRules {
public:
    using RuleList = std::vector<FSMRule<TStatesType>>;

    explicit TransitionRules(std::shared_ptr<RuleList> rules) : rules(std::move(rules)) {}

    const RuleList& Rules() const { return *rules; }

private:
    std::shared_ptr<RuleList> rules;
};

}  // namespace Common::FSM
