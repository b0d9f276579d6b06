#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Server {

// The transports the connector can build; the developer server picker lists these names.
enum class ProtocolTypes : int { TCP = 0, WEB_SOCKET = 1, WEB_SOCKET2 = 2 };

constexpr auto EnumNames(ProtocolTypes) {
    using enum ProtocolTypes;
    return Common::Serialization::Names<ProtocolTypes>({{TCP, "TCP"}, {WEB_SOCKET, "WEB_SOCKET"}, {WEB_SOCKET2, "WEB_SOCKET2"}});
}

}  // namespace Tessary::Server
