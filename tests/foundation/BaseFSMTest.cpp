/*
 * Drives a four-state machine along its transition rules and checks in what order listeners are
 * told about it. Recorder objects and the fixture's StateChanged handler write into one shared
 * trace, so a single vector comparison fixes the relative order of enter, exit and changed lines.
 * Fire changes the state first, then exits the old listeners, then enters the new ones, raising
 * one event after each entry.
 */
#include "foundation/fsm/BaseFSM.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

enum class States { None = 0, A = 1, B = 2, C = 3 };

constexpr auto EnumNames(States) {
    using enum States;
    return Common::Serialization::Names<States>({{None, "None"}, {A, "A"}, {B, "B"}, {C, "C"}});
}

using Machine = Common::FSM::BaseFSM<States, Common::FSM::IState>;
using Rules = Common::FSM::TransitionRules<States>;

struct Recorder : Common::FSM::IState {
    Recorder(std::string name, std::vector<std::string>& trace) : name(std::move(name)), trace(trace) {}
    void OnEnterState() override {
        trace.push_back(name + " enter");
        // The hook runs after the trace line is written, so anything a nested Fire records comes
        // later in the trace than this listener's own entry.
        if (onEnter) onEnter();
    }
    void OnExitState() override {
        trace.push_back(name + " exit");
        if (onExit) onExit();
    }
    std::string name;
    std::vector<std::string>& trace;
    std::function<void()> onEnter, onExit;
};

class FsmTest : public testsupport::EngineFixture {
protected:
    // Shared with the machine, so a test can append a rule later. It is declared before the
    // machine because members are initialised in declaration order.
    std::shared_ptr<Rules::RuleList> rules = std::make_shared<Rules::RuleList>(
        Rules::RuleList{{States::None, States::A}, {States::A, States::B}, {States::B, States::C}});
    Machine machine{Rules(rules)};
    std::vector<std::string> trace;
    engine::ScopedConnection changed =
        machine.StateChanged.Add([this](const std::shared_ptr<Common::FSM::IState>& s) {
            // The cast is unchecked, so a listener added to this machine must be a Recorder.
            trace.push_back(static_cast<Recorder&>(*s).name + " changed");
        });
};

TEST_F(FsmTest, RefusedFireLogsBothStatesAndStays) {
    auto a = std::make_shared<Recorder>("a", trace);
    machine.AddListener(a, States::A);
    EXPECT_FALSE(machine.CanFire(States::B));
    machine.Fire(States::B);
    EXPECT_EQ(log.At(engine::LogLevel::Error), (std::vector<std::string>{"FSM can't fire to state: B from None state"}));
    EXPECT_EQ(machine.CurrentState(), States::None);
    machine.Fire(States::A);
    EXPECT_EQ(trace, (std::vector<std::string>{"a enter", "a changed"}));
}

TEST_F(FsmTest, NestedFireFromEnterRunsToCompletionBeforeTheOuterStateChangedEvent) {
    auto a = std::make_shared<Recorder>("a", trace);
    auto b = std::make_shared<Recorder>("b", trace);
    auto a2 = std::make_shared<Recorder>("a2", trace);
    a->onEnter = [&] { machine.Fire(States::B); };
    machine.AddListener(a, States::A);
    machine.AddListener(a2, States::A);
    machine.AddListener(b, States::B);
    machine.Fire(States::A);
    // Entering a fires B at once: both A listeners are exited, even a2, which has not been entered
    // yet, and b is entered. Then the outer Fire resumes its own loop over A's listeners, so a2 is
    // entered while the machine is already in B.
    EXPECT_EQ(trace, (std::vector<std::string>{"a enter", "a exit", "a2 exit", "b enter", "b changed", "a changed",
                                               "a2 enter", "a2 changed"}));
    EXPECT_EQ(machine.CurrentState(), States::B);
    EXPECT_EQ(machine.LastState(), States::A);
}

TEST_F(FsmTest, ExitSeesTheNewStateAndStatesWithoutExecutorsStillChange) {
    auto a = std::make_shared<Recorder>("a", trace);
    States seen = States::None;
    a->onExit = [&] { seen = machine.CurrentState(); };
    machine.AddListener(a, States::A);
    machine.Fire(States::A);
    machine.Fire(States::B);
    // The state is switched before the exit calls, so the hook reads B, not A. B has no listener
    // here, hence no further trace lines.
    EXPECT_EQ(seen, States::B);
    EXPECT_EQ(trace, (std::vector<std::string>{"a enter", "a changed", "a exit"}));
}

TEST_F(FsmTest, RulesAddedAfterConstructionTakeEffect) {
    rules->push_back({States::None, States::C});
    EXPECT_TRUE(machine.CanFire(States::C));
}

TEST_F(FsmTest, DisposedMachineFollowsRulesButCallsNobody) {
    auto a = std::make_shared<Recorder>("a", trace);
    machine.AddListener(a, States::A);
    machine.AddListener(a, States::A);
    machine.Dispose();
    // Dispose drops the listeners but keeps the rules, so this transition still succeeds.
    machine.Fire(States::A);
    EXPECT_EQ(machine.CurrentState(), States::A);
    EXPECT_TRUE(trace.empty());
}

TEST_F(FsmTest, TwoExecutorsAreEnteredInOrderEachWithItsOwnEvent) {
    auto a = std::make_shared<Recorder>("a", trace);
    auto b = std::make_shared<Recorder>("b", trace);
    machine.AddListener(a, States::A);
    machine.AddListener(b, States::A);
    machine.Fire(States::A);
    EXPECT_EQ(trace, (std::vector<std::string>{"a enter", "a changed", "b enter", "b changed"}));
}

}  // namespace
