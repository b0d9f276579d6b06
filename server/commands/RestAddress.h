#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tessary::Server::Commands {

// Where the account calls go. The account host is the game server's (GoConnector::IP, spoken to
// over https); the password reset goes to the administration server, a setting of its own.
// Neither setting may change anything but the host and port of the address: a value that is not
// a plain host[:port] gives no address at all. Process-wide; main thread.
class RestAddress {
public:
    // The port of the administration server when its setting names none.
    static constexpr const char* DEFAULT_ADMIN_PORT = "8000";

    // "https://" + GoConnector::IP() + `path`, or nothing (with `error` set) when IP is not a
    // host[:port].
    static std::optional<std::string> GameServerUrl(std::string_view path, std::string& error);

    // The administration server: "host[:port]", optionally led by "http://" or "https://"; without
    // a scheme plain http is spoken (that server's own protocol), without a port DEFAULT_ADMIN_PORT is used. Default
    // "http://" + the built-in administration host + ":8000".
    static void SetAdminServer(const std::string& setting);
    static std::string AdminServer();
    // The address of `path` on the administration server, or nothing (with `error` set) when the
    // setting is not of the form above.
    static std::optional<std::string> AdminServerUrl(std::string_view path, std::string& error);

    // Whether `text` is "host", "host:port", "[v6]" or "[v6]:port" with a port 1..65535 and
    // nothing that could start a path, a query, a fragment or user information.
    static bool IsHostAndPort(std::string_view text, bool& hasPort);
};

}  // namespace Tessary::Server::Commands
