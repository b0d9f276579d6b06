#pragma once

#include "engine/core/Signal.h"

#include <functional>
#include <memory>

namespace Server::Data {
class StartGameData;
}

namespace Tessary::UI {
class PrebattleView;
}

namespace Tessary::Gameplay::Handlers {

// The one listener that the waiting room's Confirmed holds for the round-start handlers: the
// waiting-room handler's (confirmGameStart goes out) or, after a cancelled start, the cancel
// handler's (the seating goes out again as gamePrestart). Listening replaces the listener before
// it, so that one confirmation sends one request. Shared by the two handlers; main thread only.
class RoomConfirmedSlot {
public:
    using Listener = std::function<void(std::shared_ptr<::Server::Data::StartGameData>)>;

    // `listener` becomes the one listener of `view`'s Confirmed (nothing without a view).
    void Listen(UI::PrebattleView* view, Listener listener);
    // The listener goes.
    void Clear() { connection = engine::ScopedConnection(); }

private:
    engine::ScopedConnection connection;
};

}  // namespace Tessary::Gameplay::Handlers
