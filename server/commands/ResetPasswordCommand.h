#pragma once

#include "server/data/User.h"

#include <functional>
#include <memory>
#include <string>

namespace Tessary::Server::Commands {

// Asks the administration server to send a password-reset mail: POST
// "/api/user/reset_password_request" with {"email": player.email} to the address of
// RestAddress::AdminServerUrl. The reply is not examined: onComplete runs once the request has
// returned, whatever happened, and onError is never called. Blocks until then. Main thread.
class ResetPasswordCommand {
public:
    ResetPasswordCommand(std::shared_ptr<::Server::Data::User> player, std::function<void()> onComplete,
                         std::function<void(const std::string&)> onError);

    void Execute();

    static constexpr const char* PATH = "/api/user/reset_password_request";

    const std::shared_ptr<::Server::Data::User> player;
    const std::function<void()> onComplete;
    const std::function<void(const std::string&)> onError;
};

}  // namespace Tessary::Server::Commands
