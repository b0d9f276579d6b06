#pragma once

#include <optional>
#include <string>

namespace platform {

// A host and port as a connection needs them.
struct Endpoint {
    std::string host;  // a name or an address, without brackets
    std::string port;  // decimal
};

// Splits "host", "host:port", "[v6]" or "[v6]:port"; the port is `defaultPort` when absent.
// Empty when the text is not a usable host.
std::optional<Endpoint> SplitHostPort(const std::string& text, const std::string& defaultPort);

// A "wss://host[:port]/path" address taken apart (port 443 when absent).
struct WssAddress {
    Endpoint endpoint;
    std::string target;  // the path, "/" at least
    // The Host header: the host, with the port when it is not the default.
    std::string HostHeader() const;
};

// Reads a "wss://" address; empty for any other scheme or a malformed host.
std::optional<WssAddress> ParseWssUrl(const std::string& url);

// An "http://" or "https://" address taken apart (port 80 or 443 when absent).
struct HttpAddress {
    bool tls = false;    // https
    Endpoint endpoint;
    std::string target;  // the path and query, "/" at least; the fragment is dropped
    // The Host header: the host, with the port when it is not the scheme's default.
    std::string HostHeader() const;
};

// Reads an http or https address (the scheme in any case); empty for any other scheme, a
// malformed host, or a space or control character in the path.
std::optional<HttpAddress> ParseHttpUrl(const std::string& url);

}  // namespace platform
