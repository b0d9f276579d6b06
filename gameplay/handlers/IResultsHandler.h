#pragma once

namespace Tessary::Gameplay::Handlers {

// A handler that shows a round's or a game's results some time after its message (round over,
// game over). What comes next (the next round, the waiting room, a rebuilt table) settles a show
// still pending through it. Main thread only.
class IResultsHandler {
public:
    virtual ~IResultsHandler() = default;
    // Cancels every results show still pending; true when there was one.
    virtual bool CancelPendingShows() = 0;
};

}  // namespace Tessary::Gameplay::Handlers
