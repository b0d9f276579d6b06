/*
 * Decides whether one dotted version precedes another by turning both into lists of integers,
 * padding them to equal length and comparing them. Text that cannot be read gives no answer, which
 * callers must keep apart from "not older".
 */
#include "application/install/VersionCheck.h"

#include <algorithm>
#include <charconv>

namespace Tessary::Application::Install {

std::optional<std::vector<int>> ParseVersion(const std::string& version) {
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = version.find('.', start);
        // With no dot left the part runs to the end of the text. A trailing dot, as in "1.4.",
        // therefore gives an empty last part, which is refused.
        std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The end check refuses digits followed by other text, such as "4b", where from_chars
        // stops early; ec covers a part with no number or one too large for int.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

std::optional<bool> IsOlder(const std::string& applicationVersion, const std::string& serverVersion) {
    auto application = ParseVersion(applicationVersion);
    // The server's text may carry a prefix: its version is what follows the last "-".
    const std::size_t dash = serverVersion.rfind('-');
    auto server = ParseVersion(dash == std::string::npos ? serverVersion : serverVersion.substr(dash + 1));
    if (!application || !server) return std::nullopt;
    std::size_t n = std::max(application->size(), server->size());
    // Padding makes 1.4 and 1.4.0 equal; without it the shorter list would count as the smaller.
    application->resize(n, 0);
    server->resize(n, 0);
    // Vectors compare from the first part on, as numbers: 1.9.9 is older than 2.0.0 because 1 < 2
    // settles it.
    return *application < *server;
}

}  // namespace Tessary::Application::Install
