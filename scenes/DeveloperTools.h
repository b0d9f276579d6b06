#pragma once

#include <optional>
#include <string>

namespace scenes {

// The developer tools a run asks for; none by default.
struct DeveloperToolsOptions {
    bool serverPicker = false;          // start in the server picker instead of start-up
    bool debugText = false;             // the line of diagnostic text on top
    std::optional<int> tcpServerPort;   // the TCP test server on loopback at this port (0 picks one)
};

// The scene the program starts with.
std::string StartSceneName(const DeveloperToolsOptions& options);

// Creates the tools asked for, kept across scene loads: the debug text, and the TCP test server
// listening with its log going to the program's log.
void InstallDeveloperTools(const DeveloperToolsOptions& options);

}  // namespace scenes
