#pragma once

#include "server/data/User.h"

#include <functional>
#include <memory>
#include <string>

namespace Tessary::Server::Commands {

// Registers a new account: POST "/api/auth/sign-up" on the game server's host with the JSON of
// `player` (every member of User). The reply, or the refusal, is logged with the access token and
// any password hidden. Built with its input and callbacks, run once with Execute, which blocks
// until the reply (or the HTTP client's time-out) and runs exactly one callback before it returns.
// Main thread.
class RegisterCommand {
public:
    RegisterCommand(std::shared_ptr<::Server::Data::User> player, std::function<void(const std::string&)> onComplete,
                    std::function<void(const std::string&)> onError);

    // The reply's body (a User as JSON) goes to onComplete; a transport error, else the refusing
    // reply's body, to onError.
    void Execute();

    static constexpr const char* PATH = "/api/auth/sign-up";

    const std::shared_ptr<::Server::Data::User> player;
    const std::function<void(const std::string&)> onComplete;
    const std::function<void(const std::string&)> onError;
};

}  // namespace Tessary::Server::Commands
