/*
 * Runs tweens on a stepped clock and checks positions, scales and completion counts at chosen
 * moments. The tests set up an element, start it through the controller, directly or as part of a
 * sequence, and then advance time with RunSeconds. Those steps add up within a test, so each check
 * depends on all the runs before it. Most end checks run about 0.01 s past the computed end, so
 * that the last step has surely passed it.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/Screen.h"
#include "engine/tween/TweenAnimation.h"
#include "foundation/tweens/TweenElement.h"
#include "foundation/tweens/TweenElementsController.h"
#include "foundation/tweens/TweenSequence.h"

#include <string>
#include <vector>

namespace {

using Common::Tweens::TweenElement;
using Common::Tweens::TweenElementsController;
using Common::Tweens::TweenSequence;
using engine::GameObject;

class TweenElementTest : public testsupport::EngineFixture {
protected:
    // Both durations are one second, so a time after the delay is also the fraction of the tween
    // that has passed.
    TweenElement* MakeElement(const std::string& name = "Element") {
        auto* o = GameObject::Create(name);
        o->Transform().sizeDelta = {50, 50};
        auto* element = o->AddComponent<TweenElement>();
        element->duration = 1.0f;
        element->scaleDuration = 1.0f;
        return element;
    }
};

TEST_F(TweenElementTest, AMoveOfARectStartsAtItsStartAtOnceAndWaitsThereForItsDelay) {
    auto* element = MakeElement();
    auto* rect = GameObject::Create("Rect");
    // With a rect set, the move drives that object's anchored position and leaves the element's
    // own transform alone.
    element->tweenRectTranform = engine::Ptr<GameObject>(rect);
    int arrived = 0;
    TweenElementsController::SendElemement(element, {10, 20, 0}, {110, 220, 0}, [&] { ++arrived; }, 0.5f);
    EXPECT_EQ(rect->Transform().anchoredPosition, glm::vec2(10, 20)) << "placed before the delay";
    Runner().RunSeconds(0.4);
    EXPECT_EQ(rect->Transform().anchoredPosition, glm::vec2(10, 20)) << "waiting at its start";
    // This brings the clock to 0.4 + 1.11 = 1.51 s, just past the end at 0.5 delay + 1.0 duration.
    Runner().RunSeconds(1.11);
    EXPECT_EQ(rect->Transform().anchoredPosition, glm::vec2(110, 220));
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(element->Transform().anchoredPosition, glm::vec2(0, 0)) << "the element's own object stays";
}

TEST_F(TweenElementTest, AMoveWithoutARectFliesTheOwnWorldPosition) {
    auto* element = MakeElement();
    // Without a rect the element itself moves, in world coordinates, and the z of the end point
    // goes to localZ. The callback is left out, which must not cause an error on arrival.
    TweenElementsController::SendElemement(element, {100, 100, 0}, {900, 500, 2});
    EXPECT_EQ(element->Transform().Position(), glm::vec2(100, 100));
    Runner().RunSeconds(1.01);
    EXPECT_NEAR(element->Transform().Position().x, 900, 1e-3);
    EXPECT_NEAR(element->Transform().Position().y, 500, 1e-3);
    EXPECT_FLOAT_EQ(element->Transform().localZ, 2);
    EXPECT_EQ(log.Errors(), 0) << "no completion given completes silently";
}

// With separate axes, the axis whose end leads relative to the screen eases "normal".
TEST_F(TweenElementTest, SeparateAxesPickTheirEasingsByTheEndPointRelativeToTheScreen) {
    // The size is fixed because the choice of easing depends on it. For the end (1000, 100), x
    // covers 1000/1920 = 0.52 of the width and y 100/1080 = 0.09 of the height, so x leads. For
    // (100, 1000) the shares are 0.05 and 0.93, so y leads.
    engine::Screen::SetSize(1920, 1080);
    struct Case {
        glm::vec3 end;
        bool xNormal;
    };
    for (const Case& c : {Case{{1000, 100, 0}, true}, Case{{100, 1000, 0}, false}}) {
        auto* element = MakeElement();
        auto* rect = GameObject::Create("Rect");
        element->tweenRectTranform = engine::Ptr<GameObject>(rect);
        element->separateAxisEase = true;
        // These two easings are far apart at half time: linear gives 0.5 of the way and InQuad 0.5
        // * 0.5 = 0.25, so the position shows which axis got which.
        element->tangentEase = engine::Ease::Linear;
        element->normalEase = engine::Ease::InQuad;
        int arrived = 0;
        element->Move({0, 0, 0}, c.end, [&] { ++arrived; }, 0);
        Runner().RunSeconds(0.5);
        // In the first case the expected point is (250, 50), in the second (50, 250).
        glm::vec2 p = rect->Transform().anchoredPosition;
        float linearX = c.end.x * 0.5f, quadX = c.end.x * 0.25f;
        float linearY = c.end.y * 0.5f, quadY = c.end.y * 0.25f;
        EXPECT_NEAR(p.x, c.xNormal ? quadX : linearX, 0.5f) << c.end.x;
        EXPECT_NEAR(p.y, c.xNormal ? linearY : quadY, 0.5f) << c.end.x;
        // Each axis has its own tween, yet the callback must come once and not twice.
        Runner().RunSeconds(0.51);
        EXPECT_EQ(arrived, 1) << "completion on the y tween, both end together";
    }
}

TEST_F(TweenElementTest, ScaleAndShakeIgnoreTheirStartAndReadItAfterTheDelay) {
    auto* element = MakeElement();
    // The starting scale differs from the default of 1, so a tween that did not read the current
    // scale would show.
    element->GetGameObject().Transform().localScale = {2, 2, 2};
    int scaled = 0;
    TweenElementsController::ScaleElemement(element, {1, 1, 1}, [&] { ++scaled; });
    Runner().RunSeconds(0.1);
    EXPECT_GT(element->Transform().localScale.x, 1.5f) << "shrinks from 2, not from 0";
    EXPECT_LT(element->Transform().localScale.x, 2.0f);
    Runner().RunSeconds(1.0);
    EXPECT_EQ(element->Transform().localScale, glm::vec3(1, 1, 1));
    EXPECT_EQ(scaled, 1);

    int shaken = 0;
    TweenElementsController::ShakeElemement(element, {0.3f, 0.3f, 0}, [&] { ++shaken; }, 0.5f);
    Runner().RunSeconds(0.25);
    // The scale is changed at 0.25 s, inside the 0.5 s delay. Had the shake read its base when it
    // was started, it would swing around 1 and not 3.
    element->Transform().localScale = {3, 3, 3};
    Runner().RunSeconds(0.5);
    // At 0.75 s the shake is under way. The tolerance is its strength of 0.3 plus a little slack.
    EXPECT_NEAR(element->Transform().localScale.x, 3, 0.31f) << "shakes around the scale it had after the delay";
    Runner().RunSeconds(1.0);
    // At 1.75 s the shake, which ended at 1.5 s, must have put back the exact scale it began from.
    EXPECT_EQ(element->Transform().localScale, glm::vec3(3, 3, 3));
    EXPECT_EQ(shaken, 1);
}

TEST_F(TweenElementTest, AnAdditiveAnimationReplaysWithTheMovesDelayAddedToItsOwn) {
    auto* element = MakeElement();
    auto* pulse = element->GetGameObject().AddComponent<engine::TweenAnimation>();
    // With automatic play off, it is the move that sets this animation going.
    pulse->autoPlay = false;
    pulse->type = engine::TweenAnimation::Type::Scale;
    pulse->endValue = {2, 2, 2};
    pulse->duration = 0.2;
    pulse->delay = 0.1;
    element->additiveAnimation = engine::Ptr<engine::TweenAnimation>(pulse);
    // The move's 0.3 s is added to the animation's own 0.1 s, so the scaling runs from 0.4 s to
    // 0.6 s. The callback is null, which is allowed.
    TweenElementsController::SendElemement(element, {0, 0, 0}, {100, 0, 0}, nullptr, 0.3f);
    EXPECT_NEAR(pulse->TweenDelay(), 0.4, 1e-6);
    // At 0.35 s either delay alone would already have run out, so an unchanged scale proves that
    // they were summed. The next run reaches 0.65 s, after the end.
    Runner().RunSeconds(0.35);
    EXPECT_EQ(element->Transform().localScale, glm::vec3(1, 1, 1));
    Runner().RunSeconds(0.3);
    EXPECT_EQ(element->Transform().localScale, glm::vec3(2, 2, 2));
}

TEST_F(TweenElementTest, ASequenceStaggersItsElementsAfterTheDelayAndCompletesOnceWithTheLast) {
    auto* holder = GameObject::Create("Sequence");
    auto* sequence = holder->AddComponent<TweenSequence>();
    std::vector<TweenElement*> elements;
    for (int i = 0; i < 4; ++i) {
        auto* e = MakeElement("E" + std::to_string(i));
        // The sequence is given only an end point, so each element flies from where it stands.
        // Starting at world zero makes any x above 0 a sign of movement.
        e->Transform().SetPosition({0, 0});
        // The elements start inactive to show that the sequence switches all of them on at once,
        // including those whose turn comes later.
        e->GetGameObject().SetActive(false);
        elements.push_back(e);
        sequence->tweenElements.emplace_back(e);
    }
    int completions = 0;
    sequence->Move({100, 0, 0}, [&] { ++completions; }, 0.2f);
    for (auto* e : elements) EXPECT_TRUE(e->GetGameObject().ActiveSelf()) << "activated first";
    // Element i starts at 0.2 + 0.1 i and takes 1 s.
    Runner().RunSeconds(0.25);
    EXPECT_GT(elements[0]->Transform().Position().x, 0);
    EXPECT_EQ(elements[1]->Transform().Position().x, 0);
    Runner().RunSeconds(1.0);  // 1.25: the first (ends at 1.2) has arrived, the second (1.3) not
    EXPECT_FLOAT_EQ(elements[0]->Transform().Position().x, 100);
    EXPECT_LT(elements[1]->Transform().Position().x, 100);
    EXPECT_EQ(completions, 0);
    // The clock is now at 1.51 s. The last element started at 0.2 + 0.3 = 0.5 s and ended at 1.5
    // s, and only its arrival reports completion, so the count is 1 and not 4.
    Runner().RunSeconds(0.26);
    EXPECT_FLOAT_EQ(elements[3]->Transform().Position().x, 100);
    EXPECT_EQ(completions, 1);
}

}  // namespace
