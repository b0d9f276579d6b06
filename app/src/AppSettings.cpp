#include "app/src/AppSettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {
namespace {

std::string Trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::filesystem::path HomeRelative(const char* xdgVariable, const char* fallback) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return std::filesystem::path(xdg) / "dominoes";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallback / "dominoes";
}

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool IsBooleanKey(const std::string& key) { return key == "headless" || key == "help"; }

bool IsKnownKey(const std::string& key) {
    for (const char* known : {"headless", "help", "frames", "seconds", "data-dir", "server", "transport", "tcp-port",
                              "admin-server", "ca-file", "log-level"})
        if (key == known) return true;
    return false;
}

// Applies one key; returns an error text, empty when the value was taken.
std::string Apply(AppSettings& s, const std::string& key, const std::string& value) {
    auto bad = [&](const char* expected) { return "--" + key + ": expected " + expected + ", got '" + value + "'"; };
    if (IsBooleanKey(key)) {
        bool on = value.empty() || value == "true" || value == "1" || value == "yes";
        bool off = value == "false" || value == "0" || value == "no";
        if (!on && !off) return bad("true or false");
        (key == "headless" ? s.headless : s.help) = on;
    } else if (key == "frames") {
        long long n = 0;
        if (!ParseNumber(value, n) || n < 0) return bad("a frame count");
        s.frames = n;
    } else if (key == "seconds") {
        double d = 0;
        if (!ParseNumber(value, d) || d < 0) return bad("a number of seconds");
        s.seconds = d;
    } else if (key == "data-dir") {
        if (value.empty()) return bad("a folder");
        s.dataDir = value;
    } else if (key == "server") {
        if (value.empty()) return bad("HOST[:PORT]");
        s.server = value;
    } else if (key == "transport") {
        if (value != "tcp" && value != "ws" && value != "ws2") return bad("tcp, ws or ws2");
        s.transport = value;
    } else if (key == "tcp-port") {
        int port = 0;
        if (!ParseNumber(value, port) || port < 0 || port > 65535) return bad("a port number");
        s.tcpPort = port;
    } else if (key == "admin-server") {
        if (value.empty()) return bad("HOST[:PORT]");
        s.adminServer = value;
    } else if (key == "ca-file") {
        if (value.empty()) return bad("a file");
        s.caFile = value;
    } else if (key == "log-level") {
        if (!engine::ParseLogLevel(value, s.logLevel)) return bad("info, warning, error or exception");
    } else {
        return "unknown setting '" + key + "'";
    }
    return "";
}

}  // namespace

std::filesystem::path DefaultSettingsFile() { return HomeRelative("XDG_CONFIG_HOME", ".config") / "settings.conf"; }

std::filesystem::path DefaultDataDir() { return HomeRelative("XDG_DATA_HOME", ".local/share"); }

AppSettingsResult ReadSettings(const std::optional<std::filesystem::path>& settingsFile, const std::vector<std::string>& args) {
    AppSettingsResult result;
    auto& s = result.settings;
    if (settingsFile) {
        std::ifstream in(*settingsFile);
        std::string line;
        int number = 0;
        while (in && std::getline(in, line)) {
            ++number;
            line = Trim(line.substr(0, line.find('#')));
            if (line.empty()) continue;
            auto eq = line.find('=');
            std::string key = Trim(line.substr(0, eq));
            std::string value = eq == std::string::npos ? "" : Trim(line.substr(eq + 1));
            if (auto error = Apply(s, key, value); !error.empty())
                result.errors.push_back(settingsFile->string() + ":" + std::to_string(number) + ": " + error);
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            result.errors.push_back("unexpected argument '" + arg + "'");
            continue;
        }
        std::string key = arg.substr(2), value;
        if (auto eq = key.find('='); eq != std::string::npos) {
            value = key.substr(eq + 1);
            key = key.substr(0, eq);
        } else if (!IsKnownKey(key)) {
            result.errors.push_back("unknown setting '" + key + "'");
            continue;
        } else if (!IsBooleanKey(key)) {
            if (i + 1 >= args.size()) {
                result.errors.push_back("--" + key + " needs a value");
                continue;
            }
            value = args[++i];
        }
        if (auto error = Apply(s, key, value); !error.empty()) result.errors.push_back(error);
    }
    if (s.dataDir.empty()) s.dataDir = DefaultDataDir();
    return result;
}

std::string HelpText() {
    return R"(dominoes: an online dominoes game client.

Usage: dominoes [options]

  --headless              run without a window and without an audio device
  --frames N              stop after N frames
  --seconds S             stop after S seconds
  --data-dir DIR          the folder of the key-value store and data files
  --server HOST[:PORT]    the game server's host (WebSocket and REST)
  --transport tcp|ws|ws2  the game-server transport (default ws2)
  --tcp-port N            the game server's TCP port (tcp transport)
  --admin-server HOST[:PORT]
                          the administration host (texts, password reset)
  --ca-file PATH          an extra trusted certificate authority
  --log-level LEVEL       info, warning, error or exception
  --help                  this text

Every option is also a key of the settings file ()" +
           DefaultSettingsFile().string() + R"(), one "key = value" per line; flags win.
)";
}

}  // namespace app
