/*
 * Drives simulated pointer input through the event system and checks which objects react and in
 * what order. A test places squares or widgets on a canvas, issues presses, clicks or drags at
 * screen points, lets the runner step and then compares the results. Handlers on the squares write
 * to one shared log, so the order between objects shows as well as the order within one. Later
 * siblings lie in front of earlier ones, which several tests use to decide who is on top.
 */
#include "tests/support/EngineFixture.h"

#include "engine/ui/Button.h"
#include "engine/render/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/render/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Widgets.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::PointerEventData;
using engine::SimulatedInput;
using engine::Widgets;

// Records every pointer phase it receives, and consumes the ones it is told to.
class PhaseRecorder : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IDropHandler {
public:
    // The log is borrowed and must outlive the component. Passing false for `consume` makes a
    // recorder that notes events and lets them travel on to its ancestors.
    PhaseRecorder(std::string name, std::vector<std::string>* log, bool consume = true)
        : name(std::move(name)), log(log), consume(consume) {}

    bool OnPointerDown(PointerEventData&) override { return Note("down"); }
    bool OnPointerUp(PointerEventData&) override { return Note("up"); }
    bool OnPointerClick(PointerEventData&) override { return Note("click"); }
    bool OnPointerEnter(PointerEventData&) override { return Note("enter"); }
    bool OnPointerExit(PointerEventData&) override { return Note("exit"); }
    bool OnBeginDrag(PointerEventData&) override { return Note("begin drag"); }
    bool OnDrag(PointerEventData&) override { return Note("drag"); }
    bool OnEndDrag(PointerEventData&) override { return Note("end drag"); }
    bool OnDrop(PointerEventData&) override { return Note("drop"); }

private:
    bool Note(const std::string& phase) {
        // Consecutive drags are noted once: the count depends on the steps, the order does not.
        std::string entry = name + ":" + phase;
        // Compares with the last entry of the shared log, so a drag noted after another object's
        // or another phase's entry counts as new. That is why "source:drag" can appear more than
        // once in a drag.
        if (!(phase == "drag" && !log->empty() && log->back() == entry)) log->push_back(entry);
        // Becomes the handler's answer to the event system: true ends the climb through the
        // parents.
        return consume;
    }
    std::string name;
    // Shared by all recorders of a test.
    std::vector<std::string>* log;
    bool consume;
};

class PointerEvents : public testsupport::EngineFixture {
protected:
    // Each test gets a fresh fixture, and with it an empty canvas and an empty log.
    PointerEvents() { canvas = Widgets::MakeCanvas("Canvas"); }

    // A hit-testable square at `position` (canvas units from the centre).
    GameObject* Square(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size = {200, 200}) {
        // The image is what makes the square hit-testable; a test can turn that off through
        // raycastTarget. For a nested square the position is relative to its parent.
        auto* image = Widgets::MakeImage(parent, name, "", size);
        image->Transform().anchoredPosition = position;
        return &image->GetGameObject();
    }
    static glm::vec2 Center(const GameObject* o) { return SimulatedInput::CenterOf(*o); }

    GameObject* canvas;
    std::vector<std::string> calls;
};

TEST_F(PointerEvents, ADragOntoATargetRunsThePhasesInTheirFixedOrder) {
    GameObject* source = Square("source", canvas, {-400, 0});
    GameObject* target = Square("target", canvas, {400, 0});
    source->AddComponent<PhaseRecorder>("source", &calls);
    target->AddComponent<PhaseRecorder>("target", &calls);
    // The squares reach 100 units either side of their centres, which leaves a gap of 600 between
    // them. The 800 units in 8 steps therefore include points over neither square.
    SimulatedInput::Drag(Center(source), Center(target), 8);
    Runner().Step();
    // The source keeps receiving drags after the pointer has left it, and it also gets the
    // release. The drop goes to the object under the pointer, before the source hears that the
    // drag ended. No click appears, as the release is not over the source.
    EXPECT_EQ(calls, (std::vector<std::string>{"source:enter", "source:down", "source:begin drag", "source:drag",
                                               "source:exit", "source:drag", "target:enter", "source:drag", "source:up",
                                               "target:drop", "source:end drag", "target:exit"}));
}

TEST_F(PointerEvents, AClickGoesToTheTopmostTargetOnly) {
    GameObject* below = Square("below", canvas, {0, 0});
    // Made later, so it lies in front. It covers x from -50 to 150, the lower square from -100 to
    // 100.
    GameObject* above = Square("above", canvas, {50, 0});
    below->AddComponent<PhaseRecorder>("below", &calls);
    above->AddComponent<PhaseRecorder>("above", &calls);
    // x = 20 is inside both squares, and the lower one must hear nothing, not even an enter.
    SimulatedInput::Click(Center(below) + glm::vec2(20, 0));
    Runner().Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"above:enter", "above:down", "above:up", "above:click", "above:exit"}));
    calls.clear();
    // x = -80 is left of the upper square's edge at -50.
    SimulatedInput::Click(Center(below) - glm::vec2(80, 0));  // where only the lower square is
    Runner().Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"below:enter", "below:down", "below:up", "below:click", "below:exit"}));
}

// The hit list looks past the topmost object: everything under the point that takes the
// pointer, topmost first, without graphics that refuse it and without what the point misses.
TEST_F(PointerEvents, TheHitListRunsFrontToBack) {
    GameObject* below = Square("below", canvas, {0, 0});
    GameObject* refusing = Square("refusing", canvas, {0, 0});
    // Lies over `below` at the same place, yet must neither appear in the list nor hide what is
    // under it.
    refusing->GetComponent<engine::Image>()->raycastTarget = false;
    GameObject* above = Square("above", canvas, {50, 0});
    GameObject* aside = Square("aside", canvas, {600, 0});
    (void)aside;
    Runner().Step();
    auto* events = engine::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    glm::vec2 at = Center(below) + glm::vec2(20, 0);
    // The point is inside `below`, `refusing` and `above`, but 480 units short of `aside`. Raycast
    // returns the first entry of this list.
    EXPECT_EQ(events->RaycastAll(at), (std::vector<GameObject*>{above, below}));
    EXPECT_EQ(events->Raycast(at), above);
    // 400 units up is beyond every square, and the canvas itself does not count as a hit.
    EXPECT_EQ(events->RaycastAll(Center(below) + glm::vec2(0, 400)), std::vector<GameObject*>{});
}

TEST_F(PointerEvents, EventsBubbleUpToTheFirstHandlerThatConsumes) {
    GameObject* outer = Square("outer", canvas, {0, 0}, {600, 600});
    GameObject* middle = Square("middle", outer, {0, 0}, {400, 400});
    // Has no handler of its own: it is the object that is hit, and the events climb from it to its
    // parents.
    GameObject* inner = Square("inner", middle, {0, 0}, {200, 200});
    outer->AddComponent<PhaseRecorder>("outer", &calls);
    middle->AddComponent<PhaseRecorder>("middle", &calls, false);  // looks, does not consume
    (void)inner;
    // Pressed without a release, so the log ends with the down phase.
    SimulatedInput::PointerDown(Center(inner));
    Runner().Step();
    // The nearest ancestor comes first. "outer:down" is there because the middle recorder returned
    // false; had it consumed the press, the climb would have ended at it.
    EXPECT_EQ(calls, (std::vector<std::string>{"middle:enter", "outer:enter", "middle:down", "outer:down"}));
}

TEST_F(PointerEvents, ReleasingAwayFromThePressedButtonDoesNotClick) {
    int clicks = 0;
    auto* button = Widgets::MakeButton(canvas, "Button", "OK", {300, 100}, [&] { ++clicks; });
    glm::vec2 at = Center(&button->GetGameObject());
    SimulatedInput::PointerDown(at);
    // The button reaches 150 units from its centre, so the release 600 away is well outside.
    SimulatedInput::PointerUp(at + glm::vec2(600, 0));
    Runner().Step();
    EXPECT_EQ(clicks, 0);
    // A full click afterwards counts once, so the abandoned press leaves nothing behind that
    // blocks or doubles it.
    SimulatedInput::ClickOn(button->GetGameObject());
    Runner().Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, CanvasGroupsAndMasksDecideWhatCanBeHit) {
    struct Case {
        const char* name;
        bool blocksRaycasts;
        bool interactable;
        bool clickInsideMask;
        // A click needs a group that blocks raycasts, a group that is interactable and a point
        // inside the mask; each later case takes away one of the three.
        int expectedClicks;
    };
    const Case cases[] = {
        {"open group, inside the mask", true, true, true, 1},
        {"group not blocking raycasts", false, true, true, 0},
        {"group not interactable", true, false, true, 0},
        {"outside the mask", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* mask = Square(std::string("mask ") + c.name, canvas, {0, 0}, {300, 300});
        // The mask's own image must not take the pointer, so that the outcome depends on the
        // button, the group and the clipping.
        mask->GetComponent<engine::Image>()->raycastTarget = false;
        mask->AddComponent<engine::RectMask2D>();
        auto* group = mask->AddComponent<engine::CanvasGroup>();
        group->blocksRaycasts = c.blocksRaycasts;
        group->interactable = c.interactable;
        int clicks = 0;
        // Wider than its mask: the button reaches 300 units from the centre, the mask 150.
        auto* button = Widgets::MakeButton(mask, "Button", "B", {600, 100}, [&] { ++clicks; });
        // The offset of 250 is inside the button's rectangle and outside the mask, so it is the
        // clipping that stops the click.
        glm::vec2 at = Center(&button->GetGameObject()) + glm::vec2(c.clickInsideMask ? 0.0f : 250.0f, 0.0f);
        SimulatedInput::Click(at);
        Runner().Step();
        EXPECT_EQ(clicks, c.expectedClicks);
        // The next case builds at the same place, so the old mask has to be gone by then. The
        // button's callback also refers to `clicks`, which ends with this pass of the loop.
        GameObject::DestroyImmediate(mask);
    }
}

TEST_F(PointerEvents, RotatedAndScaledObjectsAreHitWhereTheyAreDrawn) {
    GameObject* bar = Square("bar", canvas, {0, 0}, {400, 40});
    bar->Transform().localRotation = 90;  // now tall and thin
    bar->AddComponent<PhaseRecorder>("bar", &calls);
    glm::vec2 c = Center(bar);
    // Unturned, the bar reaches 200 sideways and 20 up, so this point would hit it. Turned, it
    // reaches 20 sideways and misses.
    SimulatedInput::Click(c + glm::vec2(150, 0));
    Runner().Step();
    EXPECT_TRUE(calls.empty()) << "outside the turned bar";
    // The reverse: 150 up is within the turned bar and outside the unturned one.
    SimulatedInput::Click(c + glm::vec2(0, 150));
    Runner().Step();
    EXPECT_FALSE(calls.empty());
}

TEST_F(PointerEvents, DraggingAScrollViewTakesTheClickAwayFromItsButtons) {
    auto* scroll = Widgets::MakeScrollView(canvas, "Scroll", {600, 400});
    int clicks = 0;
    std::vector<engine::Button*> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(Widgets::MakeButton(scroll->content.Get(), "Row", "Row", {500, 100}, [&] { ++clicks; }));
    engine::Button* first = rows[0];
    // Lets the engine process the new rows before their positions are read.
    Runner().Step();
    float before = scroll->content->Transform().anchoredPosition.y;
    glm::vec2 at = Center(&first->GetGameObject());
    // The content follows the pointer, so the pressed button is still under it at the release.
    // What stops the click is the drag, not leaving the button.
    SimulatedInput::Drag(at, at + glm::vec2(0, 200), 10);
    Runner().Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->content->Transform().anchoredPosition.y - before, 200.0f, 1.0f);
    SimulatedInput::ClickOn(first->GetGameObject());
    Runner().Step();
    EXPECT_EQ(clicks, 0) << "the first row is scrolled out of the clipped view";
    // The fourth row is still in the 400-unit view after scrolling by 200. Its click counts, so
    // the drag held back its own click and not the later ones.
    SimulatedInput::ClickOn(rows[3]->GetGameObject());
    Runner().Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
