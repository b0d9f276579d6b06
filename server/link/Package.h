#pragma once

#include "foundation/serialization/Record.h"
#include "server/link/EnvelopeData.h"
#include "server/link/RequestCode.h"

#include <string>

namespace Tessary::Server {

// The envelope of every exchange with the game server: an action name and a data text (the
// JSON of a record, a bare value, or ""; null when a received envelope's "data" is null or
// missing). Travels as {"action":...,"data":...}.
class Package {
public:
    std::string action;
    EnvelopeData data;

    // No action, null data; what the JSON reader starts from.
    Package() = default;
    // `action` is the name of `requestCode`. Throws std::invalid_argument for
    // RequestCode::unused45, which is never sent.
    Package(RequestCode requestCode, std::string data);

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<Package>(Field("action", &Package::action), Field("data", &Package::data));
    }
};

}  // namespace Tessary::Server
