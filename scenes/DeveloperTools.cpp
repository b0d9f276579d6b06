/*
 * Turns the developer options into the name of the first scene and, where asked for, a debug text
 * and a TCP test server.
 */
#include "scenes/DeveloperTools.h"

#include "application/developer/DebugGUI.h"
#include "application/developer/TCPTestServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "scenes/SceneRegistry.h"

namespace scenes {

std::string StartSceneName(const DeveloperToolsOptions& options) {
    return options.serverPicker ? "DebugServer" : kStartScene;
}

void InstallDeveloperTools(const DeveloperToolsOptions& options) {
    if (options.debugText) Tessary::Application::DebugGUI::Create();
    if (!options.tcpServerPort) return;
    auto* holder = engine::GameObject::Create("TCPTestServer");
    // The server has to outlive the scene in which it was created.
    engine::GameObject::DontDestroyOnLoad(holder);
    auto* server = holder->AddComponent<Tessary::Application::TCPTestServer>();
    // Port and log handler are set before the start, so that lines logged while starting are
    // passed on.
    server->Port = *options.tcpServerPort;
    server->OnLog.Add([](const std::string& line) { engine::Log::Info("TCP test server: " + line); });
    server->StartServer();
    if (!server->IsConnected()) engine::Log::Warning("The TCP test server is not listening");
}

}  // namespace scenes
