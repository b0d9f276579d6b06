/*
 * Checks where layout groups put their children and when the layout pass reaches each group. The
 * fixture makes a box of known size on a canvas; a test adds a group and children, runs one step
 * so the layout takes place, and reads the children's rectangles from the box's upper-left corner.
 * Expected positions are worked out by hand from padding, spacing and sizes. The last test
 * replaces the real groups with ones that only note their calls, so it compares the order of
 * passes instead of positions.
 */
#include "tests/support/EngineFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Widgets;

class Layout : public testsupport::EngineFixture {
protected:
    Layout() {
        canvas = Widgets::MakeCanvas("Canvas");
        box = GameObject::Create("Box", canvas);
        box->Transform().Place({0.5f, 0.5f}, {1000, 400});
    }
    // Each child asks for a height of 50. With the default flexible width of -1 it takes no share
    // of extra room, as the first test shows.
    GameObject* AddChild(const std::string& name, float preferredWidth, float flexibleWidth = -1) {
        GameObject* child = GameObject::Create(name, box);
        auto* element = child->AddComponent<engine::LayoutElement>();
        element->preferredWidth = preferredWidth;
        element->preferredHeight = 50;
        element->flexibleWidth = flexibleWidth;
        return child;
    }
    // The child's rectangle in the box's space, measured from the box's upper-left corner
    // (x right, y down), as layout groups place them.
    Rect Placed(GameObject* child) {
        // Corner 1 is the upper left and corner 3 the lower right. Going through world space and
        // back lets a child be measured whatever its own anchors are.
        auto corners = child->Transform().GetWorldCorners();
        glm::vec2 upperLeft = box->Transform().InverseTransformPoint(corners[1]);
        glm::vec2 lowerRight = box->Transform().InverseTransformPoint(corners[3]);
        Rect r = box->Transform().GetRect();
        // Flips y by measuring down from the box's top edge. In a box spanning -500..500 by
        // -200..200, the point (-490, 195) becomes (10, 5).
        return {{upperLeft.x - r.min.x, r.max.y - upperLeft.y}, {lowerRight.x - r.min.x, r.max.y - lowerRight.y}};
    }
    GameObject* canvas;
    GameObject* box;
};

TEST_F(Layout, AHorizontalGroupSharesExtraRoomByFlexibleSize) {
    auto* group = box->AddComponent<engine::HorizontalLayoutGroup>();
    // Left, right, top, bottom: the 10 shows in the first child's x, the 20 in the last one's end
    // at 980 and the top 5 in y.
    group->padding = {10, 20, 5, 5};
    group->spacing = 10;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    GameObject* fixed = AddChild("fixed", 200);
    GameObject* flexA = AddChild("a", 100, 1);
    GameObject* flexB = AddChild("b", 100, 3);
    Runner().Step();
    // 1000 - padding 30 - spacing 20 - preferred 400 = 550 extra, shared 1 : 3.
    EXPECT_NEAR(Placed(fixed).min.x, 10, 0.01);
    EXPECT_NEAR(Placed(fixed).Width(), 200, 0.01);
    // Behind the left padding, the fixed child and one gap: 10 + 200 + 10 = 220.
    EXPECT_NEAR(Placed(flexA).min.x, 220, 0.01);
    EXPECT_NEAR(Placed(flexA).Width(), 100 + 137.5, 0.01);
    EXPECT_NEAR(Placed(flexB).Width(), 100 + 412.5, 0.01);
    // The last child starts at 220 + 237.5 + 10 = 467.5 and is 512.5 wide, so the row ends exactly
    // at the right padding, 1000 - 20.
    EXPECT_NEAR(Placed(flexB).max.x, 980, 0.01);
    EXPECT_NEAR(Placed(fixed).min.y, 5, 0.01);
    EXPECT_NEAR(Placed(fixed).Height(), 50, 0.01);
}

TEST_F(Layout, AVerticalGroupHonoursAlignmentAndIgnoredChildren) {
    auto* group = box->AddComponent<engine::VerticalLayoutGroup>();
    group->childAlignment = engine::ChildAlignment::LowerRight;
    group->childControlWidth = true;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->spacing = 10;
    GameObject* a = AddChild("a", 300);
    GameObject* skipped = AddChild("skipped", 300);
    // Taken out of the layout: it adds neither height nor spacing to the column, and the size
    // given to it next must survive the step.
    skipped->GetComponent<engine::LayoutElement>()->ignoreLayout = true;
    skipped->Transform().Place({0.5f, 0.5f}, {10, 10});
    GameObject* b = AddChild("b", 200);
    Runner().Step();
    // 110 units of content at the bottom of 400; each row at the right edge.
    EXPECT_NEAR(Placed(a).min.y, 290, 0.01);
    EXPECT_NEAR(Placed(b).max.y, 400, 0.01);
    EXPECT_NEAR(Placed(a).max.x, 1000, 0.01);
    // The narrower child keeps its preferred 200 and ends at the right edge: 1000 - 200 = 800.
    EXPECT_NEAR(Placed(b).min.x, 800, 0.01);
    EXPECT_EQ(skipped->Transform().sizeDelta, glm::vec2(10, 10));
}

TEST_F(Layout, AGridFillsRowsFromItsCorner) {
    auto* grid = box->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(GameObject::Create("c" + std::to_string(i), box));
    Runner().Step();
    struct Expect {
        int index;
        float x, y;
    };
    // Columns repeat every 100 + 10 units and rows every 50 + 20. Cell 2 is at 2 * 110 = 220; cell
    // 4 is the second cell of the second row, at (110, 70).
    for (Expect e : {Expect{0, 0, 0}, Expect{2, 220, 0}, Expect{3, 0, 70}, Expect{4, 110, 70}}) {
        SCOPED_TRACE(e.index);
        EXPECT_NEAR(Placed(cells[e.index]).min.x, e.x, 0.01);
        EXPECT_NEAR(Placed(cells[e.index]).min.y, e.y, 0.01);
        EXPECT_NEAR(Placed(cells[e.index]).Width(), 100, 0.01);
    }
    grid->startCorner = engine::GridLayoutGroup::Corner::UpperRight;
    Runner().Step();
    // Three columns take 3 * 100 + 2 * 10 = 320 units. The first cell now fills the rightmost of
    // them, at 320 - 100 = 220; the block itself stays at the left of the box.
    EXPECT_NEAR(Placed(cells[0]).min.x, 220, 0.01);
}

TEST_F(Layout, AFitterSizesAColumnToItsTextsAndTheCanvasFollowsTheScreen) {
    auto* group = box->AddComponent<engine::VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    auto* fitter = box->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    auto* text = Widgets::MakeText(box, "Text", "one two three four five six seven eight nine ten", 40, {0, 0});
    text->wordWrap = true;
    Runner().Step();
    // The height at the box's first width of 1000, kept to compare with the narrow box below.
    float oneLine = box->Transform().GetRect().Height();
    box->Transform().sizeDelta.x = 300;
    Runner().Step();
    EXPECT_GT(box->Transform().GetRect().Height(), oneLine * 2.5f) << "wrapped at the narrower width";

    engine::Screen::SetSize(1280, 1024);  // taller than 16:9: the canvas gets the extra height
    // No step runs in between, so the canvas must follow the screen as soon as its size is set.
    // The width stays 1920, or 1.5 units to a pixel, and the height becomes 1024 * 1.5 = 1536.
    EXPECT_EQ(canvas->Transform().GetRect().Width(), 1920.0f);
    EXPECT_NEAR(canvas->Transform().GetRect().Height(), 1536.0f, 0.01);
}

// A group that notes each pass it is given, to show which groups the layout reaches and in what
// order.
class NotingGroup : public engine::LayoutGroup {
public:
    // The list belongs to the test and is only pointed to, so it must live as long as steps are
    // run with this group.
    explicit NotingGroup(std::vector<std::string>* passes) : passes(passes) {}
    void Measure(int axis) override { passes->push_back("measure " + GetGameObject().Name() + " " + std::to_string(axis)); }
    void Arrange(int axis) override { passes->push_back("arrange " + GetGameObject().Name() + " " + std::to_string(axis)); }

private:
    std::vector<std::string>* passes;
};

// The layout finds the objects that lay out once and keeps them while nothing is added, removed,
// shown or hidden: each kind of change must still be seen on the next frame, the order stay
// children-first to measure and parents-first to arrange, and nothing hidden or gone be reached.
TEST_F(Layout, GroupsAreLaidOutInOrderAndChangesToWhichOnesAreSeenOnTheNextFrame) {
    std::vector<std::string> passes;
    box->AddComponent<NotingGroup>(&passes);
    GameObject* inner = GameObject::Create("Inner", box);
    inner->AddComponent<NotingGroup>(&passes);
    // Has no group at first and so appears in no pass, until one is added below.
    GameObject* plain = GameObject::Create("Plain", box);
    GameObject* other = GameObject::Create("Other", canvas);
    other->AddComponent<NotingGroup>(&passes);
    // Runs one step and returns a copy of the passes it caused, so a list kept from one frame is
    // not changed by the next.
    auto frame = [&] {
        passes.clear();
        Runner().Step();
        return passes;
    };
    // One root: the whole canvas is measured, then arranged, for each axis.
    const std::vector<std::string> all{"measure Inner 0", "measure Box 0",   "measure Other 0", "arrange Box 0",
                                       "arrange Inner 0", "arrange Other 0", "measure Inner 1", "measure Box 1",
                                       "measure Other 1", "arrange Box 1",   "arrange Inner 1", "arrange Other 1"};
    EXPECT_EQ(frame(), all);
    // The second frame repeats every pass, which shows that keeping the list of groups does not
    // skip the layout itself.
    EXPECT_EQ(frame(), all) << "an unchanged frame";

    plain->AddComponent<NotingGroup>(&passes);
    std::vector<std::string> added = frame();
    EXPECT_EQ(std::count(added.begin(), added.end(), "arrange Plain 0"), 1) << "a group added to a plain object";
    // A child is measured before its parent. If the pass for Plain were missing, the search would
    // give the end of the list and the comparison would fail too.
    EXPECT_LT(std::find(added.begin(), added.end(), "measure Plain 0"), std::find(added.begin(), added.end(), "measure Box 0"));

    box->SetActive(false);
    // Hiding the box also takes out Inner and Plain below it, while its sibling Other goes on as
    // before.
    EXPECT_EQ(frame(), (std::vector<std::string>{"measure Other 0", "arrange Other 0", "measure Other 1", "arrange Other 1"}))
        << "a hidden subtree";
    box->SetActive(true);
    // Two changes fall between the same two frames: the box comes back and one of its children
    // goes. The result must be the very first list again.
    GameObject::DestroyImmediate(plain);
    EXPECT_EQ(frame(), all) << "shown again, the destroyed one gone";

    // Only the component is switched off; its object stays active, so this is a different change
    // from hiding.
    inner->GetComponent<NotingGroup>()->SetEnabled(false);
    std::vector<std::string> disabled = frame();
    EXPECT_EQ(std::count(disabled.begin(), disabled.end(), "measure Inner 0"), 0) << "a disabled group";

    // The holder has no group of its own, so the layout must look below it to find the new one. It
    // is the canvas's last child, hence the last arrange of axis 1 is Later's.
    GameObject* later = GameObject::Create("Later", GameObject::Create("Holder", canvas));
    later->AddComponent<NotingGroup>(&passes);
    std::vector<std::string> created = frame();
    EXPECT_EQ(created.back(), "arrange Later 1") << "an object created with its group, last in the hierarchy";
}

}  // namespace
