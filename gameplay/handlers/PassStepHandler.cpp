/*
 * Marks a pass with a bubble at the active seat and an effect; the message's data is not read, so
 * the context's active viewer alone decides the seat.
 */
#include "gameplay/handlers/PassStepHandler.h"

#include "foundation/effects/EffectsSystem.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "ui/table/UserView.h"

namespace Tessary::Gameplay::Handlers {

void PassStepHandler::Handle(const std::string&) {
    UI::UserView* seat = gameplayContext.ActiveViewer().Get();
    if (!seat) return;
    seat->ShowMessageBubble(std::string("PASSED"), 2.0f);
    if (auto effects = Registered<Common::Effects::EffectsSystem>()) effects->Play("pass");
}

}  // namespace Tessary::Gameplay::Handlers
