/*
 * Builds the full URLs for the account calls from two sources: the game server's host, read from
 * GoConnector on each call, and an administration setting kept here behind a mutex. Both pass the
 * same host[:port] check before a path is appended. The setting is stored as given and checked
 * only when a URL is built, so a malformed value surfaces as an error text there, not in
 * SetAdminServer.
 */
#include "server/commands/RestAddress.h"

#include "engine/core/ProcessState.h"
#include "server/link/GoConnector.h"

#include <mutex>

#ifndef DOMINOES_DEFAULT_ADMIN_SERVER
// Applies only when the build defines no value; give a host alone, since DefaultAdminServer adds
// the scheme and the port.
#define DOMINOES_DEFAULT_ADMIN_SERVER "127.0.0.1"
#endif

namespace Tessary::Server::Commands {

namespace {

const std::string& DefaultAdminServer() {
    static const std::string value = std::string("http://") + DOMINOES_DEFAULT_ADMIN_SERVER + ":" +
                                     RestAddress::DEFAULT_ADMIN_PORT;
    return value;
}

struct Settings {
    std::mutex mutex;
    std::string adminServer = DefaultAdminServer();
};

Settings& GetSettings() {
    static Settings settings;
    static std::once_flag hook;
    // The hook is registered once, on first access to the settings, and puts the default back when
    // the process state is reset.
    std::call_once(hook, [] {
        engine::ProcessState::AddResetHook("RestAddress", [] { RestAddress::SetAdminServer(DefaultAdminServer()); });
    });
    return settings;
}

bool IsPort(std::string_view text) {
    // Five digits at most keep the sum at or below 99999, so it cannot overflow an int.
    if (text.empty() || text.size() > 5) return false;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        port = port * 10 + (c - '0');
    }
    // "0" and "65536" fail here, while "00080" passes as 80.
    return port >= 1 && port <= 65535;
}

}  // namespace

bool RestAddress::IsHostAndPort(std::string_view text, bool& hasPort) {
    // Cleared first so that every early return leaves it false.
    hasPort = false;
    for (unsigned char c : text)
        if (c <= ' ' || c >= 0x7f || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\' || c == '%') return false;
    std::string_view rest;
    if (!text.empty() && text.front() == '[') {
        auto close = text.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        rest = text.substr(close + 1);
    } else {
        // Splitting at the first colon means a v6 address needs brackets: "fe80::1" gives host
        // "fe80" and rest "::1", whose port part ":1" is not a number.
        auto colon = text.find(':');
        std::string_view host = text.substr(0, colon);
        if (host.empty() || host.find(']') != std::string_view::npos) return false;
        rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
    }
    if (rest.empty()) return true;
    if (rest.front() != ':' || !IsPort(rest.substr(1))) return false;
    hasPort = true;
    return true;
}

std::optional<std::string> RestAddress::GameServerUrl(std::string_view path, std::string& error) {
    const std::string host = GoConnector::IP();
    bool hasPort = false;
    if (!IsHostAndPort(host, hasPort)) {
        error = "The game server's address is not a host[:port]: " + host;
        return std::nullopt;
    }
    return "https://" + host + std::string(path);
}

void RestAddress::SetAdminServer(const std::string& setting) {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    settings.adminServer = setting;
}

std::string RestAddress::AdminServer() {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    return settings.adminServer;
}

std::optional<std::string> RestAddress::AdminServerUrl(std::string_view path, std::string& error) {
    // A copy taken under the lock; rest is a view into it, so it has to outlive the parsing below.
    const std::string setting = AdminServer();
    // The administration server speaks plain HTTP unless its setting names https.
    std::string scheme = "http";
    std::string_view rest = setting;
    if (auto separator = rest.find("://"); separator != std::string_view::npos) {
        scheme = std::string(rest.substr(0, separator));
        rest.remove_prefix(separator + 3);
        if (scheme != "https" && scheme != "http") {
            error = "The administration server's scheme is neither https nor http: " + setting;
            return std::nullopt;
        }
    }
    bool hasPort = false;
    if (!IsHostAndPort(rest, hasPort)) {
        error = "The administration server is not a host[:port]: " + setting;
        return std::nullopt;
    }
    std::string hostAndPort(rest);
    if (!hasPort) hostAndPort += std::string(":") + DEFAULT_ADMIN_PORT;
    return scheme + "://" + hostAndPort + std::string(path);
}

}  // namespace Tessary::Server::Commands
