#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

namespace Tessary::Application {

// The developer server picker of the scene DebugServer: the game server's address, port and
// transport, then start-up against them. The fields are the scene's widgets, held weakly.
// A scene component; main thread.
class DebugServer : public engine::Component {
public:
    // The store key of the address entered last.
    static constexpr const char* DEV_IP_KEY = "dev_ip";

    engine::Ptr<engine::InputField> developmentIp;
    engine::Ptr<engine::InputField> developmentPort;
    engine::Ptr<engine::Dropdown> developmentProtocol;

    // Bound to the start button: stores the address under "dev_ip", lets the registered server
    // go, sets the game-server settings from the fields and loads start-up with the Default overlay.
    void OnDevelopmentServer();

protected:
    // Lists the transports by name, in value order.
    void OnCreated() override;
    // Shows the address entered last and hides the loading overlay.
    void OnEnabled() override;
};

}  // namespace Tessary::Application
