/*
 * Posts a player's e-mail address to the administration server and then signals completion. Unlike
 * the commands that use the game server's host, it takes its address from the administration
 * setting and ignores the outcome of the call.
 */
#include "server/commands/ResetPasswordCommand.h"

#include "foundation/serialization/JsonSerializer.h"
#include "server/commands/AccountCall.h"
#include "server/commands/RestAddress.h"

#include <optional>

namespace Tessary::Server::Commands {

namespace {

// The request body: one member, escaped by the codec whatever the address holds.
struct ResetBody {
    std::optional<std::string> email;
    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<ResetBody>(Field("email", &ResetBody::email));
    }
};

}  // namespace

ResetPasswordCommand::ResetPasswordCommand(std::shared_ptr<::Server::Data::User> player,
                                           std::function<void()> onComplete,
                                           std::function<void(const std::string&)> onError)
    : player(std::move(player)), onComplete(std::move(onComplete)), onError(std::move(onError)) {}

void ResetPasswordCommand::Execute() {
    std::string addressError;
    auto url = RestAddress::AdminServerUrl(PATH, addressError);
    // A null player is treated like one without an e-mail address: the body is still built, with
    // an empty optional.
    ResetBody body{player ? player->email : std::nullopt};
    // The discarded result includes address failures: with a malformed setting nothing is sent,
    // yet onComplete still runs.
    AccountCall::Post(url, addressError, Common::Serialization::JsonSerializer::Serialize(body));
    if (onComplete) onComplete();
}

}  // namespace Tessary::Server::Commands
