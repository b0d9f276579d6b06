/*
 * Runs the input manager inside a simulated engine and checks when it polls the strategy applied
 * to it. The runner advances simulated time, and the strategy's poll count is compared with the
 * engine's own counter of fixed steps. A journal shared by two strategies and a change callback
 * records the order of disposal and announcement when one replaces the other. The last test works
 * without the engine fixture and expects a warning in the log.
 */
#include "tests/support/EngineFixture.h"

#include "foundation/control/InputManager.h"
#include "foundation/control/KeyboardStrategy.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Common::Control::InputManager;
using Common::Control::Strategy::IControlStrategy;
using InputManagerTest = testsupport::EngineFixture;

// Counts its polls and disposals, and records them in a shared journal.
class CountingStrategy : public IControlStrategy {
public:
    explicit CountingStrategy(std::vector<std::string>& journal, std::string name)
        : journal(journal), name(std::move(name)) {}
    void DoUpdate() override { ++polls; }
    void Dispose() override { journal.push_back("dispose " + name); }
    int polls = 0;

private:
    std::vector<std::string>& journal;
    std::string name;
};

TEST_F(InputManagerTest, PollsTheAppliedStrategyOncePerFixedStep) {
    std::vector<std::string> journal;
    InputManager manager;
    auto strategy = std::make_shared<CountingStrategy>(journal, "a");

    Runner().RunSeconds(0.5);  // nothing applied yet: nothing to poll
    manager.ApplyStrategy(strategy);
    // The half second above has already advanced the counter, so polls are compared with the
    // difference from here on, not with the total.
    long long before = Engine().fixedStepCount;
    Runner().RunSeconds(1.0);
    EXPECT_EQ(strategy->polls, Engine().fixedStepCount - before);
    EXPECT_NEAR(strategy->polls, 50, 1);  // fixed steps of 0.02 s

    // Frames longer than a fixed step still poll once per step.
    before = Engine().fixedStepCount;
    int polls = strategy->polls;
    for (int i = 0; i < 10; ++i) Runner().Step(0.05);
    EXPECT_EQ(strategy->polls - polls, Engine().fixedStepCount - before);
    // Ten frames of 0.05 s make 0.5 s, which is 25 steps of 0.02 s; 24 allows for a last step not
    // yet due through rounding.
    EXPECT_GE(strategy->polls - polls, 24);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(InputManagerTest, ApplyingDisposesTheOldStrategyThenAnnouncesTheNewOne) {
    std::vector<std::string> journal;
    InputManager manager;
    auto first = std::make_shared<CountingStrategy>(journal, "first");
    auto second = std::make_shared<CountingStrategy>(journal, "second");
    auto changed = manager.StrategyChanged.Add([&] {
        // Asking the manager here also shows that GetStrategy already returns the new strategy
        // when the change is announced.
        journal.push_back("changed to " + std::string(manager.GetStrategy() == first ? "first" : "second"));
    });

    EXPECT_EQ(manager.GetStrategy(), nullptr);
    manager.ApplyStrategy(first);
    manager.ApplyStrategy(second);
    manager.ApplyStrategy(second);  // the applied one again: disposed, then applied again
    EXPECT_EQ(journal, (std::vector<std::string>{"changed to first", "dispose first", "changed to second",
                                                 "dispose second", "changed to second"}));

    Runner().RunSeconds(0.2);
    // Replaced before any time had run, so even one poll would mean that the manager still held on
    // to it.
    EXPECT_EQ(first->polls, 0);
    EXPECT_GT(second->polls, 0);
    changed.Disconnect();
}

TEST_F(InputManagerTest, DisposeReleasesTheStrategyAndStopsPolling) {
    std::vector<std::string> journal;
    auto manager = std::make_shared<InputManager>();
    auto strategy = std::make_shared<CountingStrategy>(journal, "a");
    manager->ApplyStrategy(strategy);
    Runner().RunSeconds(0.1);
    // Taken just before disposal, so a single later poll would show up as a difference.
    int polls = strategy->polls;

    manager->Dispose();
    Runner().RunSeconds(0.2);
    EXPECT_EQ(strategy->polls, polls);
    EXPECT_EQ(journal, std::vector<std::string>{"dispose a"});

    // A manager dropped without Dispose leaves no task behind in the scheduler.
    std::size_t tasks = Scheduler().ActiveCount();
    { InputManager another; }
    EXPECT_EQ(Scheduler().ActiveCount(), tasks);
    EXPECT_EQ(manager->ItemType(), std::type_index(typeid(InputManager)));
}

TEST(InputManagerWithoutEngineTest, WarnsThatNothingWillPoll) {
    // Created before the manager, so nothing it logs from its construction on is lost.
    testsupport::LogCapture log;
    InputManager manager;
    manager.ApplyStrategy(std::make_shared<Common::Control::Strategy::KeyboardStrategy>());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "InputManager"), 1);
    EXPECT_EQ(log.Errors(), 0);
    manager.Dispose();
}

}  // namespace
