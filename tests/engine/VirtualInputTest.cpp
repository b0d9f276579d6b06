/*
 * Checks the static registry of named axes and buttons. The axis tests register shared objects,
 * write through the object or the registry and read back through the other, then look at the log
 * for warnings. The parameterised test runs frames of several lengths and counts, inside a
 * fixed-step callback, how many steps see a button held or released. Entries are process-wide
 * state, so a lookup depends on what was registered earlier and not yet removed or reset.
 */
#include "tests/support/EngineFixture.h"

#include "engine/input/VirtualInput.h"

#include <memory>

namespace {

using engine::VirtualAxis;
using engine::VirtualButton;
using engine::VirtualInput;
using VirtualInputTest = testsupport::EngineFixture;

TEST_F(VirtualInputTest, UnknownNamesReadAsRestWithoutALogLine) {
    EXPECT_FALSE(VirtualInput::AxisExists("Nowhere"));
    EXPECT_EQ(VirtualInput::VirtualAxisReference("Nowhere"), nullptr);
    EXPECT_EQ(VirtualInput::GetAxis("Nowhere"), 0.0f);
    VirtualInput::SetAxis("Nowhere", 1.0f);
    VirtualInput::UnRegisterVirtualAxis("Nowhere");
    EXPECT_FALSE(VirtualInput::GetButton("Nowhere"));
    EXPECT_FALSE(VirtualInput::GetButtonUp("Nowhere"));
    VirtualInput::SetButtonDown("Nowhere");
    VirtualInput::SetButtonUp("Nowhere");
    VirtualInput::UnRegisterVirtualButton("Nowhere");
    EXPECT_FALSE(VirtualInput::GetButton("Nowhere"));
    // One check at the end covers every call above: reads, writes and removals of an unknown name
    // all have to stay silent.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(VirtualInputTest, AxesAreSharedWithTheirControlUntilRemoved) {
    auto axis = std::make_shared<VirtualAxis>("RightHorizontal");
    VirtualInput::RegisterVirtualAxis(axis);
    EXPECT_TRUE(VirtualInput::AxisExists("RightHorizontal"));
    EXPECT_EQ(VirtualInput::VirtualAxisReference("RightHorizontal"), axis);

    axis->Update(0.5f);
    EXPECT_EQ(VirtualInput::GetAxis("RightHorizontal"), 0.5f);
    VirtualInput::SetAxis("RightHorizontal", -0.25f);
    EXPECT_EQ(axis->GetValue(), -0.25f);

    VirtualInput::UnRegisterVirtualAxis("RightHorizontal");
    // The object outlives its entry because the test still holds a shared pointer. Updating it now
    // must not reach the registry, so the read below falls back to 0.
    axis->Update(1.0f);
    EXPECT_FALSE(VirtualInput::AxisExists("RightHorizontal"));
    EXPECT_EQ(VirtualInput::GetAxis("RightHorizontal"), 0.0f);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(VirtualInputTest, RegisteringATakenNameReplacesTheOldEntryWithAWarning) {
    auto first = std::make_shared<VirtualAxis>("Horizontal");
    auto second = std::make_shared<VirtualAxis>("Horizontal");
    VirtualInput::RegisterVirtualAxis(first);
    VirtualInput::RegisterVirtualAxis(first);  // the same object again is no conflict
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    VirtualInput::RegisterVirtualAxis(second);
    // Both objects are still alive, so different values show which one the name resolves to: 0.7
    // means the second.
    first->Update(0.3f);
    second->Update(0.7f);
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.7f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Horizontal"), 1);
    EXPECT_EQ(log.Errors(), 0);

    // A null axis is ignored and leaves the current entry in place.
    VirtualInput::RegisterVirtualAxis(nullptr);
    EXPECT_EQ(VirtualInput::VirtualAxisReference("Horizontal"), second);
}

TEST_F(VirtualInputTest, ProcessResetForgetsEveryEntry) {
    VirtualInput::RegisterVirtualAxis(std::make_shared<VirtualAxis>("LeftVertical"));
    VirtualInput::RegisterVirtualButton(std::make_shared<VirtualButton>("LeftButton"));
    engine::ProcessState::Reset();
    EXPECT_FALSE(VirtualInput::AxisExists("LeftVertical"));
    EXPECT_FALSE(VirtualInput::ButtonExists("LeftButton"));
}

// A release is seen by exactly one fixed step, whether frames are shorter than a fixed step
// (some frames run none), as long (one each) or longer (several per frame).
struct ReleaseCase {
    const char* name;
    double frameSeconds;
    int framesHeld;
};

class ButtonReleaseTable : public testsupport::EngineFixture, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ButtonReleaseTable, EachReleaseIsSeenByExactlyOneFixedStep) {
    const auto& c = GetParam();
    auto button = std::make_shared<VirtualButton>("AltLeftButton");
    VirtualInput::RegisterVirtualButton(button);

    int heldSteps = 0, releasedSteps = 0, steps = 0;
    auto sub = Scheduler().EveryFixedStep([&] {
        ++steps;
        if (VirtualInput::GetButton("AltLeftButton")) ++heldSteps;
        if (VirtualInput::GetButtonUp("AltLeftButton")) ++releasedSteps;
    });

    for (int cycle = 0; cycle < 12; ++cycle) {
        VirtualInput::SetButtonDown("AltLeftButton");
        // Adding cycle % 3 frames to the hold can shift where press and release fall between fixed
        // steps. With 3 frames of 1/120 s as the base, the button is held for about 25, 33 or 42
        // ms.
        for (int i = 0; i < c.framesHeld + cycle % 3; ++i) Runner().Step(c.frameSeconds);
        VirtualInput::SetButtonUp("AltLeftButton");
        EXPECT_TRUE(VirtualInput::GetButtonUp("AltLeftButton")) << "until the next fixed step ends";
        // These four frames must span at least one whole fixed step, or the release would still be
        // pending at the check below. At 1/120 s they last about 33 ms, against a step of 0.02 s.
        for (int i = 0; i < 4; ++i) Runner().Step(c.frameSeconds);
        EXPECT_FALSE(VirtualInput::GetButtonUp("AltLeftButton"));
    }
    EXPECT_EQ(releasedSteps, 12) << c.name;
    EXPECT_GT(heldSteps, 0);
    // Strictly greater, because the frames after a release also run steps in which the button is
    // neither held nor released.
    EXPECT_GT(steps, heldSteps + releasedSteps);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ButtonReleaseTable,
                         ::testing::Values(ReleaseCase{"fast_frames", 1.0 / 120.0, 3},
                                           ReleaseCase{"sixty_frames", 1.0 / 60.0, 2},
                                           ReleaseCase{"fixed_step_frames", 0.02, 1},
                                           ReleaseCase{"slow_frames", 1.0 / 20.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
