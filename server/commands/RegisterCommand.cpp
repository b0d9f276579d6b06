#include "server/commands/RegisterCommand.h"

#include "engine/core/Log.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/commands/AccountCall.h"
#include "server/commands/RestAddress.h"

namespace Tessary::Server::Commands {

RegisterCommand::RegisterCommand(std::shared_ptr<::Server::Data::User> player,
                                 std::function<void(const std::string&)> onComplete,
                                 std::function<void(const std::string&)> onError)
    : player(std::move(player)), onComplete(std::move(onComplete)), onError(std::move(onError)) {}

void RegisterCommand::Execute() {
    std::string addressError;
    auto url = RestAddress::GameServerUrl(PATH, addressError);
    AccountCallOutcome outcome =
        AccountCall::Post(url, addressError, Common::Serialization::JsonSerializer::Serialize(player));
    // The reply carries the new account's access token (and may echo the password): the log gets
    // it with both hidden. A refused registration is routine (an address already taken).
    if (outcome.succeeded) {
        engine::Log::Info(AccountCall::Redacted(outcome.text));
        if (onComplete) onComplete(outcome.text);
    } else {
        engine::Log::Warning(AccountCall::Redacted(outcome.text));
        if (onError) onError(outcome.text);
    }
}

}  // namespace Tessary::Server::Commands
