/*
 * Checks when component callbacks run, how objects are found, parented and destroyed, and when a
 * requested scene load takes effect. Recorder components append "name:event" strings to the vector
 * that the global trace points to, and tests compare that list with an exact expected order.
 * SceneObjectTestBase points trace at its own list for each test; tests on the plain fixture leave
 * it null unless they set it themselves. LoadsNext asks for a scene from inside a callback, which
 * lets the loading tests check that a running pass finishes before its objects are destroyed.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::EngineFixture;
using SceneObjectTest = EngineFixture;

// Shared by the recorders, the prefab builders and the scene builders. Null means that nothing is
// recorded, so writers check it first; whoever sets it must reset it before the vector goes out of
// scope.
std::vector<std::string>* trace = nullptr;

// Records every lifecycle callback with its name.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::string name) : name(std::move(name)) {}
    std::string name;

private:
    void Note(const char* what) {
        if (trace) trace->push_back(name + ":" + what);
    }

protected:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        // Only the first update is noted, so the expected lists don't depend on how many frames a
        // test steps.
        if (!updated) Note("update");
        updated = true;
    }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }

private:
    bool updated = false;
};

// Asks for the scene "Next" from one of its lifecycle callbacks.
class LoadsNext : public Recorder {
public:
    // Names the one callback that asks for the load. The base callback runs first in each
    // override, so the event is in the trace before the request is made.
    enum class From { Created, Enabled, Destroyed };
    LoadsNext(std::string name, From from) : Recorder(std::move(name)), from(from) {}

protected:
    void OnCreated() override {
        Recorder::OnCreated();
        if (from == From::Created) Load();
    }
    void OnEnabled() override {
        Recorder::OnEnabled();
        if (from == From::Enabled) Load();
    }
    void OnDestroyed() override {
        Recorder::OnDestroyed();
        if (from == From::Destroyed) Load();
    }

private:
    // Uses the current engine rather than the fixture's, because one test runs this component in
    // an engine of its own.
    static void Load() { engine::Engine::Current()->Scenes().LoadScene("Next"); }
    From from;
};

class SceneObjectTestBase : public EngineFixture {
protected:
    SceneObjectTestBase() { trace = &calls; }
    // This body runs before calls and the base fixture are destroyed, so a callback fired during
    // their destruction finds null instead of a dead vector.
    ~SceneObjectTestBase() override { trace = nullptr; }
    std::vector<std::string> calls;
};

using Lifecycle = SceneObjectTestBase;

// Creation and enabling happen inside AddComponent, while start and the first update wait for a
// step. Switching the object off and on gives a new disabled and enabled pair but no second
// created or start.
TEST_F(Lifecycle, CallbacksRunInOrderAcrossAFrameAndDestruction) {
    auto* object = engine::GameObject::Create("a");
    object->AddComponent<Recorder>("r");
    EXPECT_EQ(calls, (std::vector<std::string>{"r:created", "r:enabled"}));
    Runner().Step();
    object->SetActive(false);
    object->SetActive(true);
    engine::GameObject::Destroy(object);
    // The raw pointer may still be used here because Destroy only marks the object; the next step
    // carries it out, disabling before destroying.
    EXPECT_TRUE(object->IsAlive()) << "destruction waits for the end of the frame";
    Runner().Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"r:created", "r:enabled", "r:start", "r:update", "r:disabled",
                                               "r:enabled", "r:disabled", "r:destroyed"}));
}

// An object under an inactive parent is inactive in the hierarchy even though its own flag was
// never cleared. Stepping a frame must not wake its component; activating the parent delivers
// created and enabled at once, inside SetActive.
TEST_F(Lifecycle, ComponentsOnInactiveObjectsAreCreatedOnlyWhenFirstActivated) {
    auto* parent = engine::GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = engine::GameObject::Create("child", parent);
    child->AddComponent<Recorder>("c");
    Runner().Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:created", "c:enabled"}));
}

TEST_F(Lifecycle, PrefabComponentsAreCreatedAfterTheWholeCopyIsBuilt) {
    // The builder adds its own markers to the trace, which proves that no callback runs between
    // the construction steps. Both markers must come before "root:created", so a component can
    // rely on the whole copy being there when it is created.
    engine::Prefab prefab{"holder", [](engine::GameObject& root) {
                              root.AddComponent<Recorder>("root");
                              if (trace) trace->push_back("built root");
                              engine::GameObject::Create("inner", &root)->AddComponent<Recorder>("inner");
                              if (trace) trace->push_back("built inner");
                          }};
    auto* copy = engine::GameObject::Instantiate(prefab);
    EXPECT_EQ(copy->Name(), "holder");
    EXPECT_EQ(calls, (std::vector<std::string>{"built root", "built inner", "root:created", "root:enabled",
                                               "inner:created", "inner:enabled"}));
}

TEST_F(SceneObjectTest, WeakHandlesReadNullAfterDestructionOfObjectAndChildren) {
    auto* parent = engine::GameObject::Create("parent");
    auto* child = engine::GameObject::Create("child", parent);
    // After the step only these handles are consulted, not the raw pointers, since the objects
    // behind those are gone. The child's handle must clear too, although only the parent was
    // passed to Destroy.
    engine::Ptr<engine::GameObject> parentHandle(parent), childHandle(child);
    engine::GameObject::Destroy(parent);
    Runner().Step();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_TRUE(childHandle == nullptr);
}

TEST_F(SceneObjectTest, DelayedDestroyWaitsItsScaledTime) {
    engine::Ptr<engine::GameObject> handle(engine::GameObject::Create("x"));
    engine::GameObject::Destroy(handle.Get(), 0.5);
    // 0.45 s is short of the 0.5 s delay; the further 0.1 s brings the total to 0.55 s, past it.
    Runner().RunSeconds(0.45);
    EXPECT_TRUE(handle);
    Runner().RunSeconds(0.1);
    EXPECT_FALSE(handle);
}

TEST_F(SceneObjectTest, ComponentSearchFollowsHierarchyOrderAndSkipsInactiveUnlessAsked) {
    auto* root = engine::GameObject::Create("root");
    auto* first = engine::GameObject::Create("first", root);
    auto* hidden = engine::GameObject::Create("hidden", root);
    auto* deep = engine::GameObject::Create("deep", first);
    std::vector<std::string> noTrace;
    // This suite leaves trace null by default. The local vector catches the recorders' events and
    // must be detached at the end of the test, before it goes out of scope.
    trace = &noTrace;
    // Components are added in the order deep, hidden, first, so a search that returned them in
    // order of addition would fail. The expected order is parent before child, then the next
    // sibling: first, deep, hidden.
    deep->AddComponent<Recorder>("deep");
    hidden->AddComponent<Recorder>("hidden");
    first->AddComponent<Recorder>("first");
    hidden->SetActive(false);
    auto names = [](const std::vector<Recorder*>& found) {
        std::vector<std::string> out;
        for (auto* r : found) out.push_back(r->name);
        return out;
    };
    EXPECT_EQ(names(root->GetComponentsInChildren<Recorder>()), (std::vector<std::string>{"first", "deep"}));
    EXPECT_EQ(names(root->GetComponentsInChildren<Recorder>(true)), (std::vector<std::string>{"first", "deep", "hidden"}));
    EXPECT_EQ(root->FindChild("first/deep"), deep);
    // The search upwards begins with the object itself, so it finds "deep" and not the parent's
    // "first".
    EXPECT_EQ(deep->GetComponentInParent<Recorder>()->name, "deep");
    trace = nullptr;
}

// Two base classes that mark their kind, a subclass of one, and a component of neither.
class Drawn : public engine::Component {
public:
    // Marking in the constructor covers subclasses as well: building a DrawnLabel runs this
    // constructor, so it carries the Drawn mark without any code of its own.
    Drawn() { MarkKind<Drawn>(); }
};
class DrawnLabel : public Drawn {};
class Arranged : public engine::Component {
public:
    Arranged() { MarkKind<Arranged>(); }
};
class Plain : public engine::Component {};

TEST_F(SceneObjectTest, KindCastFindsMarkedBaseClassesThroughSubclassesOnly) {
    auto* object = engine::GameObject::Create("object");
    engine::Component* drawn = object->AddComponent<Drawn>();
    engine::Component* label = object->AddComponent<DrawnLabel>();
    engine::Component* arranged = object->AddComponent<Arranged>();
    engine::Component* plain = object->AddComponent<Plain>();
    EXPECT_EQ(engine::KindCast<Drawn>(drawn), drawn);
    // The dynamic_cast serves as the reference result: KindCast must give the same pointer for a
    // subclass of the marked type.
    EXPECT_EQ(engine::KindCast<Drawn>(label), dynamic_cast<Drawn*>(label));
    EXPECT_EQ(engine::KindCast<Drawn>(arranged), nullptr);
    EXPECT_EQ(engine::KindCast<Drawn>(plain), nullptr);
    EXPECT_EQ(engine::KindCast<Arranged>(arranged), arranged);
    EXPECT_EQ(engine::KindCast<Arranged>(label), nullptr);
    // A null component is valid input and gives null back.
    EXPECT_EQ(engine::KindCast<Arranged>(nullptr), nullptr);
}

TEST_F(SceneObjectTest, SiblingOrderAndReparenting) {
    auto* a = engine::GameObject::Create("a");
    auto* b = engine::GameObject::Create("b");
    auto* c = engine::GameObject::Create("c", a);
    c->SetParent(b);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(a->ChildCount(), 0u);
    auto* d = engine::GameObject::Create("d", b);
    // The new child d starts behind c; moving it to the front pushes c from index 0 to 1.
    d->SetAsFirstSibling();
    EXPECT_EQ(b->Child(0), d);
    EXPECT_EQ(c->SiblingIndex(), 1);
    // At this point c is a child of b, so the call must leave b a root and log one warning that
    // contains "descendant".
    b->SetParent(c);  // refused: would make a cycle
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "descendant"), 1);
}

TEST_F(SceneObjectTest, FindByNameAndTagSeesOnlyActiveObjects) {
    auto* a = engine::GameObject::Create("Seat");
    a->SetTag("Domino Tile");
    auto* b = engine::GameObject::Create("Seat2");
    b->SetTag("Domino Tile");
    // An inactive object keeps its name and tag but drops out of both searches, so the tag lookup
    // counts 1 instead of 2.
    b->SetActive(false);
    EXPECT_EQ(engine::GameObject::Find("Seat"), a);
    EXPECT_EQ(engine::GameObject::Find("Seat2"), nullptr);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Domino Tile").size(), 1u);
}

using SceneLoading = SceneObjectTestBase;

// Outside any callback LoadScene applies before it returns, as the first load shows. Asked for
// inside a scheduler callback, it is held until that callback returns: the active name still reads
// "One" there, and "Two" once the step is over.
TEST_F(SceneLoading, SyncLoadAppliesWhenTheCallbackThatAskedReturns) {
    Scenes().Register("One", [](engine::Scene&) { engine::GameObject::Create("one")->AddComponent<Recorder>("one"); });
    Scenes().Register("Two", [](engine::Scene&) { engine::GameObject::Create("two")->AddComponent<Recorder>("two"); });
    std::vector<std::string> loaded;
    // The connection must stay in a variable for as long as both loads are to be recorded.
    auto c = engine::ScopedConnection(Scenes().SceneLoaded.Add([&](const std::string& n) { loaded.push_back(n); }));
    Scenes().LoadScene("One");
    EXPECT_EQ(Scenes().ActiveSceneName(), "One");
    std::string nameDuringCallback;
    auto sub = Scheduler().After(0, [&] {
        Scenes().LoadScene("Two");
        nameDuringCallback = Scenes().ActiveSceneName();
    });
    Runner().Step();
    EXPECT_EQ(nameDuringCallback, "One");
    EXPECT_EQ(Scenes().ActiveSceneName(), "Two");
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(engine::GameObject::Find("one"), nullptr);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "one:destroyed"), calls.end());
}

// Posted work follows the same rule as scheduler callbacks. The old scene's object must still be
// found after the request, so the rest of the work can go on using it.
TEST_F(SceneLoading, SyncLoadFromPostedWorkAppliesWhenTheWorkReturns) {
    Scenes().Register("One", [](engine::Scene&) { engine::GameObject::Create("one"); });
    Scenes().Register("Two", [](engine::Scene&) {});
    Scenes().LoadScene("One");
    std::string sceneDuringWork;
    bool oldObjectDuringWork = false;
    engine::MainThread::Post([&] {
        Scenes().LoadScene("Two");
        sceneDuringWork = Scenes().ActiveSceneName();
        oldObjectDuringWork = engine::GameObject::Find("one") != nullptr;
    });
    Runner().Step();
    EXPECT_EQ(sceneDuringWork, "One");
    EXPECT_TRUE(oldObjectDuringWork);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Two");
    EXPECT_EQ(engine::GameObject::Find("one"), nullptr);
}

TEST_F(SceneLoading, AsyncLoadCompletesOnALaterFrameAndPersistentObjectsSurvive) {
    Scenes().Register("Start", [](engine::Scene&) {
        auto* keep = engine::GameObject::Create("keep");
        engine::GameObject::DontDestroyOnLoad(keep);
        engine::GameObject::Create("temporary");
    });
    Scenes().Register("Menu", [](engine::Scene&) { engine::GameObject::Create("menu"); });
    Scenes().LoadScene("Start");
    // Unlike LoadScene, this call leaves the active scene alone even outside a callback; the
    // switch comes with the next step.
    Scenes().LoadSceneAsync("Menu");
    EXPECT_EQ(Scenes().ActiveSceneName(), "Start");
    Runner().Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Menu");
    EXPECT_NE(engine::GameObject::Find("keep"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("temporary"), nullptr);
    EXPECT_NE(engine::GameObject::Find("menu"), nullptr);
}

// The builder reaches the persistent scene in two ways, by moving "keep" there and by creating
// "child" under a holder that is already persistent. Both must get their callbacks exactly once.
// The child comes before "keep" although it is built later, which matches the order in which
// holder and keep entered that scene. All starts run before the first update.
TEST_F(SceneLoading, ObjectsABuilderPutsInThePersistentSceneGetTheirLifecycle) {
    auto* holder = engine::GameObject::Create("holder");
    engine::GameObject::DontDestroyOnLoad(holder);
    Scenes().Register("Start", [holder](engine::Scene&) {
        engine::GameObject::Create("stay")->AddComponent<Recorder>("stay");
        auto* keep = engine::GameObject::Create("keep");
        keep->AddComponent<Recorder>("keep");
        engine::GameObject::DontDestroyOnLoad(keep);
        engine::GameObject::Create("child", holder)->AddComponent<Recorder>("child");
    });
    Scenes().LoadScene("Start");
    Runner().Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"stay:created", "stay:enabled", "child:created", "child:enabled",
                                               "keep:created", "keep:enabled", "stay:start", "child:start",
                                               "keep:start", "stay:update", "child:update", "keep:update"}));
}

TEST_F(SceneLoading, NothingLoadsWhileTheEngineIsDestroyed) {
    {
        // This engine has a block of its own so that its destructor runs before the check. The
        // destroyed callback then asks for "Next" in mid-destruction, and trace is still set, so a
        // load that went through would show up as "built Next".
        engine::Engine closing;
        closing.Scenes().Register("First", [](engine::Scene&) {
            engine::GameObject::Create("o")->AddComponent<LoadsNext>("l", LoadsNext::From::Destroyed);
        });
        closing.Scenes().Register("Next", [](engine::Scene&) {
            if (trace) trace->push_back("built Next");
        });
        closing.Scenes().LoadScene("First");
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"l:created", "l:enabled", "l:disabled", "l:destroyed"}));
}

// A failed load must leave the current scene active and report one error that contains the unknown
// name.
TEST_F(SceneLoading, UnknownSceneIsAnErrorAndKeepsTheActiveScene) {
    Scenes().Register("Start", [](engine::Scene&) {});
    Scenes().LoadScene("Start");
    Scenes().LoadScene("Nowhere");
    EXPECT_EQ(Scenes().ActiveSceneName(), "Start");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Nowhere"), 1);
}

// Outside a frame a load asked for inside a lifecycle pass applies once the pass is over: the pass
// is still walking the objects the load destroys.
struct PassCase {
    const char* name;
    // Runs outside a frame and must lead to a single request for "Next" from within a lifecycle
    // pass.
    std::function<void()> act;
    // The whole trace from the start of act to the end of the load, including the destruction of
    // the old objects.
    std::vector<std::string> expected;
};

TEST_F(SceneLoading, LoadAskedForInsideALifecyclePassWaitsForThePassToEnd) {
    using From = LoadsNext::From;
    // The loader is added first, so its request comes while the recorder behind it still waits for
    // its own callbacks. A load applied at once would destroy the recorder in the middle of the
    // pass.
    auto loaderThenRecorder = [](engine::GameObject* o, From from) {
        o->AddComponent<LoadsNext>("l", from);
        o->AddComponent<Recorder>("b");
    };
    // "l" asks for the load in its enabled callback, yet "b" is still created and enabled before
    // anything is torn down. The builder of "Next" runs last, after the old objects are destroyed.
    const std::vector<std::string> enabledThenLoaded = {"l:created",  "l:enabled",   "b:created",
                                                        "b:enabled",  "l:disabled",  "l:destroyed",
                                                        "b:disabled", "b:destroyed", "built Next"};
    const std::vector<PassCase> cases = {
        {"AddComponent",
         [] {
             // Here the loader comes second, because AddComponent on an active object only brings
             // up the component being added. The request is made in created, and the same
             // component must still get its enabled callback before the load.
             auto* o = engine::GameObject::Create("o");
             o->AddComponent<Recorder>("b");
             o->AddComponent<LoadsNext>("l", From::Created);
         },
         {"b:created", "b:enabled", "l:created", "l:enabled", "b:disabled", "b:destroyed", "l:disabled", "l:destroyed",
          "built Next"}},
        {"SetActive",
         [&] {
             // While the object is inactive the added components get no callbacks, so the final
             // SetActive takes both through one pass.
             auto* o = engine::GameObject::Create("o");
             o->SetActive(false);
             loaderThenRecorder(o, From::Enabled);
             o->SetActive(true);
         },
         enabledThenLoaded},
        {"SetParent",
         [&] {
             // Moving the object out from under an inactive parent is what activates it; its own
             // active flag never changes.
             auto* hidden = engine::GameObject::Create("hidden");
             hidden->SetActive(false);
             auto* o = engine::GameObject::Create("o", hidden);
             loaderThenRecorder(o, From::Enabled);
             o->SetParent(nullptr);
         },
         enabledThenLoaded},
        {"SetEnabled",
         [] {
             // The loader is switched off before the first activation, so it is created but not
             // enabled, while the others come up fully. SetEnabled then delivers its enabled
             // callback alone and triggers the load. In the teardown the child's "c" goes before
             // the components of its parent.
             auto* o = engine::GameObject::Create("o");
             o->SetActive(false);
             auto* l = o->AddComponent<LoadsNext>("l", From::Enabled);
             l->SetEnabled(false);
             o->AddComponent<Recorder>("b");
             engine::GameObject::Create("child", o)->AddComponent<Recorder>("c");
             o->SetActive(true);
             l->SetEnabled(true);
         },
         {"l:created", "b:created", "b:enabled", "c:created", "c:enabled", "l:enabled", "c:disabled", "c:destroyed",
          "l:disabled", "l:destroyed", "b:disabled", "b:destroyed", "built Next"}},
        {"Instantiate",
         [&] {
             engine::GameObject::Instantiate(
                 engine::Prefab{"o", [&](engine::GameObject& root) { loaderThenRecorder(&root, From::Enabled); }});
         },
         enabledThenLoaded},
        {"DestroyImmediate",
         [] {
             // The child's loader is destroyed before its parent's "b" and asks for the load in
             // between. The pass must finish with "b" first; only then does the load destroy
             // "other", which DestroyImmediate didn't touch.
             engine::GameObject::Create("other")->AddComponent<Recorder>("other");
             auto* o = engine::GameObject::Create("o");
             o->AddComponent<Recorder>("b");
             engine::GameObject::Create("child", o)->AddComponent<LoadsNext>("l", From::Destroyed);
             engine::GameObject::DestroyImmediate(o);
         },
         {"other:created", "other:enabled", "b:created", "b:enabled", "l:created", "l:enabled", "l:disabled",
          "l:destroyed", "b:disabled", "b:destroyed", "other:disabled", "other:destroyed", "built Next"}},
    };
    Scenes().Register("First", [](engine::Scene&) {});
    Scenes().Register("Next", [](engine::Scene&) {
        if (trace) trace->push_back("built Next");
    });
    for (const auto& c : cases) {
        // Each case starts from "First"; otherwise the name check at the end could pass on the
        // load made by the previous case. The trace is cleared afterwards so that events from this
        // load stay out of the comparison.
        Scenes().LoadScene("First");
        calls.clear();
        c.act();
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_EQ(Scenes().ActiveSceneName(), "Next") << c.name;
    }
}

TEST_F(SceneLoading, ComponentRoutinesStopWhenTheObjectIsDisabled) {
    int ticks = 0;
    struct Ticker : engine::Component {
        int* ticks;
        explicit Ticker(int* t) : ticks(t) {}
        // Static, with the pointer as a parameter, so the suspended routine holds its own copy and
        // doesn't refer to the component.
        static engine::Routine Loop(int* ticks) {
            for (;;) {
                ++*ticks;
                co_await engine::NextFrame{};
            }
        }
        void OnEnabled() override { StartRoutine(Loop(ticks)); }
    };
    auto* object = engine::GameObject::Create("ticker");
    object->AddComponent<Ticker>(&ticks);
    Runner().RunFrames(3);
    // The routine runs up to its first wait as soon as it starts, which counts 1 inside
    // AddComponent; three frames add 3 more.
    EXPECT_EQ(ticks, 4);
    object->SetActive(false);
    // Disabling the object ends the routine, so these frames must leave the count at 4.
    Runner().RunFrames(3);
    EXPECT_EQ(ticks, 4);
}

}  // namespace
