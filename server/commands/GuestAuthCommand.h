#pragma once

#include <functional>
#include <string>

namespace Tessary::Server::Commands {

// Asks the account service for the guest account of this device: POST "/api/auth/guest" on the
// game server's host with {"deviceId": ...}. Built with its input and callbacks, run once with
// Execute, which blocks until the reply (or the HTTP client's time-out) and runs exactly one
// callback before it returns. Main thread.
class GuestAuthCommand {
public:
    GuestAuthCommand(std::string deviceId, std::function<void(const std::string&)> onComplete,
                     std::function<void(const std::string&)> onError);

    // The reply's body (a User as JSON) goes to onComplete; a transport error, else the refusing
    // reply's body, to onError.
    void Execute();

    static constexpr const char* PATH = "/api/auth/guest";

    const std::string deviceId;
    const std::function<void(const std::string&)> onComplete;
    const std::function<void(const std::string&)> onError;
};

}  // namespace Tessary::Server::Commands
