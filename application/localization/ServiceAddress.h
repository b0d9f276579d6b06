#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tessary::Localization {

// The address settings of the web services the localization utilities may call. A setting is
// "host[:port]", optionally led by "http://" or "https://"; it can name a host and a port and
// nothing else (no path, query or user information). Stateless; any thread.
class ServiceAddress {
public:
    // "scheme://host[:port]" of `setting` (the scheme `defaultScheme` when it names none), or
    // nothing when the setting is empty or not of the form above.
    static std::optional<std::string> Root(std::string_view setting, std::string_view defaultScheme);
};

}  // namespace Tessary::Localization
