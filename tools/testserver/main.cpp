// dominoes-testserver: the protocol-speaking game server for tests and local play.
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The handler sets this flag and main polls it. A signal handler may do very little, and writing a
// volatile sig_atomic_t is one of the few things the language allows there, so the real stopping
// is left to main.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

// Goes to standard output both for --help, which then exits with 0, and after the complaint about
// an unknown option, which exits with 2.
void Usage() {
    std::cout << "usage: dominoes-testserver [options]\n"
                 "  --config FILE            JSON configuration (the keys below, plus \"knobs\")\n"
                 "  --bind ADDRESS           address to listen on (default 127.0.0.1)\n"
                 "  --tls-port N             REST and /ws port (0: ephemeral)\n"
                 "  --tcp-port N             TCP envelope port (0: ephemeral)\n"
                 "  --admin-port N           plain HTTP admin port (0: ephemeral)\n"
                 "  --cert-host NAME         a name for the server certificate (repeatable;\n"
                 "                           default 127.0.0.1 and localhost)\n"
                 "  --ca-file PATH           where to write the CA (default: a fresh temp folder)\n"
                 "  --record-file PATH       write the record as JSON lines\n"
                 "  --issue-token USERID     issue a token at start and print it in the start line\n"
                 "  --version-android TEXT   the server version the settingsRequest reply names\n"
                 "                           (default 1.0.0); one above the client's own makes the\n"
                 "                           client show the forced update, e.g. 99.0.0\n"
                 "  --version-ios TEXT       the same for iOS (default 1.0.0)\n"
                 "  --max-runtime SECONDS    stop by itself after this long (default 3600)\n"
                 "  --knobs JSON             scenario knobs, e.g. '{\"refuseUpgrades\":2}'\n"
                 "  --fast                   bots and passes without delay (the fast knob)\n"
                 "  --seed N                 deals follow from this seed (the seed knob; 0: random)\n"
                 "\n"
                 "Configuration keys (--config): bindAddress, tlsPort, tcpPort, adminPort,\n"
                 "certificateHosts, caFile, recordFile; the replies: versionAndroid and versionIos\n"
                 "(settingsRequest), purchases and balanceCoins (what every account starts\n"
                 "with: product ids and coins); the bounds: maxConnections,\n"
                 "idleTimeoutSeconds, maxMessageBytes, maxAcceptedConnections.\n"
                 "\n"
                 "Knobs (--knobs, the config's \"knobs\", or POST /admin/knobs while running);\n"
                 "counts are used up as they apply:\n"
                 "  refuseUpgrades N    the next N /ws upgrades are answered 503\n"
                 "  closeAfterAccept N  the next N accepted clients are closed at once\n"
                 "  replyDelayMs MS     every envelope to a client waits this long (at most 60000)\n"
                 "  dropReplies N       the next N envelopes to clients are not sent\n"
                 "  splitReplies N      the next N envelopes go out in splitParts writes (default 3),\n"
                 "                      writeGapMs apart (default 30)\n"
                 "  mergeReplies N      the next N envelopes go out together, a line end apart\n"
                 "  and the game's: botDelayMs, passDelayMs, botFillSeconds, confirmSeconds,\n"
                 "  targetScore, seed, roundOverPauseMs, ... (tools/testserver/README.md)\n"
                 "\n"
                 "Example, the forced update: dominoes-testserver --version-android 99.0.0\n"
                 "\n"
                 "On start it prints one line: DOMINOES_TESTSERVER {\"host\":...,\"tlsPort\":...,\n"
                 "\"tcpPort\":...,\"adminPort\":...,\"caFile\":...}. SIGINT or SIGTERM stops it.\n";
}

// Gives back the whole file byte for byte; binary mode keeps line ends from being translated.
// False means that the file could not be opened, and `out` is then untouched. An empty file gives
// true and an empty `out`, so judging the content is left to the caller.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Accepts 0 to 65535 and leaves `port` untouched on failure. The range is checked while the value
// is still an int: cast first, 65536 would turn into 0, which asks for an ephemeral port.
bool ParsePort(const std::string& text, std::uint16_t& port) {
    try {
        std::size_t used = 0;
        int value = std::stoi(text, &used);
        // stoi stops at the first character that is no digit, so "80x" gives 80 with `used` at 2
        // of 3; comparing the lengths refuses such a tail.
        if (used != text.size() || value < 0 || value > 65535) return false;
        port = static_cast<std::uint16_t>(value);
        return true;
    } catch (...) {
        // stoi throws when the text has no number at all ("abc") and when the number does not fit
        // an int.
        return false;
    }
}

}  // namespace

// Options are applied from left to right to one config, so the order on the command line matters
// where two of them touch the same field. The exit code is 2 for a bad command line, 1 when the
// server cannot start, and 0 after --help or an ordinary stop.
int main(int argc, char** argv) {
    testserver::ServerConfig config;
    bool certHostsGiven = false;
    // Below zero means that no token was asked for; 0 is already a user id that gets one.
    int tokenUser = -1;
    double maxRuntime = 3600;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the option as its value. It holds `i` by reference, so the loop
        // then goes on behind the value instead of reading it as an option. When nothing follows,
        // it ends the process with 2 rather than returning.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            out = argv[++i];
        };
        std::string v;
        std::string error;
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (arg == "--config") {
            value(v);
            std::string text;
            // The file is parsed only if it could be read. After a failed read `error` is still
            // empty, which is how the message below knows to say "unreadable".
            if (!ReadFile(v, text) || !testserver::ApplyConfigJson(text, config, error)) {
                std::cerr << "cannot use " << v << ": " << (error.empty() ? "unreadable" : error) << "\n";
                return 2;
            }
        } else if (arg == "--bind") {
            value(config.bindAddress);
        } else if (arg == "--tls-port" || arg == "--tcp-port" || arg == "--admin-port") {
            value(v);
            // A reference to the chosen config field, so that ParsePort writes straight into it
            // and the three port options share one check.
            std::uint16_t& port = arg == "--tls-port" ? config.tlsPort : arg == "--tcp-port" ? config.tcpPort : config.adminPort;
            if (!ParsePort(v, port)) {
                std::cerr << arg << ": not a port: " << v << "\n";
                return 2;
            }
        } else if (arg == "--cert-host") {
            value(v);
            // The first --cert-host throws away the names already in the list, and later ones add
            // to it: "--cert-host a --cert-host b" ends with a and b, without the defaults.
            if (!certHostsGiven) config.certificateHosts.clear();
            certHostsGiven = true;
            config.certificateHosts.push_back(v);
        } else if (arg == "--ca-file") {
            value(config.caFile);
        } else if (arg == "--record-file") {
            value(config.recordFile);
        } else if (arg == "--issue-token") {
            value(v);
            tokenUser = std::atoi(v.c_str());
        } else if (arg == "--version-android") {
            value(config.versionAndroid);
        } else if (arg == "--version-ios") {
            value(config.versionIos);
        } else if (arg == "--max-runtime") {
            value(v);
            maxRuntime = std::atof(v.c_str());
        } else if (arg == "--fast") {
            config.knobs.game.fast = true;
        } else if (arg == "--seed") {
            value(v);
            config.knobs.game.seed = std::strtoull(v.c_str(), nullptr, 10);
        } else if (arg == "--knobs") {
            value(v);
            // Works on the same knobs that --fast and --seed set, so these options add up instead
            // of each starting from fresh knobs.
            if (!testserver::ApplyKnobsJson(v, config.knobs, error)) {
                std::cerr << error << "\n";
                return 2;
            }
        } else {
            std::cerr << "unknown option " << arg << "\n";
            Usage();
            return 2;
        }
    }
    // Compares the text with three spellings and resolves nothing. It only warns; the server still
    // starts on the given address.
    if (config.bindAddress != "127.0.0.1" && config.bindAddress != "::1" && config.bindAddress != "localhost")
        std::cerr << "warning: listening on " << config.bindAddress << ", not on loopback only\n";

    // Set before Start, so a signal that comes during start-up is remembered: the waiting loop
    // below then ends at its first check and Stop still runs.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    testserver::TestServer server(config);
    // The account routes go in before Start, so they are in place when the first request can
    // arrive.
    auto accounts = testserver::AccountService::Install(server);
    try {
        // Start reports failure by throwing. Returning here keeps the start line from being
        // printed, so a script waiting for that line does not take a failed start for a running
        // server.
        server.Start();
    } catch (const std::exception& e) {
        std::cerr << "cannot start: " << e.what() << "\n";
        return 1;
    }
    std::string line = server.StartLine();
    if (tokenUser >= 0) {
        // The start line carries the token for the script that started us; it is not logged elsewhere.
        std::string token = server.IssueToken(tokenUser);
        // StartLine ends with the closing brace of its JSON object. The brace is taken off, two
        // members are added and it is put back: {"host":...} becomes
        // {"host":...,"token":"...","userId":7}. This needs a line that ends in "}" and an object
        // that already has a member, because the addition begins with a comma.
        line.pop_back();
        line += ",\"token\":\"" + token + "\",\"userId\":" + std::to_string(tokenUser) + "}";
    }
    // std::endl also flushes. Output to a pipe is usually buffered, and a script reading it would
    // otherwise wait for a line that is still held here.
    std::cout << line << std::endl;

    // The steady clock does not jump when the system time is set, so the run time stays a true
    // duration.
    auto started = std::chrono::steady_clock::now();
    // Polls because the signal handler can do no more than set the flag. With a 50 ms sleep
    // between checks, a signal or the end of the run time is noticed about that much later at
    // most.
    while (!stopRequested &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() < maxRuntime)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.Stop();
    return 0;
}
