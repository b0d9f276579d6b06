#pragma once

#include "gameplay/IServerEventHandler.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of terminateRoom and removeRoom: the room is gone; back to the main menu.
// Made once per scene by the table controller; main thread only.
class ExitRoomHandler : public IServerEventHandler {
public:
    ExitRoomHandler() = default;

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}
};

}  // namespace Tessary::Gameplay::Handlers
