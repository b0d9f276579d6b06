#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "foundation/container/IContainerItem.h"
#include "foundation/gui/BaseViewer.h"

#include <memory>
#include <string>

namespace Tessary::Server {
class ServerBase;
}

namespace Tessary::Application {

// The connection-lost screen and the ping watchdog. Once enabled it sends "ping" every 5 s (the
// first check 3 s after enabling, in real time) and counts the pings the server has not answered
// with "pong": at 2 it shows the poor-connection popup, at 12 the screen. The screen's quit
// action restarts the client from the start-up scene. Any error logged while the game scene is
// active asks for the game scene's recovery (GameSceneRecovery). Created once per process with the loading overlay, kept across
// scene loads and registered in the container under its own class (a non-owning alias it removes
// when destroyed). Owned by its GameObject; main thread only.
class ConnectionLostView : public Common::GUI::BaseViewer, public Container::IContainerItem {
public:
    static constexpr const char* PING_KEY = "pong";
    static constexpr double FIRST_CHECK_SECONDS = 3.0;
    static constexpr double CHECK_INTERVAL_SECONDS = 5.0;
    static constexpr int POPUP_PINGS = 2;
    static constexpr int SCREEN_PINGS = 12;

    // The poor-connection popup, shown and hidden by the watchdog.
    engine::Ptr<engine::GameObject> pureConnectionPopup;

    // Builds the screen and the popup (hidden) under `parent` and returns the view.
    static ConnectionLostView* Create(engine::GameObject* parent);

    // (Re)starts the watchdog with the count at zero.
    void EnableConnectionCheck();
    // Stops the watchdog.
    void DisableConnectionCheck();
    // Shows the screen, hides the popup and stops the watchdog.
    void Show() override;
    // The quit action: keeps the overlay, the update screen, the server, this screen and the
    // application manager, clears the rest of the container, and reloads the start-up scene.
    void OnQuitButtonClicked();

    // Pings sent since enabling or since the last "pong".
    int Sended() const { return sended; }

    std::type_index ItemType() const override { return typeid(ConnectionLostView); }
    // Cancels the pending check.
    void Dispose() override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void CheckConnection();
    void OnMessageGot(const std::string& action, const std::string& data);
    void OnLogMessage(engine::LogLevel level, const std::string& message);
    void SetPopupActive(bool active);

    int sended = 0;
    engine::Subscription disposable;
    std::weak_ptr<Server::ServerBase> listenedServer;
    engine::ScopedConnection logHook;
};

}  // namespace Tessary::Application
