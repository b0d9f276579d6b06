#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tessary::Application::Install {

// The dotted numbers of a version text ("1.4.0": 1, 4, 0); nothing when a part is not a whole
// number.
std::optional<std::vector<int>> ParseVersion(const std::string& version);

// Whether the application's version is older than the server's (of which only what follows the
// last "-" counts: "2-1.4.0" is 1.4.0), comparing the dotted numbers
// part by part (1.2.10 is older than 1.3.0; a missing part counts as 0). Nothing when either
// version cannot be read: start-up then goes on.
std::optional<bool> IsOlder(const std::string& applicationVersion, const std::string& serverVersion);

}  // namespace Tessary::Application::Install
