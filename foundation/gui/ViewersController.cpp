#include "foundation/gui/ViewersController.h"

#include "engine/core/GameObject.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/gui/Displayer.h"

namespace Common::GUI {

using Container::ContainerManager;

ITargetViewer* ViewersController::TargetViewerFor(std::type_index type) const {
    auto it = targetViewers.find(type);
    return it == targetViewers.end() ? nullptr : it->second.Get();
}

IViewer* ViewersController::SimpleViewerFor(std::type_index type) const {
    auto it = simlpeViewers.find(type);
    return it == simlpeViewers.end() ? nullptr : it->second.Get();
}

void ViewersController::OnCreated() {
    // 1. The displayer of an earlier controller is disposed (dropping that controller's
    //    listeners) and removed.
    if (ContainerManager::Contains<IDisplayer>()) {
        if (auto old = ContainerManager::Get<IDisplayer>()) old->Dispose();
        ContainerManager::Remove<IDisplayer>();
    }
    // 2. A new displayer.
    ownDisplayer = std::make_shared<Displayer>();
    ContainerManager::Add<IDisplayer>(ownDisplayer);

    // 3. Target views on active objects, in hierarchy order: the first per data type is
    //    registered; every one that asks is hidden.
    for (ITargetViewer* view : GetGameObject().GetComponentsInChildren<ITargetViewer>(false)) {
        auto* component = dynamic_cast<engine::Component*>(view);
        if (!component) continue;
        engine::Ptr<engine::Component> keep(component);
        std::type_index type = view->TargetType();
        if (!targetViewers.count(type)) targetViewers.emplace(type, Entry<ITargetViewer>{keep, view});
        if (view->HideOnAwake()) view->Hide();
    }
    // 4. Plain views, keyed by their class unless that class is already a key of either table.
    for (IViewer* view : GetGameObject().GetComponentsInChildren<IViewer>(false)) {
        auto* component = dynamic_cast<engine::Component*>(view);
        if (!component) continue;
        engine::Ptr<engine::Component> keep(component);
        std::type_index type(typeid(*component));
        if (!simlpeViewers.count(type) && !targetViewers.count(type))
            simlpeViewers.emplace(type, Entry<IViewer>{keep, view});
        if (keep && view->HideOnAwake()) view->Hide();
    }
    // 5. Answer the displayer now in the container.
    auto displayer = ContainerManager::Get<IDisplayer>();
    if (!displayer) return;
    displayTargetConnection = displayer->DisplayTargetViewer().Add(this, &ViewersController::OnDisplayTargetViewer);
    hidedConnection = displayer->Hided().Add(this, &ViewersController::OnSomethingNeedToHide);
    displayViewerConnection = displayer->DisplayViewer().Add(this, &ViewersController::OnDisplaySimpleViewer);
    targetHidedConnection = displayer->TargetHided().Add(this, &ViewersController::OnTargetHided);
}

void ViewersController::OnDestroyed() {
    displayTargetConnection.Disconnect();
    hidedConnection.Disconnect();
    displayViewerConnection.Disconnect();
    targetHidedConnection.Disconnect();
    // Only the displayer this controller made: a newer controller's one must stay, or nothing
    // could show the views of the newer interface.
    if (ownDisplayer && ContainerManager::Contains<IDisplayer>()) {
        auto registered = ContainerManager::Get<IDisplayer>();
        if (registered.get() == ownDisplayer.get()) {
            registered->Dispose();
            ContainerManager::Remove<IDisplayer>();
        }
    }
    ownDisplayer.reset();
}

void ViewersController::OnDisplayTargetViewer(const ViewObject& obj, const std::shared_ptr<IViewerTarget>& viewerTarget,
                                              const std::optional<std::type_index>& type) {
    ViewObject target = obj;
    std::optional<std::type_index> key = type;
    if (viewerTarget) {
        key = viewerTarget->TargetType();
        target = viewerTarget->Target();
    }
    if (!key) return;
    if (ITargetViewer* view = TargetViewerFor(*key)) view->Show(target);
}

void ViewersController::OnDisplaySimpleViewer(std::type_index type) {
    if (IViewer* view = SimpleViewerFor(type)) view->Show();
}

void ViewersController::OnSomethingNeedToHide(std::type_index type) {
    if (ITargetViewer* view = TargetViewerFor(type)) {
        view->Hide();
        return;
    }
    if (IViewer* view = SimpleViewerFor(type)) view->Hide();
}

void ViewersController::OnTargetHided(const ViewObject& obj) {
    if (obj.IsNull()) return;
    if (ITargetViewer* view = TargetViewerFor(obj.RuntimeType())) view->Hide();
}

}  // namespace Common::GUI
