#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace Tessary::UI {

// The drag of the local player's hand tile onto a ghost on the table. Its static EndDragGlobal
// is raised when any drag ends; the table view clears its ghosts on it. Owned by its GameObject;
// main thread only.
class DragAndDropTiles : public engine::Component {
public:
    // Raised when a drag of any hand tile ends.
    static engine::Signal<>& EndDragGlobal();
};

}  // namespace Tessary::UI
