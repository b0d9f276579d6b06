/*
 * Turns a host setting into a root address by splitting off a leading scheme and leaving the check
 * of the rest to RestAddress.
 */
#include "application/localization/ServiceAddress.h"

#include "server/commands/RestAddress.h"

namespace Tessary::Localization {

std::optional<std::string> ServiceAddress::Root(std::string_view setting, std::string_view defaultScheme) {
    std::string_view scheme = defaultScheme;
    for (std::string_view known : {"http", "https"}) {
        std::string prefix = std::string(known) + "://";
        if (setting.substr(0, prefix.size()) == prefix) {
            scheme = known;
            setting.remove_prefix(prefix.size());
        }
    }
    bool hasPort = false;
    if (setting.empty() || !Server::Commands::RestAddress::IsHostAndPort(setting, hasPort)) return std::nullopt;
    return std::string(scheme) + "://" + std::string(setting);
}

}  // namespace Tessary::Localization
