/*
 * Arms two ways of hiding the loading overlay, a one-shot action in the context and a real-time
 * timer, and replaces what an earlier call armed.
 */
#include "gameplay/handlers/LoadingOverlayRelease.h"

#include "engine/core/Engine.h"
#include "gameplay/handlers/HandlerSupport.h"

namespace Tessary::Gameplay::Handlers {

void ReleaseOverlayWithNextMessage(IGameplayContext& context) {
    context.SetGameProgressAction([] { HideLoadingOverlay(); });
    // Cancelled first, or the earlier timer could hide the overlay before the new wait is over.
    if (auto pending = context.GameProgressDisposable()) {
        pending->Cancel();
        context.SetGameProgressDisposable(std::nullopt);
    }
    auto* engine = engine::Engine::Current();
    if (!engine) return;
    context.SetGameProgressDisposable(
        engine->GetScheduler().After(OVERLAY_RELEASE_SECONDS, [] { HideLoadingOverlay(); }, engine::Clock::Real).Release());
}

}  // namespace Tessary::Gameplay::Handlers
