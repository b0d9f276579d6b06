/*
 * Turns the settings file and the command line into one AppSettings. Both sources end in Apply,
 * which finds the key's row in kKeys and calls its reader; the reader stores the value or returns
 * an error text. ReadSettings takes the file first and the arguments second, so a later value
 * replaces an earlier one, and it collects errors instead of stopping at the first. A new key
 * needs a member to write to and a row in kKeys.
 */
#include "app/src/AppSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace app {
namespace {

// The carriage return counts as blank, so a file with CRLF line ends reads the same. Text of
// nothing but blanks gives an empty string.
std::string Trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_CONFIG_HOME, the
// settings folder is /home/u/.config/dominoes; without HOME either, the path starts at the current
// directory.
std::filesystem::path HomeRelative(const char* xdgVariable, const char* fallback) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return std::filesystem::path(xdg) / "dominoes";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallback / "dominoes";
}

// Succeeds only when the whole text is one number: "12x" stops before the end, and an empty or
// out-of-range text sets ec. std::from_chars ignores the locale, so the decimal sign is a point
// everywhere, and it takes no leading blank or plus sign.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// How one key reads its value; returns an error text, empty when the value was taken.
using Reader = std::string (*)(AppSettings&, const std::string& key, const std::string& value);

std::string Expected(const std::string& key, const std::string& value, const char* expected) {
    return "--" + key + ": expected " + expected + ", got '" + value + "'";
}

// An empty value means true, because a bare --headless, or a file line with the key alone, arrives
// here without one. The spelling is case-sensitive, and `out` is left alone on failure.
bool ReadBool(const std::string& value, bool& out) {
    if (value.empty() || value == "true" || value == "1" || value == "yes") return out = true, true;
    if (value == "false" || value == "0" || value == "no") return out = false, true;
    return false;
}

template <bool AppSettings::*Member>
std::string Flag(AppSettings& s, const std::string& key, const std::string& value) {
    return ReadBool(value, s.*Member) ? "" : Expected(key, value, "true or false");
}

// Parses into a local first, so a bad value leaves the member unset; ApplySettings overrides a
// default only when the member holds a value.
template <std::optional<bool> AppSettings::*Member>
std::string OptionalFlag(AppSettings& s, const std::string& key, const std::string& value) {
    bool b = false;
    if (!ReadBool(value, b)) return Expected(key, value, "true or false");
    s.*Member = b;
    return "";
}

// Rejects an empty value, which also catches a file line that names the key but has no "=".
template <std::string AppSettings::*Member>
std::string Text(AppSettings& s, const std::string& key, const std::string& value) {
    if (value.empty()) return Expected(key, value, "a value");
    s.*Member = value;
    return "";
}

template <std::filesystem::path AppSettings::*Member>
std::string Path(AppSettings& s, const std::string& key, const std::string& value) {
    if (value.empty()) return Expected(key, value, "a path");
    s.*Member = value;
    return "";
}

// The longest duration taken: far beyond any use, and still a whole count of milliseconds.
constexpr double MAX_SECONDS = 1e12;

// `Minimum` is the shortest duration taken; the HTTP client reads a time-out that rounds to 0 ms
// as none at all, so the REST time-outs need at least one millisecond.
template <std::optional<double> AppSettings::*Member, double Minimum = 0.0>
std::string Seconds(AppSettings& s, const std::string& key, const std::string& value) {
    double d = 0;
    // std::from_chars accepts "inf" and "nan". NaN compares false with both limits, so only the
    // isfinite test keeps it out. At the upper limit, 1e12 seconds become 1e15 milliseconds, which
    // still fits a long long.
    if (!ParseNumber(value, d) || !std::isfinite(d) || d < Minimum || d > MAX_SECONDS)
        return Expected(key, value, Minimum > 0 ? "a number of seconds of at least 0.001" : "a number of seconds");
    s.*Member = d;
    return "";
}

// Zero is accepted and makes the frame loop end before its first frame.
std::string Frames(AppSettings& s, const std::string& key, const std::string& value) {
    long long n = 0;
    if (!ParseNumber(value, n) || n < 0) return Expected(key, value, "a frame count");
    s.frames = n;
    return "";
}

std::string Transport(AppSettings& s, const std::string& key, const std::string& value) {
    if (value != "tcp" && value != "ws" && value != "ws2") return Expected(key, value, "tcp, ws or ws2");
    s.transport = value;
    return "";
}

std::string TcpPort(AppSettings& s, const std::string& key, const std::string& value) {
    int port = 0;
    // Two checks reject a large port: 70000 parses but fails the range test, while 99999999999
    // does not fit an int and fails in ParseNumber.
    if (!ParseNumber(value, port) || port < 0 || port > 65535) return Expected(key, value, "a port number");
    s.tcpPort = port;
    return "";
}

std::string DevTcpServer(AppSettings& s, const std::string& key, const std::string& value) {
    int port = 0;
    if (!ParseNumber(value, port) || port < 0 || port > 65535) return Expected(key, value, "a port number");
    s.devTcpServer = port;
    return "";
}

std::string StatsSource(AppSettings& s, const std::string& key, const std::string& value) {
    if (value != "server" && value != "offline") return Expected(key, value, "server or offline");
    s.statsSource = value;
    return "";
}

std::string Level(AppSettings& s, const std::string& key, const std::string& value) {
    return engine::ParseLogLevel(value, s.logLevel) ? "" : Expected(key, value, "info, warning, error or exception");
}

std::string Sound(AppSettings& s, const std::string& key, const std::string& value) {
    if (value != "on" && value != "off") return Expected(key, value, "on or off");
    s.sound = value == "on";
    return "";
}

// `boolean` concerns the command line only: when true, the flag does not take the next argument as
// its value. Thus --headless=false works, while in "--headless false" the second word is reported
// as an unexpected argument.
struct Key {
    const char* name;
    Reader read;
    bool boolean;
};

// Each row names the member through a template argument, so one reader function serves several
// keys. The two OptionalFlag rows are not marked boolean: on the command line they need a value,
// as in "--ads-fill false" or "--ads-fill=false".
constexpr Key kKeys[] = {
    {"headless", Flag<&AppSettings::headless>, true},
    {"help", Flag<&AppSettings::help>, true},
    {"frames", Frames, false},
    {"seconds", Seconds<&AppSettings::seconds>, false},
    {"data-dir", Path<&AppSettings::dataDir>, false},
    {"server", Text<&AppSettings::server>, false},
    {"transport", Transport, false},
    {"tcp-port", TcpPort, false},
    {"admin-server", Text<&AppSettings::adminServer>, false},
    {"ca-file", Path<&AppSettings::caFile>, false},
    {"log-level", Level, false},
    {"sound", Sound, false},
    {"dump-scene", Path<&AppSettings::dumpScene>, false},
    {"store-url", Text<&AppSettings::storeUrl>, false},
    {"ads-app-id", Text<&AppSettings::adsAppId>, false},
    {"ads-available", OptionalFlag<&AppSettings::adsAvailable>, false},
    {"ads-fill", OptionalFlag<&AppSettings::adsFill>, false},
    {"ads-video-seconds", Seconds<&AppSettings::adsVideoSeconds>, false},
    {"product-prefix", Text<&AppSettings::productPrefix>, false},
    {"rest-connect-timeout", Seconds<&AppSettings::restConnectTimeout, 0.001>, false},
    {"rest-total-timeout", Seconds<&AppSettings::restTotalTimeout, 0.001>, false},
    {"stats-source", StatsSource, false},
    {"dev-server-picker", Flag<&AppSettings::devServerPicker>, true},
    {"dev-debug-text", Flag<&AppSettings::devDebugText>, true},
    {"dev-tcp-server", DevTcpServer, false},
    {"location-service", Text<&AppSettings::locationService>, false},
    {"translation-host", Text<&AppSettings::translationHost>, false},
};

// Matches the exact name by a linear scan. The pointer leads into the constant table, so it stays
// valid for the whole run; null means an unknown key.
const Key* FindKey(const std::string& name) {
    for (const auto& key : kKeys)
        if (name == key.name) return &key;
    return nullptr;
}

std::string Apply(AppSettings& s, const std::string& key, const std::string& value) {
    const Key* found = FindKey(key);
    if (!found) return "unknown setting '" + key + "'";
    return found->read(s, key, value);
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
        // A file that cannot be opened leaves the stream failed, so the loop is skipped and no
        // error is added.
        while (in && std::getline(in, line)) {
            ++number;
            // The comment is cut before the "=" is looked for, so a value cannot contain "#". The
            // line "server = host:80 # test" becomes "server = host:80", then key "server" and
            // value "host:80".
            line = Trim(line.substr(0, line.find('#')));
            if (line.empty()) continue;
            // Splits at the first "=" only, so a value may hold further ones. Without any, the
            // whole line is the key and the value is empty, which turns a boolean key on.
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
        // The "=" form is split first and leaves unknown keys to Apply. The other form must look
        // the key up here, since only its row tells whether the next argument belongs to it.
        if (auto eq = key.find('='); eq != std::string::npos) {
            value = key.substr(eq + 1);
            key = key.substr(0, eq);
        } else if (const Key* known = FindKey(key); !known) {
            result.errors.push_back("unknown setting '" + key + "'");
            // Nothing is consumed for an unknown key, so "--foo bar" yields two errors: the
            // unknown setting and then the unexpected argument 'bar'.
            continue;
        } else if (!known->boolean) {
            if (i + 1 >= args.size()) {
                result.errors.push_back("--" + key + " needs a value");
                continue;
            }
            // Takes the next argument whatever it looks like, so "--seconds -1" reaches the range
            // check, and advances `i` so that the loop does not read it again.
            value = args[++i];
        }
        if (auto error = Apply(s, key, value); !error.empty()) result.errors.push_back(error);
    }
    // The path reader refuses empty values, so an empty folder here means that neither source set
    // one.
    if (s.dataDir.empty()) s.dataDir = DefaultDataDir();
    return result;
}

// The raw string ends inside the parentheses to splice in the actual settings path and resumes
// with the closing one. Help text added here must not contain a closing parenthesis directly
// followed by a double quote, which would end the literal.
std::string HelpText() {
    return R"(dominoes: an online dominoes game client.

Usage: dominoes [options]

  --headless              run without a window and without a sound card (SDL's
                          dummy audio driver, or its disk driver when
                          SDL_AUDIODRIVER=disk)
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
  --sound on|off          sound effects on or off for this run
  --dump-scene FILE       at exit, write the scene tree as JSON to FILE
  --help                  this text

Developer tools:
  --dev-server-picker     start in the game-server picker instead of start-up
  --dev-debug-text        draw the line of diagnostic text at the top
  --dev-tcp-server PORT   run the TCP test server on 127.0.0.1:PORT (0 picks one)

Further settings (also flags): store-url, ads-app-id, ads-available, ads-fill,
ads-video-seconds, product-prefix, rest-connect-timeout, rest-total-timeout,
stats-source (server or offline: where the statistics page asks), location-service
and translation-host (HOST[:PORT]; unset, nothing is contacted).

Every option is also a key of the settings file ()" +
           DefaultSettingsFile().string() + R"(), one "key = value" per line; flags win.
)";
}

}  // namespace app
