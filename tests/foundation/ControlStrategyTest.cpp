/*
 * Checks how two control strategies turn input into events: one from keys and the mouse, the other
 * from a registry of virtual axes and buttons. EventJournal subscribes to a strategy and turns its
 * events into text lines, so the tests compare order and values together. Simulated input needs a
 * runner step before a strategy sees it, and DoUpdate then raises the events, called either
 * directly or by InputManager during a step. Both strategies report the left direction before the
 * right one.
 */
#include "tests/support/EngineFixture.h"

#include "engine/input/SimulatedInput.h"
#include "engine/input/VirtualInput.h"
#include "foundation/control/InputManager.h"
#include "foundation/control/KeyboardStrategy.h"
#include "foundation/control/VirtualJoystickStrategy.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Common::Control::InputManager;
using Common::Control::Strategy::IControlStrategy;
using Common::Control::Strategy::KeyboardStrategy;
using Common::Control::Strategy::VirtualJoystickStrategy;
using engine::KeyCode;
using engine::SimulatedInput;

// Writes every event of a strategy into one journal, in the order they are raised.
class EventJournal {
public:
    // The handlers capture this, so the journal must stay at its address while connected. Create
    // it before the first update, since earlier events are not recorded.
    explicit EventJournal(IControlStrategy& s) {
        auto vec = [this](const char* name) {
            // The g format drops trailing zeros, so 1.0 becomes 1 and 0.5 stays 0.5. A negative
            // zero would print as -0 and fail the comparison with (0, 0).
            return [this, name](glm::vec2 v) { lines.push_back(fmt::format("{} ({:g}, {:g})", name, v.x, v.y)); };
        };
        auto plain = [this](const char* name) { return [this, name] { lines.push_back(name); }; };
        connections.emplace_back(s.LeftManipulatorDirectionChanged.Add(vec("left")));
        connections.emplace_back(s.RightManipulatorDirectionChanged.Add(vec("right")));
        connections.emplace_back(s.LeftButtonDown.Add(plain("LeftButtonDown")));
        connections.emplace_back(s.RightButtonDown.Add(plain("RightButtonDown")));
        connections.emplace_back(s.AltLeftButtonDown.Add(plain("AltLeftButtonDown")));
        connections.emplace_back(s.AltLeftButtonUp.Add(plain("AltLeftButtonUp")));
        connections.emplace_back(s.AltRightButtonDown.Add(plain("AltRightButtonDown")));
        connections.emplace_back(s.AltRightButtonUp.Add(plain("AltRightButtonUp")));
    }
    // Returns the lines and leaves the journal empty, so each check covers just the events since
    // the previous Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

private:
    std::vector<std::string> lines;
    // Declared after the lines, so the connections are destroyed first and no handler outlives the
    // vector it writes to.
    std::vector<engine::ScopedConnection> connections;
};

struct KeysCase {
    const char* name;
    std::vector<KeyCode> held;
    const char* left;
};

class KeyboardStrategyTable : public testsupport::EngineFixture, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeyboardStrategyTable, HeldKeysMakeTheLeftDirectionAndTheMouseTheRight) {
    const auto& c = GetParam();
    for (auto key : c.held) SimulatedInput::KeyDown(key);
    // The pointer is given with y down and reported with y up: 1080 - 360 = 720, while x stays
    // 640.
    SimulatedInput::PointerMove({640.0f, 360.0f});
    Runner().Step();
    KeyboardStrategy strategy;
    EventJournal journal(strategy);
    strategy.DoUpdate();
    // The mouse in screen pixels: the headless screen is the 1920 x 1080 canvas, y down.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{c.left, "right (640, 720)"})) << c.name;
    // No key event is sent before this second frame, so the direction must come from the held
    // state and not from the moment of pressing.
    Runner().Step();
    strategy.DoUpdate();
    EXPECT_EQ(journal.Take().front(), c.left) << "keys stay held over later frames";
    for (auto key : c.held) SimulatedInput::KeyUp(key);
    Runner().Step();
    strategy.DoUpdate();
    // The front line is the left direction. It is raised even at rest, which is how a listener
    // learns that movement has stopped.
    EXPECT_EQ(journal.Take().front(), "left (0, 0)");
}

using K = KeyCode;
// Each axis is the sum of its two keys: D gives +1 and A gives -1 on x, W gives +1 and S gives -1
// on y. Opposite keys cancel, and a diagonal is not normalised, so W with D gives (1, 1). Q and E
// add nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardStrategyTable,
    ::testing::Values(KeysCase{"none", {}, "left (0, 0)"}, KeysCase{"D", {K::D}, "left (1, 0)"},
                      KeysCase{"A", {K::A}, "left (-1, 0)"}, KeysCase{"W", {K::W}, "left (0, 1)"},
                      KeysCase{"S", {K::S}, "left (0, -1)"}, KeysCase{"W_and_D", {K::W, K::D}, "left (1, 1)"},
                      KeysCase{"A_and_D", {K::A, K::D}, "left (0, 0)"},
                      KeysCase{"all_four", {K::W, K::A, K::S, K::D}, "left (0, 0)"},
                      KeysCase{"S_A_and_other_letters", {K::S, K::A, K::Q, K::E}, "left (-1, -1)"}),
    [](const auto& info) { return std::string(info.param.name); });

class VirtualJoystickStrategyTest : public testsupport::EngineFixture {
protected:
    std::shared_ptr<engine::VirtualButton> Button(const char* name) {
        auto b = std::make_shared<engine::VirtualButton>(name);
        engine::VirtualInput::RegisterVirtualButton(b);
        return b;
    }
    std::shared_ptr<engine::VirtualAxis> Axis(const char* name, float value) {
        auto a = std::make_shared<engine::VirtualAxis>(name);
        // The value is set before registration, so the strategy cannot read the axis at its
        // initial value.
        a->Update(value);
        engine::VirtualInput::RegisterVirtualAxis(a);
        return a;
    }
};

TEST_F(VirtualJoystickStrategyTest, WithNothingRegisteredBothSticksRestAndNoButtonFires) {
    VirtualJoystickStrategy strategy;
    EventJournal journal(strategy);
    strategy.DoUpdate();
    // Missing axes read as zero and missing buttons as not pressed, without a log entry, so a
    // scene may register just some of the controls.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"left (0, 0)", "right (0, 0)"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VirtualJoystickStrategyTest, ReadsTheRegistryInOrderOnEveryFixedStep) {
    Axis("LeftHorizontal", 0.5f);
    Axis("LeftVertical", -0.25f);
    Axis("RightHorizontal", 1.0f);
    auto rightV = Axis("RightVertical", 0.75f);
    auto left = Button("LeftButton");
    auto right = Button("RightButton");
    auto altLeft = Button("AltLeftButton");
    auto altRight = Button("AltRightButton");

    InputManager manager;
    auto strategy = std::make_shared<VirtualJoystickStrategy>();
    // Subscribed before the strategy is handed to the manager, so the events of the first step are
    // captured.
    EventJournal journal(*strategy);
    manager.ApplyStrategy(strategy);

    for (auto& b : {left, right, altLeft, altRight}) b->Pressed();
    // One step of 0.02 is expected to give exactly one strategy update, so each Take below holds
    // one set of lines.
    Runner().Step(0.02);
    const std::vector<std::string> allHeld{"left (0.5, -0.25)", "right (1, 0.75)",  "LeftButtonDown",
                                           "RightButtonDown",   "AltLeftButtonDown", "AltRightButtonDown"};
    EXPECT_EQ(journal.Take(), allHeld);
    Runner().Step(0.02);
    EXPECT_EQ(journal.Take(), allHeld) << "a held button raises on every step";

    altLeft->Released();
    altRight->Released();
    rightV->Update(0.0f);
    Runner().Step(0.02);
    // The alternative buttons report their release in the same places where they reported being
    // down, while the main buttons, still held, keep raising.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"left (0.5, -0.25)", "right (1, 0)", "LeftButtonDown",
                                                        "RightButtonDown", "AltLeftButtonUp", "AltRightButtonUp"}));
    Runner().Step(0.02);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"left (0.5, -0.25)", "right (1, 0)", "LeftButtonDown",
                                                        "RightButtonDown"}))
        << "an up event fires once";

    // Controls are looked up by name on every update, not cached: the left x falls back to 0 and
    // LeftButton goes silent, although the test still holds the button object in its pressed
    // state.
    engine::VirtualInput::UnRegisterVirtualAxis("LeftHorizontal");
    engine::VirtualInput::UnRegisterVirtualButton("LeftButton");
    Runner().Step(0.02);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"left (0, -0.25)", "right (1, 0)", "RightButtonDown"}));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(VirtualJoystickStrategyTest, ReleasesOfTheMainButtonsRaiseNothing) {
    auto left = Button("LeftButton");
    auto right = Button("RightButton");
    VirtualJoystickStrategy strategy;
    EventJournal journal(strategy);
    left->Pressed();
    right->Pressed();
    left->Released();
    right->Released();
    strategy.DoUpdate();
    // Press and release both happen before the update. The strategy polls, so the short press is
    // not reported as down, and the main buttons have no up event.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"left (0, 0)", "right (0, 0)"}));
}

}  // namespace
