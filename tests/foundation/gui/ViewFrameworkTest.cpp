/*
 * Checks how views are found, shown and hidden by the type of the data they display. Load builds a
 * scene whose root carries a ViewersController; when that is created it registers and hides the
 * views below it and puts an IDisplayer into the container. The tests then reach that displayer
 * through Displayer(), and a request travels from it to the view registered for the type.
 * Recording views count what arrives before passing it on to the base class. The last tests cover
 * grids that fill themselves with copies of a view, and swipe detection, which needs no
 * controller.
 */
#include "tests/support/EngineFixture.h"

#include "engine/ui/Image.h"
#include "engine/core/Screen.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "foundation/gui/BaseViewer.h"
#include "foundation/gui/BaseViewerWithViewers.h"
#include "foundation/gui/Displayer.h"
#include "foundation/gui/SwipeArea.h"
#include "foundation/gui/ViewersController.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Common::GUI::BaseTargetViewer;
using Common::GUI::BaseViewer;
using Common::GUI::IDisplayer;
using Common::GUI::ViewObject;
using Common::GUI::ViewersController;
using Container::ContainerManager;
using engine::GameObject;

struct Data {
    // The virtual destructor makes the class polymorphic, so typeid on an object gives its
    // run-time class. Hiding by object depends on that.
    virtual ~Data() = default;
    std::string name;
};
struct DerivedData : Data {};
enum class Mode { A, B };

// A target view that counts what it was shown.
template <typename T>
class RecordingView : public BaseTargetViewer<T> {
public:
    using BaseTargetViewer<T>::Show;
    void Show(T target) override {
        // Counted only once a target of the right type has arrived; an object refused during
        // conversion never gets here.
        ++shows;
        BaseTargetViewer<T>::Show(std::move(target));
    }
    // The base depends on the template parameter, so Target is found only through this->.
    const T& Current() const { return this->Target; }
    int shows = 0;
};
class DataView : public RecordingView<std::shared_ptr<Data>> {};
// Shows the same data type as DataView, so the two compete for one registration.
class SecondDataView : public RecordingView<std::shared_ptr<Data>> {};
class FlagView : public RecordingView<bool> {};
class ModeView : public RecordingView<Mode> {};
class MenuView : public BaseViewer {};
class KeepView : public BaseViewer {};
// A plain view whose class is also a data type some target view shows.
class DualView : public BaseViewer {};
// Its data type key is DualView, the same type that names the plain view class above.
class DualTargetView : public RecordingView<std::shared_ptr<DualView>> {};

class ViewFramework : public testsupport::EngineFixture {
protected:
    // Builds and loads a scene named `name`; `build` fills the root that carries the controller.
    void Load(const std::string& name, std::function<void(GameObject&)> build) {
        // The builder is captured by value because the scene keeps it after this call returns.
        Scenes().Register(name, [build](engine::Scene&) {
            GameObject* root = engine::Widgets::MakeCanvas("UI");
            // Added before the views it has to find. This works because the controller is created
            // only after the scene has been built.
            root->AddComponent<ViewersController>();
            build(*root);
        });
        Scenes().LoadScene(name);
    }
    template <typename V>
    static V* Add(GameObject& parent, const std::string& name, bool setObjectToHide = true) {
        GameObject* o = GameObject::Create(name, &parent);
        auto* view = o->AddComponent<V>();
        // Target views resolve their object only when created, which happens after the
        // controller's creation: the scene names it.
        if (setObjectToHide) view->SetObjectToHide(o);
        return view;
    }
    // Asks the container each time, so it follows a change of controller, while a pointer kept by
    // a test goes on naming the old displayer.
    static std::shared_ptr<IDisplayer> Displayer() { return ContainerManager::Get<IDisplayer>(); }
};

TEST_F(ViewFramework, ViewsAreRegisteredAndHiddenWhenTheControllerIsCreated) {
    DataView* first = nullptr;
    SecondDataView* second = nullptr;
    MenuView* menu = nullptr;
    KeepView* keep = nullptr;
    FlagView* asleep = nullptr;
    Load("views", [&](GameObject& root) {
        first = Add<DataView>(root, "first");
        second = Add<SecondDataView>(root, "second");
        menu = Add<MenuView>(root, "menu", false);
        keep = Add<KeepView>(root, "keep");
        keep->SetHideOnAwake(false);
        GameObject* off = GameObject::Create("off", &root);
        // The parent is off, so the view below is inactive in the scene although its own flag
        // stays on. That flag is what the check reads.
        off->SetActive(false);
        asleep = Add<FlagView>(*off, "asleep");
    });
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_FALSE(second->GetGameObject().ActiveSelf()) << "hidden although not registered";
    EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
    EXPECT_TRUE(keep->GetGameObject().ActiveSelf());
    EXPECT_TRUE(asleep->GetGameObject().ActiveSelf()) << "views on inactive objects are left alone";
    auto* controller = GameObject::Find("UI")->GetComponent<ViewersController>();
    // The key is the class pointed to, not the shared pointer type the view is written with.
    EXPECT_EQ(controller->TargetViewerFor(typeid(Data)), first);
    EXPECT_EQ(controller->TargetViewerFor(typeid(bool)), nullptr);

    auto data = std::make_shared<Data>();
    Displayer()->Display(data);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(first->Current(), data);
    EXPECT_EQ(second->shows, 0) << "only the first view of a data type answers";
}

TEST_F(ViewFramework, DisplayUsesTheWrittenTypeAndHideByObjectTheRunTimeType) {
    DataView* view = nullptr;
    Load("views", [&](GameObject& root) { view = Add<DataView>(root, "data"); });
    auto derived = std::make_shared<DerivedData>();
    // The written type Data selects the view, although the object is a DerivedData.
    Displayer()->Display<std::shared_ptr<Data>>(derived);
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());
    Displayer()->HideTarget<std::shared_ptr<Data>>(derived);
    EXPECT_TRUE(view->GetGameObject().ActiveSelf()) << "a DerivedData object is not a key";
    auto plain = std::make_shared<Data>();
    // This object was never shown. Hiding looks only at its class, so any plain Data hides the
    // view.
    Displayer()->HideTarget(plain);
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->Current(), nullptr) << "hiding clears the target";
    Displayer()->Hide(ViewObject());  // null: nothing happens
    Displayer()->Display(std::make_shared<int>(3));  // no view for int: nothing happens
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(ViewFramework, HideByTypeTriesDataTypesFirstThenViewClasses) {
    DualView* dual = nullptr;
    DualTargetView* dualTarget = nullptr;
    MenuView* menu = nullptr;
    Load("views", [&](GameObject& root) {
        dualTarget = Add<DualTargetView>(root, "dual target");
        dual = Add<DualView>(root, "dual");
        // Left visible so that hiding the wrong one of the two views would show.
        dual->SetHideOnAwake(false);
        menu = Add<MenuView>(root, "menu");
    });
    auto* controller = GameObject::Find("UI")->GetComponent<ViewersController>();
    EXPECT_EQ(controller->SimpleViewerFor(typeid(DualView)), nullptr) << "its class is a data type key";
    EXPECT_EQ(controller->SimpleViewerFor(typeid(MenuView)), menu);

    Displayer()->DisplayView<MenuView>();
    EXPECT_TRUE(menu->GetGameObject().ActiveSelf());
    Displayer()->Display(std::make_shared<DualView>());
    EXPECT_TRUE(dualTarget->GetGameObject().ActiveSelf());
    // DualView is both a data type and a view class. The data type is tried first, so the target
    // view goes and the plain view stays.
    Displayer()->Hide(std::type_index(typeid(DualView)));
    EXPECT_FALSE(dualTarget->GetGameObject().ActiveSelf()) << "the target view for data type DualView";
    EXPECT_TRUE(dual->GetGameObject().ActiveSelf());
    Displayer()->Hide(std::type_index(typeid(MenuView)));
    EXPECT_FALSE(menu->GetGameObject().ActiveSelf());
    // No KeepView is in this scene, and asking to hide one is not an error.
    Displayer()->Hide(std::type_index(typeid(KeepView)));  // nothing registered: nothing happens
}

TEST_F(ViewFramework, ATargetViewNotYetCreatedStaysVisibleWhereAPlainViewIsHidden) {
    FlagView* target = nullptr;
    MenuView* plain = nullptr;
    Load("views", [&](GameObject& root) {
        // Neither view is told which object to hide. The plain one can fall back on its own object
        // at once; the target view has not worked its object out yet when the controller hides
        // things.
        target = Add<FlagView>(root, "target", false);
        plain = Add<MenuView>(root, "plain", false);
    });
    EXPECT_TRUE(target->GetGameObject().ActiveSelf());
    EXPECT_FALSE(plain->GetGameObject().ActiveSelf());
}

TEST_F(ViewFramework, ValueTargetsConvertExactlyOrAreRefusedBeforeAnyChange) {
    FlagView* flag = nullptr;
    ModeView* mode = nullptr;
    Load("views", [&](GameObject& root) {
        flag = Add<FlagView>(root, "flag");
        mode = Add<ModeView>(root, "mode");
    });
    Displayer()->Display(true);
    EXPECT_TRUE(flag->Current());
    Displayer()->Display(Mode::B);
    EXPECT_EQ(mode->Current(), Mode::B);
    // Through the interface the target arrives as a type-erased object, so its type is checked at
    // run time and not by the compiler.
    Common::GUI::ITargetViewer& asTarget = *flag;
    // C++ itself would turn the 1 into true; here the held type has to be exactly bool.
    EXPECT_THROW(asTarget.Show(ViewObject::From(1)), Common::GUI::InvalidCastException);
    // A bool has no null state, so an empty object cannot become one.
    EXPECT_THROW(asTarget.Show(ViewObject()), Common::GUI::NullReferenceException);
    EXPECT_EQ(flag->shows, 1) << "a refused object changes nothing";
    // Added after the controller did its registering, so it is driven directly and not through the
    // displayer.
    auto* dataView = Add<DataView>(*GameObject::Find("UI"), "late");
    Common::GUI::ITargetViewer& dataTarget = *dataView;
    EXPECT_NO_THROW(dataTarget.Show(ViewObject())) << "null passes for a shared type";
    auto derived = std::make_shared<DerivedData>();
    dataTarget.Show(ViewObject::From(derived));
    EXPECT_EQ(dataView->Current(), derived) << "an object of a derived class converts to its base";
    EXPECT_THROW(asTarget.Show(ViewObject::From(derived)), Common::GUI::InvalidCastException);
    EXPECT_THROW(dataTarget.Show(ViewObject::From(std::make_shared<Mode>(Mode::A))), Common::GUI::InvalidCastException);
}

TEST_F(ViewFramework, ANewControllerTakesOverAndDestroyingTheOldOneLeavesTheNewDisplayer) {
    MenuView* oldMenu = nullptr;
    MenuView* newMenu = nullptr;
    Load("views", [&](GameObject& root) { oldMenu = Add<MenuView>(root, "old"); });
    auto oldDisplayer = Displayer();
    GameObject* second = engine::Widgets::MakeCanvas("Second");
    // Kept off until the view is in place, so that the new controller finds it when it is created.
    second->SetActive(false);
    second->AddComponent<ViewersController>();
    newMenu = Add<MenuView>(*second, "new");
    second->SetActive(true);
    auto newDisplayer = Displayer();
    ASSERT_NE(newDisplayer, oldDisplayer);
    // The old pointer is still usable but has no views left, so holding on to a displayer across a
    // change of controller does nothing useful.
    EXPECT_EQ(oldDisplayer->DisplayViewer().Count(), 0u) << "the old displayer was disposed";

    GameObject::Destroy(GameObject::Find("UI"));
    // Destroy takes effect as the frame runs, so a step is needed before the result can be
    // checked.
    Runner().Step();
    ASSERT_TRUE(ContainerManager::Contains<IDisplayer>());
    // The old controller removes the registration only if it is still its own. Otherwise its late
    // destruction would leave the new views without a displayer.
    EXPECT_EQ(Displayer(), newDisplayer);
    Displayer()->DisplayView<MenuView>();
    EXPECT_TRUE(newMenu->GetGameObject().ActiveSelf());

    GameObject::Destroy(second);
    Runner().Step();
    EXPECT_FALSE(ContainerManager::Contains<IDisplayer>()) << "its own displayer goes with it";
    (void)oldMenu;
}

// A view that fills a grid with copies of a flag view.
class FlagGrid : public Common::GUI::BaseViewerWithViewers<FlagView> {
public:
    using BaseViewerWithViewers::CreateViewers;
};

TEST_F(ViewFramework, GridViewsAddCopiesAndReportAMissingTemplate) {
    FlagGrid* grid = nullptr;
    FlagGrid* broken = nullptr;
    Load("views", [&](GameObject& root) {
        grid = Add<FlagGrid>(root, "grid");
        grid->SetHideOnAwake(false);
        grid->SetViewerTemplate({"Flag", [](GameObject& o) { o.AddComponent<FlagView>(); }});
        grid->SetGrid(grid->GetGameObject().AddComponent<engine::GridLayoutGroup>());
        broken = Add<FlagGrid>(root, "broken");
        // Given neither a template nor a grid, so it accounts for both errors counted below.
        broken->SetHideOnAwake(false);
    });
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has invalid 'viewerTemplate' value"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has invalid 'grid' value"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'broken (FlagGrid)"), 0) << "named with its class";
    log.Clear();
    grid->CreateViewers(0);
    // Zero and negative counts add nothing.
    grid->CreateViewers(-1);
    EXPECT_TRUE(grid->Viewers().empty());
    grid->CreateViewers(2);
    // Each call adds to what is there and does not replace it, so 2 and 2 make 4.
    grid->CreateViewers(2);
    ASSERT_EQ(grid->Viewers().size(), 4u);
    EXPECT_EQ(grid->GetGameObject().ChildCount(), 4u);
    EXPECT_TRUE(grid->Viewers()[3]);
    broken->CreateViewers(3);
    // Without a template nothing is created, and the list stays empty instead of holding nulls.
    EXPECT_TRUE(broken->Viewers().empty());
}

TEST_F(ViewFramework, SwipesFireOnTheFirstDragAndOnForcefulOnes) {
    using Direction = Common::GUI::SwipeArea::SwipeDirection;
    GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
    auto* surface = engine::Widgets::MakeImage(canvas, "Swipe", "", {1600, 900});
    auto* area = surface->GetGameObject().AddComponent<Common::GUI::SwipeArea>();
    std::vector<Direction> swipes;
    area->SwipeDetected.Add([&](Direction d) { swipes.push_back(d); });
    // The first movement of a gesture swipes however small it is, and right because x outweighs y.
    // After that only forceful movements count: 40 is too gentle, 95 is enough, so two swipes are
    // recorded.
    area->Drag(3, 1);
    area->Drag(40, 0);
    area->Drag(95, 10);
    EXPECT_EQ(swipes, (std::vector<Direction>{Direction::Right, Direction::Right}));
    swipes.clear();
    engine::PointerEventData ended;
    // Ends the gesture, so that the next movement counts as a first one again.
    area->OnEndDrag(ended);
    // A real gesture through the pointer: its first drag event swipes, the rest are gentle.
    glm::vec2 c{960, 540};
    // 300 units in 10 steps are 30 a step, gentler than the 40 that was ignored above, so only the
    // first step swipes.
    engine::SimulatedInput::Drag(c, c + glm::vec2(0, -300), 10);
    Runner().Step();
    EXPECT_EQ(swipes, (std::vector<Direction>{Direction::Down}));
    EXPECT_FALSE(area->IsBusy()) << "the end of the gesture frees it";
    area->Drag(0, 0);
    EXPECT_EQ(swipes.back(), Direction::Down) << "a zero movement first counts as down";
    area->OnEndDrag(ended);

    // Force is measured in screen pixels: on a half-size screen a move of 150 canvas units is 75.
    swipes.clear();
    engine::Screen::SetSize(960, 540);
    // 450 units in 3 steps are 150 a step, which would be forceful on a full-size screen and swipe
    // again. On this one each step is 75 pixels, so only the first swipes.
    engine::SimulatedInput::Drag(c, c + glm::vec2(0, 450), 3);
    Runner().Step();
    // Restored only after the step, because the gesture has to be handled while the screen is
    // still small.
    engine::Screen::SetSize(1920, 1080);
    EXPECT_EQ(swipes, (std::vector<Direction>{Direction::Up}));
}

}  // namespace
