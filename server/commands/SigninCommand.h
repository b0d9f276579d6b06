#pragma once

#include "server/data/User.h"

#include <functional>
#include <memory>
#include <string>

namespace Tessary::Server::Commands {

// Signs a player in with e-mail and password: POST "/api/auth/sign-in" on the game server's host
// with the JSON of `player` (every member of User). Built with its input and callbacks, run once
// with Execute, which blocks until the reply (or the HTTP client's time-out) and runs exactly one
// callback before it returns. Main thread.
class SigninCommand {
public:
    SigninCommand(std::shared_ptr<::Server::Data::User> player, std::function<void(const std::string&)> onComplete,
                  std::function<void(const std::string&)> onError);

    // The reply's body (a User as JSON) goes to onComplete; a transport error, else the refusing
    // reply's body, to onError.
    void Execute();

    static constexpr const char* PATH = "/api/auth/sign-in";

    const std::shared_ptr<::Server::Data::User> player;
    const std::function<void(const std::string&)> onComplete;
    const std::function<void(const std::string&)> onError;
};

}  // namespace Tessary::Server::Commands
