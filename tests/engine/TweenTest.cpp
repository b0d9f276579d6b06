/*
 * Checks the tween system from its plain functions upwards: easing formulas and keyframe curves
 * are evaluated directly, while tweens, sequences and the tween component are played on game
 * objects by a manually stepped clock. The usual path is to make an object, start a tween on it,
 * run to a chosen moment, then read the transform and the counters raised by completion callbacks.
 * Times add up over the Run calls of one test, so changing one of them shifts the moment of every
 * check after it. Completion callbacks capture locals of the test by reference and are expected
 * within that test's own frames.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::EngineFixture;
using engine::Ease;
using engine::GameObject;
using engine::Tweens;

class TweenTest : public EngineFixture {
protected:
    GameObject* MakeObject(const std::string& name = "Target") {
        auto* o = GameObject::Create(name);
        o->Transform().sizeDelta = {100, 50};
        return o;
    }
    // Runs manual-clock frames until `seconds` of real time have passed.
    void Run(double seconds) { Runner().RunSeconds(seconds); }
};

// The loop casts plain integers to Ease, so it relies on the enumerators being contiguous from 0
// with InOutBounce last; an ease declared after that one would not be visited.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(engine::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(engine::Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_FLOAT_EQ(engine::Evaluate(ease, -1.0f), 0.0f) << "progress is clamped";
    }
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Points worked out by hand from the formulas: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125,
    // OutCubic at 0.5 is 1 - 0.5^3 = 0.875, and OutBounce first touches 1 at t = 1 / 2.75, because
    // 7.5625 * t * t is 1 there.
    for (const auto& c : std::vector<Case>{{Ease::Linear, 0.25f, 0.25f},
                                           {Ease::OutQuad, 0.5f, 0.75f},
                                           {Ease::InQuad, 0.5f, 0.25f},
                                           {Ease::InOutQuad, 0.25f, 0.125f},
                                           {Ease::OutCubic, 0.5f, 0.875f},
                                           {Ease::InOutSine, 0.5f, 0.5f},
                                           {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
                                           {Ease::OutBounce, 1.0f / 2.75f, 1.0f}})
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    // Only progress is clamped, not the result: the back eases must be free to leave the range 0
    // to 1, so a clamp on the returned value would break these two.
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
    EXPECT_LT(engine::Evaluate(Ease::InBack, 0.2f), 0.0f);
}

TEST(AnimationCurveTest, HermiteSegmentsBetweenFlatEnds) {
    auto line = engine::AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0) << "flat before the first key";
    EXPECT_FLOAT_EQ(line.Evaluate(3), 10) << "flat after the last key";
    auto smooth = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // With flat tangents at both keys the segment is 3t^2 - 2t^3, at 0.25 that is 0.1875 - 0.03125
    // = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f) << "smoothstep between flat keys";
    // The keys are handed over latest first; without sorting, time 0 would be looked up against
    // the key at time 1 and give 4. The curve without keys below must answer 0 rather than read a
    // first key.
    engine::AnimationCurve unordered({{1, 4, 0, 0}, {0, 2, 0, 0}});
    EXPECT_FLOAT_EQ(unordered.Evaluate(0), 2) << "keys are sorted by time";
    EXPECT_FLOAT_EQ(engine::AnimationCurve().Evaluate(0.5f), 0);
}

TEST_F(TweenTest, MovesOverItsDurationWithTheDefaultOutQuadAndCompletesOnce) {
    auto* o = MakeObject();
    o->Transform().anchoredPosition = {0, 0};
    int completions = 0;
    auto tween = Tweens::AnchorPos(*o, {100, 0}, 1.0).OnComplete([&] { ++completions; });
    EXPECT_FLOAT_EQ(o->Transform().anchoredPosition.x, 0) << "nothing moves before the next frame";
    Run(0.5);
    // OutQuad is 1 - (1 - t)^2, so half way through the time the object is at 1 - 0.25 = 0.75 of
    // the 100 units. A linear default would show 50 here.
    EXPECT_NEAR(o->Transform().anchoredPosition.x, 75, 0.01) << "OutQuad at half time";
    EXPECT_TRUE(tween.IsActive());
    Run(0.5);
    EXPECT_FLOAT_EQ(o->Transform().anchoredPosition.x, 100);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.IsComplete());
    // Runs well past the end, so a tween that stayed scheduled would raise the counter again or
    // still be counted as active.
    Run(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Scheduler().ActiveCount(), 0u) << "a finished tween leaves nothing scheduled";
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheDelayIsOver) {
    auto* o = MakeObject();
    o->Transform().localScale = {2, 2, 2};
    Tweens::Scale(*o, {4, 4, 4}, 1.0).SetDelay(0.5).SetEase(Ease::Linear);
    // Half of the delay passes here. The second Run uses up the other 0.25 and then plays 0.5 of
    // the tween, giving 1 + 0.5 * (4 - 1) = 2.5; a start read when the tween was made would give
    // 3.
    Run(0.25);
    o->Transform().localScale = {1, 1, 1};  // moved by someone else during the delay
    Run(0.25 + 0.5);
    EXPECT_NEAR(o->Transform().localScale.x, 2.5f, 0.01f) << "from 1 (read after the delay) half way to 4";
}

TEST_F(TweenTest, KeyframedCurveEasesTheProgress) {
    auto* o = MakeObject();
    // A curve that runs to its end in the first half of its time, over keys from 0 to 2.
    engine::AnimationCurve curve({{0, 0, 1, 1}, {1, 1, 0, 0}, {2, 1, 0, 0}});
    // Progress is stretched over the curve's whole length: at 0.5 of the tween a curve ending at
    // time 2 is read at time 1, where its value is already 1. Reading it at 0.5 instead would give
    // 0.625, and so x = 6.25.
    Tweens::AnchorPosX(*o, 10, 1.0).SetEase(curve);
    Run(0.5);
    EXPECT_NEAR(o->Transform().anchoredPosition.x, 10, 1e-4) << "the curve's time runs to its last key";
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroAndRealTimeDoesNot) {
    auto* game = MakeObject("Game");
    auto* real = MakeObject("Real");
    Tweens::AnchorPosX(*game, 100, 1.0).SetEase(Ease::Linear);
    Tweens::AnchorPosX(*real, 100, 1.0).SetEase(Ease::Linear).SetUpdate(engine::Clock::Real);
    engine::Time::SetTimeScale(0);
    Run(0.5);
    EXPECT_FLOAT_EQ(game->Transform().anchoredPosition.x, 0);
    EXPECT_NEAR(real->Transform().anchoredPosition.x, 50, 0.01);
    // Brings real time to 1.1, past the end of the real-time tween, while the game-time tween has
    // still used up none of its second.
    Run(0.6);
    EXPECT_FLOAT_EQ(real->Transform().anchoredPosition.x, 100);
    // From here the game-time tween plays its first half second, so it reaches about 50; had it
    // counted the 1.1 seconds spent at scale zero, it would be at 100.
    engine::Time::SetTimeScale(1);
    Run(0.5);
    EXPECT_NEAR(game->Transform().anchoredPosition.x, 50, 2) << "game time goes on where it stood";
}

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenWithoutCompleting) {
    auto* o = MakeObject();
    int completions = 0;
    auto tween = Tweens::Scale(*o, {3, 3, 3}, 0.5).OnComplete([&] { ++completions; });
    Run(0.2);
    GameObject::Destroy(o);
    // Goes far beyond the 0.5 the tween had left to play, so a completion merely postponed by the
    // destruction would show. The tween then counts as neither active nor complete, and losing the
    // target is not logged as an error.
    Run(1.0);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEndAndCompletes) {
    auto* a = MakeObject("A");
    auto* b = MakeObject("B");
    int completedA = 0, completedB = 0;
    auto ta = Tweens::AnchorPosX(*a, 100, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completedA; });
    auto tb = Tweens::AnchorPosX(*b, 100, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completedB; });
    Run(0.5);
    ta.Kill();
    tb.Kill(true);
    // Read after the kill, so the check below compares the position with itself a second later,
    // when an unkilled tween would have reached 100.
    float stoppedAt = a->Transform().anchoredPosition.x;
    Run(1.0);
    EXPECT_FLOAT_EQ(a->Transform().anchoredPosition.x, stoppedAt);
    EXPECT_EQ(completedA, 0);
    EXPECT_FLOAT_EQ(b->Transform().anchoredPosition.x, 100);
    EXPECT_EQ(completedB, 1);
}

TEST_F(TweenTest, OfTwoTweensOnOnePropertyTheLaterWinsAndTheEarlierStillCompletes) {
    auto* o = MakeObject();
    int earlierDone = 0;
    Tweens::AnchorPosX(*o, 100, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++earlierDone; });
    Tweens::AnchorPosX(*o, -100, 0.5).SetEase(Ease::Linear).SetDelay(0.25);
    Run(0.2);
    EXPECT_GT(o->Transform().anchoredPosition.x, 0) << "the earlier writes until the later starts";
    // The later tween runs from 0.25 to 0.75 and ends exactly here, while the earlier one has a
    // quarter of its time left and would write 75 if it still had the property.
    Run(0.55);
    EXPECT_FLOAT_EQ(o->Transform().anchoredPosition.x, -100);
    // Passes 1.0, where the earlier tween ends. It must raise its completion there without writing
    // its end value of 100.
    Run(0.5);
    EXPECT_FLOAT_EQ(o->Transform().anchoredPosition.x, -100) << "the earlier does not come back";
    EXPECT_EQ(earlierDone, 1);
    // The two axes are properties of their own: a tween of y leaves a tween of x alone.
    o->Transform().anchoredPosition = {0, 0};
    Tweens::AnchorPosX(*o, 10, 0.2);
    Tweens::AnchorPosY(*o, 20, 0.2);
    Run(0.3);
    EXPECT_FLOAT_EQ(o->Transform().anchoredPosition.x, 10);
    EXPECT_FLOAT_EQ(o->Transform().anchoredPosition.y, 20);
}

TEST_F(TweenTest, RotationsTakeTheShorterArcInWorldSpace) {
    auto* parent = MakeObject("Parent");
    parent->Transform().localRotation = 90;
    auto* child = GameObject::Create("Child", parent);
    child->Transform().localRotation = 80;  // 170 in the world
    // The target -170 is the same direction as 190, so the short way from 170 is +20 degrees and
    // half of it is 180. The parent's 90 has to be taken off again before the angle is stored as
    // the child's local rotation.
    Tweens::Rotate(*child, -170, 1.0).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(child->Transform().WorldRotation(), 180, 0.01) << "through 180, not back through 0";
    Run(0.5);
    // The remainder folds whole turns away, so an angle stored as 190 passes as well as one stored
    // as -170.
    EXPECT_NEAR(std::remainder(child->Transform().WorldRotation() + 170.0f, 360.0f), 0, 0.01);
    child->Transform().localRotation = 350;
    // Across the wrap: from 350 the short way to 10 is +20, so half way is 360, which folds to 0.
    // Going back the long way would show 180.
    Tweens::LocalRotate(*child, 10, 1.0).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(std::remainder(child->Transform().localRotation, 360.0f), 0, 0.01);
}

TEST_F(TweenTest, WorldLocalSizeAndColourTweensReachTheirEnds) {
    auto* parent = MakeObject("Parent");
    parent->Transform().anchoredPosition = {100, 0};
    parent->Transform().localScale = {2, 2, 1};
    auto* child = GameObject::Create("Child", parent);
    auto* image = child->AddComponent<engine::Image>();
    // The target is in world space, under a parent that is shifted and doubles x and y, so the
    // tween has to undo both to make the child end at 960, 600.
    Tweens::Move(*child, {960, 600, 3}, 0.3);
    Tweens::Size(*child, {80, 40}, 0.3);
    Tweens::ColorTo(*image, engine::Color(0.5f, 0.5f, 0.5f, 1), 0.3);
    // Delayed until the colour tween is over. The fade must change alpha alone: writing back a
    // colour remembered from before the delay would undo the 0.5 channels.
    Tweens::Fade(*image, 0.0f, 0.3).SetDelay(0.3);
    Run(0.31);
    EXPECT_NEAR(child->Transform().Position().x, 960, 0.01);
    EXPECT_NEAR(child->Transform().Position().y, 600, 0.01);
    EXPECT_FLOAT_EQ(child->Transform().localZ, 3);
    EXPECT_EQ(child->Transform().sizeDelta, glm::vec2(80, 40));
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);
    Run(0.31);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "a fade after a colour change keeps the colour";
    EXPECT_FLOAT_EQ(image->color.g, 0.5f);
    Tweens::LocalMove(*child, {10, 20, 0}, 0.2);
    Run(0.21);
    EXPECT_NEAR(child->Transform().LocalPosition().x, 10, 1e-3);
    EXPECT_NEAR(child->Transform().LocalPosition().y, 20, 1e-3);
}

TEST_F(TweenTest, AShakeWandersAndReturnsToWhereItStarted) {
    // Fixes the random sequence, so the lower bound on the largest swing gives the same result on
    // each run.
    engine::Random::Seed(7);
    auto* o = MakeObject();
    o->Transform().localScale = {1, 1, 1};
    int completions = 0;
    Tweens::ShakeScale(*o, 1.0, {0.5f, 0.5f, 0}, 10, 90, true).OnComplete([&] { ++completions; });
    float largest = 0;
    // Steps single frames instead of calling Run, since the strength limit has to hold on each
    // frame and not just at the last one.
    for (int i = 0; i < 59; ++i) {
        Runner().Step();
        largest = std::max(largest, std::abs(o->Transform().localScale.x - 1));
        EXPECT_LE(std::abs(o->Transform().localScale.x - 1), 0.5f + 1e-5f) << "within its strength";
        EXPECT_FLOAT_EQ(o->Transform().localScale.z, 1) << "no strength on z";
    }
    EXPECT_GT(largest, 0.1f);
    Run(0.1);
    // Compared exactly, so the shake has to end by restoring the start scale itself and not a
    // value merely close to it.
    EXPECT_EQ(o->Transform().localScale, glm::vec3(1, 1, 1));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ASequencePlaysAppendedTweensInTurnAndJoinedOnesTogether) {
    auto* a = MakeObject("A");
    auto* b = MakeObject("B");
    std::vector<std::string> order;
    // Timeline: a.x and b.y from 0 to 0.5, a pause to 0.75, the callback there, then b.x from 0.75
    // to 1.25, where the sequence ends. The checks stand at 0.25, 0.75 and 1.25.
    auto seq = engine::Sequence::Create();
    seq.Append(Tweens::AnchorPosX(*a, 100, 0.5).SetEase(Ease::Linear));
    seq.Join(Tweens::AnchorPosY(*b, 100, 0.5).SetEase(Ease::Linear));
    seq.AppendInterval(0.25);
    seq.AppendCallback([&] { order.push_back("callback"); });
    seq.Append(Tweens::AnchorPosX(*b, 50, 0.5).SetEase(Ease::Linear).OnComplete([&] { order.push_back("b"); }));
    seq.OnComplete([&] { order.push_back("sequence"); });
    Run(0.25);
    EXPECT_NEAR(a->Transform().anchoredPosition.x, 50, 1);
    EXPECT_NEAR(b->Transform().anchoredPosition.y, 50, 1) << "joined: runs with the first";
    EXPECT_FLOAT_EQ(b->Transform().anchoredPosition.x, 0) << "appended: waits its turn";
    Run(0.5);
    EXPECT_EQ(order, std::vector<std::string>{"callback"}) << "after the interval";
    EXPECT_NEAR(b->Transform().anchoredPosition.x, 0, 1e-3) << "starts with the callback";
    Run(0.5);
    EXPECT_FLOAT_EQ(b->Transform().anchoredPosition.x, 50);
    // The last tween's own completion must come before that of the sequence holding it, although
    // both fall due at the same moment.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "b", "sequence"}));
}

TEST_F(TweenTest, KillingASequenceKillsWhatItPlays) {
    auto* a = MakeObject();
    int completions = 0;
    auto seq = engine::Sequence::Create();
    seq.Append(Tweens::AnchorPosX(*a, 100, 1.0).OnComplete([&] { ++completions; }));
    seq.SetDelay(0.1);
    // After the delay of 0.1 the tween has played 0.2 of its second, so the kill hits it in mid
    // flight.
    Run(0.3);
    seq.Kill();
    float at = a->Transform().anchoredPosition.x;
    Run(1.0);
    EXPECT_FLOAT_EQ(a->Transform().anchoredPosition.x, at);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Scheduler().ActiveCount(), 0u);
}

TEST_F(TweenTest, AnAnimationPlaysOnStartAndRestartsFromItsFirstStartWithANewDelay) {
    auto* o = MakeObject();
    o->Transform().localScale = {1, 1, 1};
    auto* animation = o->AddComponent<engine::TweenAnimation>();
    // Set before the first frame runs, because the component plays on start and takes its settings
    // then.
    animation->type = engine::TweenAnimation::Type::Scale;
    animation->endValue = {2, 2, 2};
    animation->duration = 0.5;
    animation->delay = 0.1;
    animation->ease = Ease::Linear;
    Run(0.7);
    EXPECT_FLOAT_EQ(o->Transform().localScale.x, 2);
    // Makes the delay 0.5. Restart puts the scale back at once, before any frame; 0.45 later it
    // still waits, and at 1.0 the delay and the duration of 0.5 are both used up.
    animation->SetTweenDelay(animation->delay + 0.4);
    animation->Restart();
    EXPECT_FLOAT_EQ(o->Transform().localScale.x, 1) << "back where the first play began";
    Run(0.45);
    EXPECT_FLOAT_EQ(o->Transform().localScale.x, 1) << "still waiting its longer delay";
    Run(0.55);
    EXPECT_FLOAT_EQ(o->Transform().localScale.x, 2);
}

}  // namespace
