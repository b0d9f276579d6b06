/*
 * Records which components start and update in a frame, and in what order, while the scene is
 * changed during or between frames. Tickers write their names into one shared log; the fixture
 * owns that log, clears it before a frame and hands back what the frame wrote. A change is handed
 * to the changer, which ticks first and carries it out in the middle of the updates, so that the
 * same frame and the one after can be compared with expected lists.
 */
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Points at the log of the running fixture. Tickers write through it without a null check, so it
// must be set before the first frame runs and stay set as long as components may start or update.
std::vector<std::string>* seen = nullptr;

// Notes its starts and updates by name.
class Ticker : public engine::Component {
public:
    explicit Ticker(std::string name) : name(std::move(name)) {}
    std::string name;

protected:
    void OnStart() override { seen->push_back(name + ":start"); }
    void OnUpdate() override { seen->push_back(name); }
};

// Ticks first in every frame and, in the frame it is armed for, changes the scene.
class Changer : public Ticker {
public:
    Changer() : Ticker("changer") {}
    std::function<void()> change;

protected:
    // Logs its own tick before the change, so its name comes ahead of whatever the change causes.
    // The function is moved out of the member before it is called, which makes it run once and
    // leaves the changer unarmed for the next frame.
    void OnUpdate() override {
        Ticker::OnUpdate();
        if (auto once = std::exchange(change, nullptr)) once();
    }
};

// The changer, then three objects a, b, c ticking in that order, and d whose ticker is disabled.
class UpdateOrder : public testsupport::EngineFixture {
protected:
    UpdateOrder() {
        seen = &ticks;
        Build();
    }
    // Makes the objects in the active scene and runs their first frame.
    void Build() {
        // Pointers from an earlier build are dropped first; afterwards indices 0 to 3 mean a to d
        // in both lists.
        objects.clear();
        tickers.clear();
        changer = GameObject::Create("changer")->AddComponent<Changer>();
        for (const char* name : {"a", "b", "c", "d"}) {
            GameObject* object = GameObject::Create(name);
            objects.push_back(object);
            tickers.push_back(object->AddComponent<Ticker>(name));
        }
        // Disabled before its first frame, so d has not started yet; this is why enabling it later
        // gives "d:start".
        tickers[3]->SetEnabled(false);
        // Uses up the starts of the changer, a, b and c and throws them away, so later frames hold
        // ticks alone unless something new starts.
        Runner().Step();
        ticks.clear();
    }
    ~UpdateOrder() override { seen = nullptr; }

public:

    // The ticks of one frame.
    std::vector<std::string> Frame() {
        ticks.clear();
        Runner().Step();
        return ticks;
    }

    std::vector<std::string> ticks;
    Changer* changer = nullptr;
    std::vector<GameObject*> objects;
    std::vector<Ticker*> tickers;
};

using Ticks = std::vector<std::string>;

TEST_F(UpdateOrder, AChangeMadeDuringTheUpdatesShowsFromTheNextFrameOnAndWhatWentAwayStopsAtOnce) {
    struct Case {
        std::string what;
        std::function<void(UpdateOrder&)> change;
        Ticks during;
        Ticks next;
    };
    // Each case gives the change, the ticks of the frame it happens in, and those of the next. For
    // example, disabling b's ticker drops b at once because the changer runs ahead of it, while an
    // enabled d waits a frame and then starts before any update. Destroy lets its victim tick to
    // the end of the frame; DestroyImmediate does not.
    const Case cases[] = {
        {"nothing changes", [](UpdateOrder&) {}, {"changer", "a", "b", "c"}, {"changer", "a", "b", "c"}},
        {"b's ticker is disabled", [](UpdateOrder& t) { t.tickers[1]->SetEnabled(false); },
         {"changer", "a", "c"}, {"changer", "a", "c"}},
        {"d's ticker is enabled", [](UpdateOrder& t) { t.tickers[3]->SetEnabled(true); },
         {"changer", "a", "b", "c"}, {"d:start", "changer", "a", "b", "c", "d"}},
        {"a gets a second ticker", [](UpdateOrder& t) { t.objects[0]->AddComponent<Ticker>("a2"); },
         {"changer", "a", "b", "c"}, {"a2:start", "changer", "a", "a2", "b", "c"}},
        {"b is deactivated", [](UpdateOrder& t) { t.objects[1]->SetActive(false); },
         {"changer", "a", "c"}, {"changer", "a", "c"}},
        {"d is deactivated, its ticker enabled", [](UpdateOrder& t) {
             // Deactivated first, so the ticker is at no moment both enabled and on an active
             // object: it must neither start nor tick.
             t.objects[3]->SetActive(false);
             t.tickers[3]->SetEnabled(true);
         },
         {"changer", "a", "b", "c"}, {"changer", "a", "b", "c"}},
        {"b is destroyed at the frame's end", [](UpdateOrder& t) { GameObject::Destroy(t.objects[1]); },
         {"changer", "a", "b", "c"}, {"changer", "a", "c"}},
        {"b is destroyed at once", [](UpdateOrder& t) { GameObject::DestroyImmediate(t.objects[1]); },
         {"changer", "a", "c"}, {"changer", "a", "c"}},
        {"c's ticker is removed", [](UpdateOrder& t) { GameObject::Destroy(t.tickers[2]); },
         {"changer", "a", "b", "c"}, {"changer", "a", "b"}},
        {"c is put first", [](UpdateOrder& t) { t.objects[2]->SetAsFirstSibling(); },
         {"changer", "a", "b", "c"}, {"c", "changer", "a", "b"}},
        {"a is moved under c", [](UpdateOrder& t) { t.objects[0]->SetParent(t.objects[2]); },
         {"changer", "a", "b", "c"}, {"changer", "b", "c", "a"}},
        {"a new object is made", [](UpdateOrder&) { GameObject::Create("e")->AddComponent<Ticker>("e"); },
         {"changer", "a", "b", "c"}, {"e:start", "changer", "a", "b", "c", "e"}},
        {"a child is made under a", [](UpdateOrder& t) { GameObject::Create("a1", t.objects[0])->AddComponent<Ticker>("a1"); },
         {"changer", "a", "b", "c"}, {"a1:start", "changer", "a", "a1", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateOrder* fixture = this;
        // Each case in a scene of its own: the fixture's objects are made again.
        Scenes().Register("Fresh", [](engine::Scene&) {});
        Scenes().LoadScene("Fresh");
        // Has to follow the load: the previous case may have destroyed some of the objects the
        // lists still point at, and this replaces them all.
        Build();
        EXPECT_EQ(Frame(), (Ticks{"changer", "a", "b", "c"})) << "the scene ticks in hierarchy order";
        // Capturing the case by reference is sound because the change runs in the very next Frame
        // call, within this turn of the loop.
        changer->change = [fixture, &c] { c.change(*fixture); };
        EXPECT_EQ(Frame(), c.during) << "the frame of the change";
        EXPECT_EQ(Frame(), c.next) << "the frame after";
    }
}

TEST_F(UpdateOrder, ChangesMadeBetweenFramesShowInTheNextFrame) {
    EXPECT_EQ(Frame(), (Ticks{"changer", "a", "b", "c"}));
    tickers[0]->SetEnabled(false);
    EXPECT_EQ(Frame(), (Ticks{"changer", "b", "c"}));
    // A ticker that is enabled again resumes without a second "a:start", as the expected list
    // below shows.
    tickers[0]->SetEnabled(true);
    objects[2]->SetAsFirstSibling();
    EXPECT_EQ(Frame(), (Ticks{"c", "changer", "a", "b"}));
    EXPECT_EQ(Frame(), (Ticks{"c", "changer", "a", "b"})) << "an unchanged frame ticks the same";
    GameObject::DestroyImmediate(objects[1]);
    EXPECT_EQ(Frame(), (Ticks{"c", "changer", "a"}));
}

// Starts, and steps at the fixed rate, without an update of its own.
class Stepper : public engine::Component {
public:
    explicit Stepper(std::string name) : name(std::move(name)) {}
    std::string name;
    int fixedSteps = 0;

protected:
    void OnStart() override { seen->push_back(name + ":start"); }
    void OnFixedUpdate() override { ++fixedSteps; }
};

// Components without an update or a fixed step of their own are left out of those calls: the
// others must still be called every frame and every fixed step, in hierarchy order, and each
// still start once, also one added later beside them.
TEST_F(UpdateOrder, ComponentsWithoutAnUpdateOfTheirOwnStillStartAndTheOthersStillTickInOrder) {
    auto* quiet = objects[0]->AddComponent<Stepper>("quiet");
    auto* plain = objects[1]->AddComponent<Stepper>("plain");
    EXPECT_EQ(Frame(), (Ticks{"quiet:start", "plain:start", "changer", "a", "b", "c"}));
    long long before = Engine().fixedStepCount;
    // Frames and fixed steps need not match one to one, so the steps are counted from the engine's
    // own counter and not taken to be five.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame(), (Ticks{"changer", "a", "b", "c"})) << "frame " << i;
    long long steps = Engine().fixedStepCount - before;
    EXPECT_GT(steps, 0);
    // The component counts from its creation but the engine's difference starts after the first
    // frame, so equality also requires that neither stepper was given a fixed step in the frame of
    // its start.
    EXPECT_EQ(quiet->fixedSteps, steps);
    EXPECT_EQ(plain->fixedSteps, steps);

    // Joins b after its first ticker and the stepper, so it ticks between b and c. Only
    // "late:start" appears: the steppers must not start again when the object gains a component.
    objects[1]->AddComponent<Ticker>("late");
    EXPECT_EQ(Frame(), (Ticks{"late:start", "changer", "a", "b", "late", "c"}));
    plain->SetEnabled(false);
    long long disabledAt = Engine().fixedStepCount;
    int plainSteps = plain->fixedSteps;
    EXPECT_EQ(Frame(), (Ticks{"changer", "a", "b", "late", "c"}));
    // Must not log "plain:start" again. Both counts were taken before the disabled frame, so the
    // closing checks span two frames.
    plain->SetEnabled(true);
    EXPECT_EQ(Frame(), (Ticks{"changer", "a", "b", "late", "c"}));
    EXPECT_GT(Engine().fixedStepCount, disabledAt);
    EXPECT_GT(plain->fixedSteps, plainSteps) << "fixed steps again once enabled";
}

}  // namespace
