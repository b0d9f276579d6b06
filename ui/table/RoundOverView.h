#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseViewer.h"

namespace Tessary::UI {

// The round's results. Its static SpawnContainer is where the table's tiles and the hands' tiles
// are parked when a round ends. Owned by its GameObject; main thread only.
class RoundOverView : public Common::GUI::BaseViewer {
public:
    // The scene's object for SpawnContainer, published when the view is created.
    engine::Ptr<engine::GameObject> spawnContainer;

    // Where tiles of an ended round wait (none until a round-over view publishes one).
    static engine::Ptr<engine::GameObject>& SpawnContainer();
    // Raised when a round's results are shown: the hands, the boneyard and the tile holders of
    // the results reset for the next round. Listeners remove themselves when destroyed.
    static engine::Signal<>& RoundOver();

protected:
    void OnCreated() override;
};

}  // namespace Tessary::UI
