/*
 * Posts the whole user record as JSON to the game server's sign-in path and passes the reply text
 * to a callback. The address, the request and the callback follow one another within Execute; the
 * reply is not parsed or logged here.
 */
#include "server/commands/SigninCommand.h"

#include "foundation/serialization/JsonSerializer.h"
#include "server/commands/AccountCall.h"
#include "server/commands/RestAddress.h"

namespace Tessary::Server::Commands {

SigninCommand::SigninCommand(std::shared_ptr<::Server::Data::User> player,
                             std::function<void(const std::string&)> onComplete,
                             std::function<void(const std::string&)> onError)
    : player(std::move(player)), onComplete(std::move(onComplete)), onError(std::move(onError)) {}

void SigninCommand::Execute() {
    std::string addressError;
    auto url = RestAddress::GameServerUrl(PATH, addressError);
    AccountCallOutcome outcome =
        AccountCall::Post(url, addressError, Common::Serialization::JsonSerializer::Serialize(player));
    // A malformed host also arrives here as a failure, carrying addressError as its text.
    if (outcome.succeeded) {
        if (onComplete) onComplete(outcome.text);
    } else if (onError) {
        onError(outcome.text);
    }
}

}  // namespace Tessary::Server::Commands
