#include "gameplay/handlers/GameStartHandler.h"

#include "engine/core/ProcessState.h"

namespace Tessary::Gameplay::Handlers {

engine::Signal<>& GameStartHandler::RoundOverHide() {
    static engine::Signal<> signal;
    static const bool reset = [] {
        engine::ProcessState::AddResetHook("GameStartHandler.RoundOverHide", [] { signal.RemoveAll(); });
        return true;
    }();
    (void)reset;
    return signal;
}

}  // namespace Tessary::Gameplay::Handlers
