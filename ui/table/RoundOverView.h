#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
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

protected:
    void OnCreated() override;
};

}  // namespace Tessary::UI
