/*
 * Drives on-screen joysticks with simulated touches and reads the result from the knob's position,
 * the canvas group's alpha and the virtual axes. One fixture builds a whole rig, where a work area
 * passes the touch on to an animated joystick; a table of drags calls a plain joystick directly.
 * The knob's offset from its rest position is held within 35 units and cut to whole units, and
 * divided by 35 it gives the axis value. Axes are found by name in a registry shared by the
 * sticks, so names must be set before a stick is switched on.
 */
#include "engine/render/CanvasGroup.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/input/SimulatedInput.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Widgets.h"
#include "foundation/control/AnimatedJoystick.h"
#include "foundation/control/InputManager.h"
#include "foundation/control/Joystick.h"
#include "foundation/control/JoystickWorkArea.h"
#include "foundation/control/VirtualJoystickStrategy.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>

namespace {

using Common::Control::AnimatedJoystick;
using Common::Control::InputManager;
using Common::Control::Joystick;
using Common::Control::JoystickWorkArea;
using engine::GameObject;
using engine::SimulatedInput;
using engine::VirtualInput;

class JoystickTest : public testsupport::EngineFixture {
protected:
    // A screen-wide work area with a joystick (base with a canvas group, knob) above it, built
    // inactive and then switched on, as a scene is.
    void BuildRig(const std::string& horizontal, const std::string& vertical) {
        canvas = engine::Widgets::MakeCanvas("Canvas");
        auto* rig = GameObject::Create("Rig", canvas);
        // A stick registers its axes when it is switched on, under the names it has at that
        // moment, so the rig stays off until names, canvas and group are set.
        rig->SetActive(false);
        rig->Transform().Stretch();
        auto* area = engine::Widgets::MakeImage(rig, "WorkArea", "", {0.0f, 0.0f}, engine::Color::Clear());
        area->Transform().Stretch();
        base = GameObject::Create("JoystickBase", rig);
        group = base->AddComponent<engine::CanvasGroup>();
        auto* knobImage = engine::Widgets::MakeImage(base, "Knob", "", {80.0f, 80.0f});
        // The knob lies above the work area, so it must not catch the pointer events meant for the
        // area.
        knobImage->raycastTarget = false;
        knob = &knobImage->GetGameObject();
        joystick = knob->AddComponent<AnimatedJoystick>();
        joystick->horizontalAxisName = horizontal;
        joystick->verticalAxisName = vertical;
        joystick->SetCanvasGroup(group);
        joystick->SetCanvas(canvas);
        area->GetGameObject().AddComponent<JoystickWorkArea>()->SetJoystick(base, joystick);
        rig->SetActive(true);
        Runner().Step();
    }

    // In the same coordinates as the base's position, so a knob at rest reads exactly where the
    // base stands.
    glm::vec2 Knob() const { return knob->Transform().Position(); }

    GameObject* canvas = nullptr;
    GameObject* base = nullptr;
    GameObject* knob = nullptr;
    engine::CanvasGroup* group = nullptr;
    AnimatedJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, TheJoystickComesUpUnderTheFingerAndTheKnobFollowsIt) {
    BuildRig("LeftHorizontal", "LeftVertical");
    InputManager manager;
    auto strategy = std::make_shared<Common::Control::Strategy::VirtualJoystickStrategy>();
    // Outside the -1 to 1 an axis can give, so the starting value can't be mistaken for a reading.
    glm::vec2 left{-9.0f, -9.0f};
    auto c = strategy->LeftManipulatorDirectionChanged.Add([&](glm::vec2 v) { left = v; });
    manager.ApplyStrategy(strategy);
    EXPECT_EQ(group->alpha, 0.0f) << "hidden until touched";

    SimulatedInput::PointerDown({400.0f, 300.0f});
    Runner().Step();
    EXPECT_EQ(base->Transform().Position(), glm::vec2(400.0f, 300.0f));
    EXPECT_EQ(Knob(), glm::vec2(400.0f, 300.0f));
    EXPECT_TRUE(joystick->Fading());

    // The drag starts 12 units away: the joystick is placed there again, the knob at rest.
    SimulatedInput::PointerMove({412.0f, 300.0f});
    Runner().Step();
    EXPECT_EQ(base->Transform().Position(), glm::vec2(412.0f, 300.0f));
    EXPECT_EQ(Knob(), glm::vec2(412.0f, 300.0f));
    EXPECT_EQ(VirtualInput::GetAxis("LeftHorizontal"), 0.0f);
    EXPECT_GT(group->alpha, 0.0f) << "fading in";

    struct Step {
        glm::vec2 pointer;
        glm::vec2 knob;
        float horizontal, vertical;
    };
    // Offsets count from the joystick's place at (412, 300). The pointer at 512 is 100 units off,
    // so the knob stops at 412 + 35 = 447 and the axis reads 1; at 422.7 the offset of 10.7 is cut
    // to 10, which gives 10 / 35.
    const Step steps[] = {
        {{512.0f, 300.0f}, {447.0f, 300.0f}, 1.0f, 0.0f},             // held at the range
        {{432.0f, 310.0f}, {432.0f, 310.0f}, 20.0f / 35, 10.0f / 35},  // inside the range
        {{422.7f, 300.0f}, {422.0f, 300.0f}, 10.0f / 35, 0.0f},        // whole units only
        {{312.0f, 300.0f}, {377.0f, 300.0f}, -1.0f, 0.0f},
    };
    for (const auto& s : steps) {
        SimulatedInput::PointerMove(s.pointer);
        Runner().Step();
        EXPECT_NEAR(Knob().x, s.knob.x, 1e-3f);
        EXPECT_NEAR(Knob().y, s.knob.y, 1e-3f);
        EXPECT_NEAR(VirtualInput::GetAxis("LeftHorizontal"), s.horizontal, 1e-5f);
        EXPECT_NEAR(VirtualInput::GetAxis("LeftVertical"), s.vertical, 1e-5f);
    }
    // As long as one fixed step, so that the manager polls the strategy and the axes reach the
    // callback.
    Runner().Step(0.02);
    EXPECT_NEAR(left.x, -1.0f, 1e-5f) << "the strategy reads the joystick's axes";

    // Released while the fade-in still runs: back at rest, both axes 0, fading out.
    float alphaAtRelease = group->alpha;
    // With the fade-in already finished, the release would interrupt nothing and the comparison of
    // alphas below would prove little.
    ASSERT_LT(alphaAtRelease, 1.0f);
    SimulatedInput::PointerUp({312.0f, 300.0f});
    Runner().Step();
    EXPECT_EQ(Knob(), glm::vec2(412.0f, 300.0f));
    EXPECT_EQ(VirtualInput::GetAxis("LeftHorizontal"), 0.0f);
    EXPECT_EQ(VirtualInput::GetAxis("LeftVertical"), 0.0f);
    EXPECT_TRUE(joystick->Fading());
    Runner().Step();
    EXPECT_LT(group->alpha, alphaAtRelease);
    Runner().RunSeconds(0.6);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(joystick->Fading());
    // The strategy learns of the release only when it is polled again, so another fixed step is
    // needed before the direction is back at zero.
    Runner().Step(0.02);
    EXPECT_EQ(left, glm::vec2(0.0f, 0.0f));

    // A full touch fades all the way in.
    SimulatedInput::PointerDown({800.0f, 600.0f});
    Runner().RunSeconds(0.6);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(base->Transform().Position(), glm::vec2(800.0f, 600.0f));
    EXPECT_EQ(log.Errors(), 0);
    c.Disconnect();
}

// Dragging a joystick at rest in the lower-left corner, as the sticks' rules give it.
struct DragCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    Joystick::AxisOption axes;
    glm::vec2 pointer;
    glm::vec2 knob;
    // Expected axis values: the knob's offset divided by 35, or 0.42 where the stick leaves the
    // other control's axis alone.
    float horizontal, vertical;
};

class JoystickDragTable : public testsupport::EngineFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTable, TheKnobMovesWithinTheRangeInWholeUnits) {
    const auto& c = GetParam();
    auto horizontal = std::make_shared<engine::VirtualAxis>("Horizontal");
    // A value that none of the drags produces, so reading 0.42 later means the stick did not write
    // to this axis.
    horizontal->Update(0.42f);
    VirtualInput::RegisterVirtualAxis(horizontal);  // another control's axis, left alone unless driven

    auto* object = GameObject::Create("Knob");
    object->SetActive(false);
    // Anchoring at the corner puts the rest position at the origin, so the table's pointer
    // positions are offsets as well.
    object->Transform().anchorMin = object->Transform().anchorMax = {0.0f, 0.0f};
    auto* stick = object->AddComponent<Joystick>();
    stick->axesToUse = c.axes;
    object->SetActive(true);
    Runner().Step();
    // The knob positions in the table hold only for a stick resting at the origin, so nothing
    // further is checked if it rests elsewhere.
    ASSERT_EQ(stick->StartPosition(), glm::vec3(0.0f));

    engine::PointerEventData data;
    data.position = c.pointer;
    stick->Init(data);
    EXPECT_NEAR(object->Transform().Position().x, c.knob.x, 1e-4f) << c.name;
    EXPECT_NEAR(object->Transform().Position().y, c.knob.y, 1e-4f) << c.name;
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), c.horizontal, 1e-5f) << c.name;
    EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), c.vertical, 1e-5f) << c.name;

    stick->OnPointerUp(data);
    EXPECT_EQ(object->Transform().Position(), glm::vec2(0.0f, 0.0f));
}

using Axes = Joystick::AxisOption;
// The diagonal row shows the order of the two limits: (-100, -100) is about 141.4 long, pulling it
// onto the circle of 35 gives about -24.75 on each axis, and cutting towards zero leaves -24.
// Rounding down would give -25 and put the knob outside the circle.
INSTANTIATE_TEST_SUITE_P(
    Pointers, JoystickDragTable,
    ::testing::Values(DragCase{"far_right_holds_at_the_range", Axes::Both, {100, 0}, {35, 0}, 1.0f, 0.0f},
                      DragCase{"inside_the_range", Axes::Both, {20, 10}, {20, 10}, 20.0f / 35, 10.0f / 35},
                      DragCase{"truncated_to_whole_units", Axes::Both, {10.7f, 0}, {10, 0}, 10.0f / 35, 0.0f},
                      DragCase{"diagonal_on_the_circle", Axes::Both, {-100, -100}, {-24, -24}, -24.0f / 35, -24.0f / 35},
                      DragCase{"only_vertical_leaves_x", Axes::OnlyVertical, {20, 10}, {0, 10}, 0.42f, 10.0f / 35},
                      DragCase{"only_horizontal_leaves_y", Axes::OnlyHorizontal, {20, 10}, {20, 0}, 20.0f / 35, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoystickGeometryTest, GetRadiusKeepsPointsInsideAndPullsOthersOntoTheCircle) {
    EXPECT_EQ(Joystick::GetRadius({0, 0}, {3, 4}, 5), glm::vec2(3, 4));
    // The point is 10 away from the centre with a radius of 5, so its offset is halved from (6, 8)
    // to (3, 4).
    EXPECT_EQ(Joystick::GetRadius({0, 0}, {6, 8}, 5), glm::vec2(3, 4));
    EXPECT_EQ(Joystick::GetRadius({10, 10}, {10, 30}, 5), glm::vec2(10, 15));
    // Point and centre coincide and the radius is 0, so a length of 0 must not end up as a
    // divisor.
    EXPECT_EQ(Joystick::GetRadius({1, 1}, {1, 1}, 0), glm::vec2(1, 1));
}

TEST_F(JoystickTest, RightSticksShareTheirAxesOtherNamesAreRegisteredByEach) {
    // Builds the stick switched off, for the names have to be in place before it registers, and
    // returns the object so that the test can switch it off and on.
    auto make = [](const std::string& h, const std::string& v) {
        auto* object = GameObject::Create("Stick");
        object->SetActive(false);
        auto* stick = object->AddComponent<Joystick>();
        stick->horizontalAxisName = h;
        stick->verticalAxisName = v;
        object->SetActive(true);
        return object;
    };
    auto* right1 = make("RightHorizontal", "RightVertical");
    auto shared = VirtualInput::VirtualAxisReference("RightHorizontal");
    auto* right2 = make("RightHorizontal", "RightVertical");
    // Still the same axis object: the second right stick joined the registered one instead of
    // replacing it.
    EXPECT_EQ(VirtualInput::VirtualAxisReference("RightHorizontal"), shared);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    make("Horizontal", "Vertical");
    make("Horizontal", "Vertical");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Horizontal"), 1) << "a second plain stick takes the name over";

    // Disabling a right stick removes the shared axes by name, for the other stick as well.
    right1->SetActive(false);
    EXPECT_FALSE(VirtualInput::AxisExists("RightHorizontal"));
    EXPECT_FALSE(VirtualInput::AxisExists("RightVertical"));
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
    // Both right sticks are off before the first comes back, so the axis found afterwards can only
    // be its own registration.
    right2->SetActive(false);
    right1->SetActive(true);
    EXPECT_TRUE(VirtualInput::AxisExists("RightHorizontal"));
    // Switching on registers a new axis; the one removed earlier is not brought back, so a
    // reference kept from before no longer belongs to the name.
    EXPECT_NE(VirtualInput::VirtualAxisReference("RightHorizontal"), shared);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
