#include "ui/table/DragAndDropTiles.h"

#include "engine/core/ProcessState.h"

namespace Tessary::UI {

engine::Signal<>& DragAndDropTiles::EndDragGlobal() {
    static engine::Signal<> signal;
    static const bool reset = [] {
        engine::ProcessState::AddResetHook("DragAndDropTiles.EndDragGlobal", [] { signal.RemoveAll(); });
        return true;
    }();
    (void)reset;
    return signal;
}

}  // namespace Tessary::UI
