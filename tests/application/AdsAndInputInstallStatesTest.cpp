/*
 * Drives two install steps by hand, entering each state and watching its StateComplete signal. The
 * advert step completes inside OnEnterState, while the input step first puts an InputManager with
 * a joystick strategy into the container. From then on the running frames poll that strategy, and
 * entering the step again has to replace the manager and silence the earlier one.
 */
#include "application/install/AdsInstallState.h"
#include "application/install/CreateInputStrategyState.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/control/InputManager.h"
#include "foundation/control/VirtualJoystickStrategy.h"
#include "tests/support/EngineFixture.h"

#include <memory>

namespace {

using Common::Control::InputManager;
using Common::Control::Strategy::VirtualJoystickStrategy;
using Container::ContainerManager;
using Tessary::Application::Install::States::AdsInstallState;
using Tessary::Application::Install::States::CreateInputStrategyState;
using InstallStepsTest = testsupport::EngineFixture;

TEST_F(InstallStepsTest, TheAdvertStepCompletesAsSoonAsItIsEntered) {
    AdsInstallState state;
    int completed = 0;
    auto c = state.StateComplete.Add([&] { ++completed; });
    state.OnEnterState();
    EXPECT_EQ(completed, 1);
    // Leaving the state must not report completion a second time.
    state.OnExitState();
    EXPECT_EQ(completed, 1);
    c.Disconnect();
}

TEST_F(InstallStepsTest, TheInputStepRegistersAManagerSteeredByTheJoystickStrategy) {
    CreateInputStrategyState state;
    bool registeredWhenComplete = false;
    // Looks inside the signal itself, so registering after completion would fail the test.
    auto c = state.StateComplete.Add([&] { registeredWhenComplete = ContainerManager::Contains<InputManager>(); });
    state.OnEnterState();
    EXPECT_TRUE(registeredWhenComplete);

    auto manager = ContainerManager::Get<InputManager>();
    ASSERT_NE(manager, nullptr);
    auto strategy = std::dynamic_pointer_cast<VirtualJoystickStrategy>(manager->GetStrategy());
    ASSERT_NE(strategy, nullptr);

    int polls = 0;
    auto p = strategy->LeftManipulatorDirectionChanged.Add([&](glm::vec2) { ++polls; });
    Runner().RunSeconds(0.2);
    // At 60 frames a second 0.2 s is about 12 frames; nine leaves some slack.
    EXPECT_GE(polls, 9);
    EXPECT_EQ(log.Errors(), 0);
    c.Disconnect();
    p.Disconnect();
}

TEST_F(InstallStepsTest, ASecondRunReplacesTheManagerAndStopsTheOldOne) {
    CreateInputStrategyState first;
    first.OnEnterState();
    // Holding the old manager keeps it alive, so zero polls means it was stopped, not merely
    // destroyed.
    auto old = ContainerManager::Get<InputManager>();
    int oldPolls = 0;
    auto p = old->GetStrategy()->LeftManipulatorDirectionChanged.Add([&](glm::vec2) { ++oldPolls; });

    CreateInputStrategyState second;
    second.OnEnterState();
    auto current = ContainerManager::Get<InputManager>();
    EXPECT_NE(current, old);
    Runner().RunSeconds(0.2);
    EXPECT_EQ(oldPolls, 0);
    EXPECT_EQ(log.Errors(), 0);
    p.Disconnect();
}

}  // namespace
