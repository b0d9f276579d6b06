/*
 * Checks how rectangles are placed on a 1920 x 1080 canvas and how simulated keys and text reach
 * the input queries. The placement tests set layout fields or world values on a transform and read
 * back world bounds, positions, angles and corners. The input test queues events and needs a
 * Runner step before they can be seen. Both suite names are aliases of the same engine fixture.
 */
#include "tests/support/EngineFixture.h"

#include "engine/input/Input.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Widgets.h"

#include <cmath>

namespace {

using engine::GameObject;
using engine::Rect;

using RectTransformTest = testsupport::EngineFixture;

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect world;  // expected corners on the 1920 x 1080 canvas
    };
    // With equal anchors sizeDelta is the size itself: the top-left case puts the pivot at (10,
    // 1080 - 10) and extends 200 right and 100 down, to y 970. With spread anchors it is added to
    // their span: the stretched case is 1920 - 40 = 1880 wide and 1080 - 20 = 1060 high, so x runs
    // from 20 to 1900.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{860, 490}, {1060, 590}}},
        {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, {{960, 440}, {1160, 540}}},
        {"upper-left pivot at the top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 100}, {{10, 970}, {210, 1070}}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {{20, 10}, {1900, 1070}}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {{0, 0}, {1920, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::Create(c.name, canvas);
        auto& t = o->Transform();
        t.anchorMin = c.anchorMin;
        t.anchorMax = c.anchorMax;
        t.pivot = c.pivot;
        t.anchoredPosition = c.position;
        t.sizeDelta = c.size;
        Rect bounds = t.WorldBounds();
        EXPECT_NEAR(bounds.min.x, c.world.min.x, 0.01);
        EXPECT_NEAR(bounds.min.y, c.world.min.y, 0.01);
        EXPECT_NEAR(bounds.max.x, c.world.max.x, 0.01);
        EXPECT_NEAR(bounds.max.y, c.world.max.y, 0.01);
    }
}

TEST_F(RectTransformTest, WorldPlacementComposesRotationAndScaleAndRoundTrips) {
    GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
    GameObject* parent = GameObject::Create("parent", canvas);
    // The pivot lands at (960 + 100, 540), the point that the rotation and scale below turn
    // around.
    parent->Transform().Place({0.5f, 0.5f}, {400, 200}, {100, 0});
    parent->Transform().localRotation = 90;
    parent->Transform().localScale = {2, 2, 1};
    GameObject* child = GameObject::Create("child", parent);
    child->Transform().Place({1, 0.5f}, {10, 10});  // the parent's right edge centre
    glm::vec2 p = child->Transform().Position();
    // The parent's right edge (200 units from its pivot) turned to point up and doubled.
    EXPECT_NEAR(p.x, 1060, 0.01);
    EXPECT_NEAR(p.y, 540 + 400, 0.01);
    EXPECT_NEAR(child->Transform().WorldRotation(), 90, 0.01);
    EXPECT_EQ(child->Transform().LossyScale(), glm::vec2(2, 2));

    child->Transform().SetPosition({300, 200});
    glm::vec2 back = child->Transform().Position();
    EXPECT_NEAR(back.x, 300, 0.01);
    EXPECT_NEAR(back.y, 200, 0.01);
    // The parent already contributes 90 degrees, so the local angle must become 30 - 90 = -60.
    child->Transform().SetWorldRotation(30);
    EXPECT_NEAR(child->Transform().localRotation, -60, 0.01);
    auto corners = child->Transform().GetWorldCorners();
    // The child is 10 units wide and inherits the parent's scale of 2, hence the length of 20
    // below.
    glm::vec2 side = corners[3] - corners[0];  // lower edge, left to right
    EXPECT_NEAR(std::atan2(side.y, side.x) * 180 / 3.14159265, 30, 0.01);
    EXPECT_NEAR(glm::length(side), 20, 0.01);
}

using InputTest = testsupport::EngineFixture;

TEST_F(InputTest, TheBackKeyIsDownForExactlyOneFrame) {
    engine::SimulatedInput::PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(engine::Input::BackKeyDown()) << "queued input waits for the next frame";
    Runner().Step();
    EXPECT_TRUE(engine::Input::BackKeyDown());
    EXPECT_TRUE(engine::Input::BackKeyAsked());
    // One simulated press delivers both key down and key up in the same frame.
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Escape));
    Runner().Step();
    EXPECT_FALSE(engine::Input::BackKeyDown());
    // Two calls before one step are joined in order, and the second checks that a character
    // outside ASCII arrives whole.
    engine::SimulatedInput::Type("ab");
    engine::SimulatedInput::Type("ё");
    Runner().Step();
    EXPECT_EQ(engine::Input::InputString(), "abё");
}

}  // namespace
