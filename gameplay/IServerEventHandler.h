#pragma once

#include <string>

namespace Tessary::Gameplay {

// The handler of one server action at the table. Plain classes made once per scene by the
// table controller; each keeps the context and the views given to its constructor. Main thread.
class IServerEventHandler {
public:
    virtual ~IServerEventHandler() = default;
    // Receives the data text of one message (the JSON of a record, or empty).
    virtual void Handle(const std::string& data) = 0;
    // Cancels delayed work still pending.
    virtual void Dispose() = 0;
};

}  // namespace Tessary::Gameplay
