#pragma once

namespace Server::Data {

// Key names of command events.
struct EventsParameters {
    static constexpr const char* COMMAND = "cmd";
    static constexpr const char* PARAMETERS = "params";
};

}  // namespace Server::Data
