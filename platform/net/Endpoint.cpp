/*
 * Takes web addresses apart into the pieces a connection needs, and joins host and port again for
 * a Host header. ParseWssUrl and ParseHttpUrl strip the scheme, cut off the authority where the
 * path begins and hand it to SplitHostPort, which fills in the default port and checks both parts.
 * The default used for splitting must be the one HostHeader compares with, or the header would
 * show or omit the port wrongly. Nothing here keeps state or touches the network.
 */
#include "platform/net/Endpoint.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool IsPort(const std::string& text) {
    // The length limit comes before std::stoi so that the number fits an int: "99999" converts and
    // is refused by the range, "65536" likewise, while a longer run of digits never gets that far.
    if (text.empty() || text.size() > 5) return false;
    if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    return std::stoi(text) <= 65535;
}

bool IsHostText(const std::string& host) {
    // The colon is allowed for IPv6. Everything outside the set is refused, so "user@host" is no
    // host.
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':';
    });
}

// The host as it goes into a Host header: an IPv6 address in brackets, the port unless it is the
// scheme's default.
std::string HostHeaderOf(const Endpoint& endpoint, const std::string& defaultPort) {
    // A colon can only come from an IPv6 address here: "::1" with port "8080" gives "[::1]:8080".
    std::string host = endpoint.host.find(':') != std::string::npos ? "[" + endpoint.host + "]" : endpoint.host;
    if (endpoint.port == defaultPort) return host;
    return host + ":" + endpoint.port;
}

// Only `url` is lowered, so `scheme` must be given in lower case.
bool StartsWithScheme(const std::string& url, const std::string& scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

std::optional<Endpoint> SplitHostPort(const std::string& text, const std::string& defaultPort) {
    Endpoint result;
    if (!text.empty() && text.front() == '[') {
        auto close = text.find(']');
        if (close == std::string::npos) return std::nullopt;
        // For "[::1]:8080" the bracket closes at 4, so the host is the three characters "::1" and
        // the rest is ":8080".
        result.host = text.substr(1, close - 1);
        std::string rest = text.substr(close + 1);
        if (rest.empty()) {
            result.port = defaultPort;
        } else if (rest.front() == ':' && IsPort(rest.substr(1))) {
            result.port = rest.substr(1);
        } else {
            return std::nullopt;
        }
    } else {
        auto colon = text.find(':');
        // Exactly one colon separates a port. "host:" is refused, since its port is empty.
        if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
            result.host = text.substr(0, colon);
            result.port = text.substr(colon + 1);
            if (!IsPort(result.port)) return std::nullopt;
        } else {
            // No colon, or a bare IPv6 address with several.
            result.host = text;
            result.port = defaultPort;
        }
    }
    if (!IsHostText(result.host)) return std::nullopt;
    return result;
}

std::string WssAddress::HostHeader() const { return HostHeaderOf(endpoint, "443"); }

std::optional<WssAddress> ParseWssUrl(const std::string& url) {
    const std::string scheme = "wss://";
    // Unlike the http schemes, this one must be in lower case.
    if (url.compare(0, scheme.size(), scheme) != 0) return std::nullopt;
    std::string rest = url.substr(scheme.size());
    auto slash = rest.find('/');
    std::string authority = slash == std::string::npos ? rest : rest.substr(0, slash);
    auto endpoint = SplitHostPort(authority, "443");
    if (!endpoint) return std::nullopt;
    WssAddress address;
    address.endpoint = *endpoint;
    address.target = slash == std::string::npos ? "/" : rest.substr(slash);
    return address;
}

std::string HttpAddress::HostHeader() const { return HostHeaderOf(endpoint, tls ? "443" : "80"); }

std::optional<HttpAddress> ParseHttpUrl(const std::string& url) {
    HttpAddress address;
    std::string rest;
    if (StartsWithScheme(url, "https://")) {
        address.tls = true;
        rest = url.substr(8);
    } else if (StartsWithScheme(url, "http://")) {
        rest = url.substr(7);
    } else {
        return std::nullopt;
    }
    // The fragment belongs to the reader of the page and is never sent.
    rest = rest.substr(0, rest.find('#'));
    // For "a.b:8080/x?y" this is 8, leaving "a.b:8080" as the authority; without a path or query
    // it is npos and the whole rest is the authority.
    auto end = rest.find_first_of("/?");
    auto endpoint = SplitHostPort(rest.substr(0, end), address.tls ? "443" : "80");
    if (!endpoint) return std::nullopt;
    address.endpoint = *endpoint;
    // A query straight after the host asks for the root.
    if (end == std::string::npos || rest[end] == '?') address.target.push_back('/');
    if (end != std::string::npos) address.target.append(rest, end, std::string::npos);
    // Such a byte would end the request line early.
    bool clean = std::none_of(address.target.begin(), address.target.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
    if (!clean) return std::nullopt;
    return address;
}

}  // namespace platform
