#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/tween/AnimationCurve.h"

namespace Tessary::UI {

// Spaces a holder of tiles (a grid layout on the same object) by its number of children when a
// round is over, and empties it when the next round starts or the holder is shown again. Owned by
// its GameObject; main thread only.
class DominoHolderSpacing : public engine::Component {
public:
    // Vertical spacing of the grid by its number of children.
    engine::AnimationCurve YSpacing;

    // The grid's spacing becomes (0, YSpacing at the number of children).
    void SetSpacing();
    // Destroys every child.
    void ClearDominoHolder();

protected:
    void OnStart() override;
    void OnEnabled() override { ClearDominoHolder(); }
    void OnDestroyed() override;

private:
    engine::ScopedConnection roundOver;
    engine::ScopedConnection roundOverHide;
};

}  // namespace Tessary::UI
