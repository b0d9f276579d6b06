#pragma once

#include "engine/core/Log.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Every setting of the program, read from the settings file in the user's config folder and
// then from the command line (flags win). Plain data; the entry point hands each value to the
// layer that uses it.
struct AppSettings {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::filesystem::path dataDir;
    std::string server;
    std::string transport;
    std::optional<int> tcpPort;
    std::string adminServer;
    std::filesystem::path caFile;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    // --sound on|off: when given, the sound effects' setting for this run (not stored).
    std::optional<bool> sound;
    bool help = false;
    // dump-scene: at exit, the live scene tree as JSON in this file (none when empty).
    std::filesystem::path dumpScene;
    // Developer tools, all off by default.
    bool devServerPicker = false;                // dev-server-picker: start in the server picker
    bool devDebugText = false;                   // dev-debug-text: the diagnostic line on top
    std::optional<int> devTcpServer;             // dev-tcp-server: the TCP test server's port (0 picks one)

    // Settings without a flag of their own in the usage line (file keys, also taken as flags).
    std::string storeUrl;                        // store-url: the forced-update screen's store page
    std::string adsAppId;                        // ads-app-id: the advertising application key
    std::optional<bool> adsAvailable;            // ads-available: the local provider answers
    std::optional<bool> adsFill;                 // ads-fill: the local provider finds adverts
    std::optional<double> adsVideoSeconds;       // ads-video-seconds: a rewarded video's length
    std::string productPrefix;                   // product-prefix: of the store's product ids
    std::optional<double> restConnectTimeout;    // rest-connect-timeout: seconds
    std::optional<double> restTotalTimeout;      // rest-total-timeout: seconds
    std::string statsSource;                     // stats-source: server (default) or offline
    std::string locationService;                 // location-service: the IP-geolocation host; none by default
    std::string translationHost;                 // translation-host: the translation page's host; none by default
};

// The outcome of reading settings: the values and the problems found (unknown keys, bad values).
struct AppSettingsResult {
    AppSettings settings;
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

// The settings file: $XDG_CONFIG_HOME/dominoes/settings.conf (else ~/.config/...).
std::filesystem::path DefaultSettingsFile();
// The data folder used when none is set: $XDG_DATA_HOME/dominoes (else ~/.local/share/...).
std::filesystem::path DefaultDataDir();

// Reads "key = value" lines (# starts a comment) and then the flags (argv[1..]); a flag
// "--key value" or "--key=value" overrides the file's key. Keys are the flag names without "--".
AppSettingsResult ReadSettings(const std::optional<std::filesystem::path>& settingsFile, const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();

}  // namespace app
