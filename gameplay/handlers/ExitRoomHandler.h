#pragma once

#include "gameplay/IServerEventHandler.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of terminateRoom (the manager closed the room) and removeRoom (the local
// player left a private room): the room is left at the server, then the main menu. Made once per
// scene by the table controller; main thread only.
class ExitRoomHandler : public IServerEventHandler {
public:
    ExitRoomHandler() = default;

    // The data is not read.
    void Handle(const std::string& data) override;
    void Dispose() override {}
};

}  // namespace Tessary::Gameplay::Handlers
