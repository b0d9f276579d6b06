/*
 * Converts one message between its JSON text and its action and data strings, with Package as the
 * step between. Reading reports malformed text through its result and `error` instead of throwing.
 */
#include "tools/testserver/src/Envelope.h"

#include "foundation/serialization/JsonSerializer.h"
#include "server/link/Package.h"

namespace testserver {

using Common::Serialization::JsonSerializer;

std::string WriteEnvelope(const std::string& action, const std::string& data) {
    // Not every action the server sends is a RequestCode ("pong" is not).
    Tessary::Server::Package package;
    package.action = action;
    package.data = data;
    return JsonSerializer::Serialize(package);
}

bool ReadEnvelope(const std::string& text, std::string& action, std::string& data, std::string& error) {
    try {
        auto package = JsonSerializer::Deserialize<std::shared_ptr<Tessary::Server::Package>>(text);
        if (!package) {
            // The deserializer can return an empty pointer without throwing, so that case gets its
            // own error text; `action` and `data` stay untouched.
            error = "null";
            return false;
        }
        action = package->action;
        data = package->data;
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace testserver
