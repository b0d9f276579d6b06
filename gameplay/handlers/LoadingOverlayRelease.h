#pragma once

#include "gameplay/IGameplayContext.h"

namespace Tessary::Gameplay::Handlers {

// Seconds of real time after which the loading overlay goes by itself when no message comes.
inline constexpr double OVERLAY_RELEASE_SECONDS = 1.0;

// The loading overlay goes with the next handled message (the context's one-shot action) or
// after OVERLAY_RELEASE_SECONDS of real time, whichever comes first (the message cancels the
// timer); a release still pending is replaced. Main thread only.
void ReleaseOverlayWithNextMessage(IGameplayContext& context);

}  // namespace Tessary::Gameplay::Handlers
