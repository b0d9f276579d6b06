/*
 * Drives GameSceneRecovery against stub scenes on a manually advanced clock and checks when it
 * reloads, waits, gives up or forgets a streak. The fixture registers two scenes that record their
 * names when built and sets hooks that count calls, so a test can read the outcome from three
 * counters. A request only takes effect as the runner advances time, which is why the tests
 * request first, then run some seconds, then check.
 */
#include "application/scenes/GameSceneRecovery.h"
#include "application/scenes/ScenesLoader.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using Tessary::Application::GameSceneRecovery;

class GameSceneRecoveryTest : public testsupport::EngineFixture {
protected:
    GameSceneRecoveryTest() {
        for (const char* name : {"Game", "MainMenu"})
            Scenes().Register(name, [this, n = std::string(name)](engine::Scene&) { built.push_back(n); });
        Scenes().LoadScene("Game");
        // Drops what set-up built, so the size of this list counts the reloads a test causes.
        built.clear();
        GameSceneRecovery::SetTableHooks(this, [this] { ++unsubscribed; }, [this] { ++quits; });
    }
    // Asks for a recovery and lets the reload (and any wait before it) run on the manual clock.
    void Recover(double realSecondsAfter = 0.1) {
        GameSceneRecovery::Request();
        Runner().RunSeconds(realSecondsAfter);
    }

    std::vector<std::string> built;
    int unsubscribed = 0;
    int quits = 0;
};

TEST_F(GameSceneRecoveryTest, AStreakReloadsThreeTimesAtOnceThenWaitsLongerThenGivesUp) {
    for (int i = 1; i <= 3; ++i) {
        // The scale is slowed before each request so that the check for 1.0 below proves the
        // recovery put it back.
        engine::Time::SetTimeScale(0.5);
        Recover();
        EXPECT_EQ(built.size(), static_cast<std::size_t>(i));
        EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    }
    EXPECT_EQ(unsubscribed, 0);
    for (double wait : {2.0, 4.0, 8.0}) {
        std::size_t before = built.size();
        GameSceneRecovery::Request();
        // Three reloads came before the first wait, so before is 3 and one unsubscribe is
        // expected; the next rounds give 4 - 2 = 2 and 5 - 2 = 3.
        EXPECT_EQ(unsubscribed, static_cast<int>(before) - 2) << "the table stops listening while it waits";
        Runner().RunSeconds(wait - 0.1);
        EXPECT_EQ(built.size(), before) << "still waiting " << wait;
        Runner().RunSeconds(0.2);
        EXPECT_EQ(built.size(), before + 1) << "reloaded after " << wait;
    }
    EXPECT_EQ(GameSceneRecovery::Streak(), 6);
    Recover();
    EXPECT_EQ(quits, 1) << "the 7th gives up";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "failed 7 times in a row"), 1);
}

TEST_F(GameSceneRecoveryTest, ARequestWhileOneIsPendingIsIgnored) {
    GameSceneRecovery::Request();
    GameSceneRecovery::Request();
    EXPECT_TRUE(GameSceneRecovery::Pending());
    Runner().RunSeconds(0.1);
    EXPECT_EQ(built.size(), 1u);
    EXPECT_EQ(GameSceneRecovery::Streak(), 1);
    EXPECT_FALSE(GameSceneRecovery::Pending()) << "over once the scene has loaded";
}

TEST_F(GameSceneRecoveryTest, ALongPauseOrAnotherScenesLoadEndsTheStreak) {
    Recover();
    Recover();
    EXPECT_EQ(GameSceneRecovery::Streak(), 2);
    Runner().RunSeconds(30.0);
    Recover();
    EXPECT_EQ(GameSceneRecovery::Streak(), 1) << "30 s apart: a new streak";
    Recover();
    Scenes().LoadScene("MainMenu");
    Runner().Step();
    EXPECT_EQ(GameSceneRecovery::Streak(), 0);
}

TEST_F(GameSceneRecoveryTest, HooksAreClearedOnlyByTheirOwner) {
    int other = 0;
    GameSceneRecovery::ClearTableHooks(&other);
    // Nine seconds outlast the longest wait of 8 s yet stay under the 30 s pause that ends a
    // streak, so requests four to six each wait and unsubscribe once.
    for (int i = 0; i < 6; ++i) Recover(9.0);
    EXPECT_EQ(unsubscribed, 3) << "still this fixture's hooks";
    GameSceneRecovery::ClearTableHooks(this);
    Recover();
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu") << "without hooks it goes to the main menu itself";
}

}  // namespace
