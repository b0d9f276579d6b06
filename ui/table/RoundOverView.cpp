#include "ui/table/RoundOverView.h"

#include "engine/core/ProcessState.h"

namespace Tessary::UI {

engine::Ptr<engine::GameObject>& RoundOverView::SpawnContainer() {
    static engine::Ptr<engine::GameObject> container = [] {
        engine::ProcessState::AddResetHook("RoundOverView.SpawnContainer", [] { SpawnContainer().Reset(); });
        return engine::Ptr<engine::GameObject>();
    }();
    return container;
}

engine::Signal<>& RoundOverView::RoundOver() {
    static engine::Signal<> signal;
    static const bool reset = [] {
        engine::ProcessState::AddResetHook("RoundOverView.RoundOver", [] { signal.RemoveAll(); });
        return true;
    }();
    (void)reset;
    return signal;
}

void RoundOverView::OnCreated() {
    BaseViewer::OnCreated();
    if (spawnContainer) SpawnContainer() = spawnContainer;
}

}  // namespace Tessary::UI
