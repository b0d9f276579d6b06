/*
 * Serializes a device identifier into a one-member JSON object, posts it to the game server and
 * hands the resulting text to one of two callbacks. Everything happens inside Execute, on the
 * calling thread, so the callback runs before Execute returns.
 */
#include "server/commands/GuestAuthCommand.h"

#include "foundation/serialization/JsonSerializer.h"
#include "server/commands/AccountCall.h"
#include "server/commands/RestAddress.h"

namespace Tessary::Server::Commands {

namespace {

// The request body: one member, escaped by the codec whatever the identifier holds.
struct GuestBody {
    std::string deviceId;
    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<GuestBody>(Field("deviceId", &GuestBody::deviceId));
    }
};

}  // namespace

GuestAuthCommand::GuestAuthCommand(std::string deviceId, std::function<void(const std::string&)> onComplete,
                                   std::function<void(const std::string&)> onError)
    : deviceId(std::move(deviceId)), onComplete(std::move(onComplete)), onError(std::move(onError)) {}

void GuestAuthCommand::Execute() {
    std::string addressError;
    // This has to come before Post: on a bad address it leaves url empty and fills addressError,
    // which Post then returns as the failure text without sending anything.
    auto url = RestAddress::GameServerUrl(PATH, addressError);
    GuestBody body{deviceId};
    AccountCallOutcome outcome =
        AccountCall::Post(url, addressError, Common::Serialization::JsonSerializer::Serialize(body));
    if (outcome.succeeded) {
        // An empty callback is skipped, and the outcome is then dropped silently.
        if (onComplete) onComplete(outcome.text);
    } else if (onError) {
        onError(outcome.text);
    }
}

}  // namespace Tessary::Server::Commands
