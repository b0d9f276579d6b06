/*
 * Watches the link to the server by counting unanswered pings, and offers a restart once the link
 * counts as lost. A scheduled check sends a ping, raises the count and schedules the next check,
 * while the server's message signal resets the count on a "pong". Showing the screen ends this
 * cycle, and only EnableConnectionCheck starts it again. Separately, a log hook that lives as long
 * as the view turns errors in the game scene into recovery requests. The quit action rebuilds the
 * container from the few services it keeps and loads the start-up scene.
 */
#include "application/services/ConnectionLostView.h"

#include "application/localization/LocalizedText.h"
#include "application/scenes/GameSceneRecovery.h"
#include "application/scenes/ScenesLoader.h"
#include "application/scenes/SceneLoadingView.h"
#include "application/services/ShellScreen.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"
#include "server/link/ServerBase.h"

namespace Tessary::Application {

using Container::ContainerManager;

namespace {

// The service registered under T, or null (without the container's error line).
}  // namespace

ConnectionLostView* ConnectionLostView::Create(engine::GameObject* parent) {
    // The view's own object stays active (the watchdog and the log hook live there); the screen
    // below it is what showing and hiding switch.
    auto* holder = engine::GameObject::Create("ConnectionLostView", parent);
    holder->Transform().Stretch();
    auto screen = ShellScreen::Create(holder, "Screen", "ID_CONNECTION_LOST_TITLE", "Connection lost",
                                      "ID_CONNECTION_LOST_BODY",
                                      "The connection to the game server was lost. Check your network and try again.",
                                      "ID_CONNECTION_LOST_QUIT", "TRY AGAIN");
    screen.root->SetActive(false);
    auto* view = holder->AddComponent<ConnectionLostView>();
    view->SetObjectToHide(screen.root);
    // The screen was already made inactive above, before the view was attached to it, so the base
    // class needn't hide it on awake.
    view->SetHideOnAwake(false);
    screen.button->OnClick.Add(view, &ConnectionLostView::OnQuitButtonClicked);

    using engine::Color;
    auto* popup = engine::Widgets::MakePanel(holder, "PureConnectionPopup", Color::Bytes(60, 30, 20, 230), {760, 110});
    popup->Transform().Place({0.5f, 1.0f}, {760, 110}, {0, -90});
    auto* popupText = engine::Widgets::MakeText(&popup->GetGameObject(), "Text", "Poor connection...", 44, {720, 100});
    auto* localized = popupText->GetGameObject().AddComponent<Localization::LocalizedText>();
    localized->textId = "ID_POOR_CONNECTION";
    // The component needs both the id and the text it writes to; ShellScreen::Translate later
    // refreshes it each time the popup is about to appear.
    localized->text = engine::Ptr<engine::Text>(popupText);
    popup->GetGameObject().SetActive(false);
    view->pureConnectionPopup = engine::Ptr<engine::GameObject>(&popup->GetGameObject());
    return view;
}

void ConnectionLostView::OnCreated() {
    BaseViewer::OnCreated();
    logHook = engine::Log::MessageLogged().Add(this, &ConnectionLostView::OnLogMessage);
}

// The watchdog is stopped first, since its scheduled callback and the server's signal both point
// at this object. The container entry is removed only if it is this very view, so a newer one
// registered in its place stays.
void ConnectionLostView::OnDestroyed() {
    DisableConnectionCheck();
    if (ContainerManager::Registered<ConnectionLostView>().get() == this) ContainerManager::Remove<ConnectionLostView>();
    BaseViewer::OnDestroyed();
}

// Safe to call again while running: the pending check is cancelled and the count restarts. The
// listener is taken off the server heard so far, which may differ from the one registered now, and
// the Remove before the Add keeps a single subscription on the current one. Without a registered
// server the checks still run and count.
void ConnectionLostView::EnableConnectionCheck() {
    disposable.Cancel();
    sended = 0;
    if (auto* engine = engine::Engine::Current())
        disposable = engine->GetScheduler().After(FIRST_CHECK_SECONDS, [this] { CheckConnection(); }, engine::Clock::Real);
    if (auto old = listenedServer.lock()) old->MessageGot.Remove(this, &ConnectionLostView::OnMessageGot);
    listenedServer.reset();
    if (auto server = ContainerManager::Registered<Server::ServerBase>()) {
        server->MessageGot.Remove(this, &ConnectionLostView::OnMessageGot);
        server->MessageGot.Add(this, &ConnectionLostView::OnMessageGot);
        listenedServer = server;
    }
}

void ConnectionLostView::DisableConnectionCheck() {
    if (auto server = listenedServer.lock()) server->MessageGot.Remove(this, &ConnectionLostView::OnMessageGot);
    listenedServer.reset();
    // The registered server may not be the one remembered in listenedServer, so the listener is
    // removed from both.
    if (auto server = ContainerManager::Registered<Server::ServerBase>()) server->MessageGot.Remove(this, &ConnectionLostView::OnMessageGot);
    disposable.Cancel();
}

// The count is tested before it is raised, so each ping counted has had a full interval to be
// answered. With no "pong" at all, checks run at 3, 8 and 13 s; the one at 13 s finds 2 and shows
// the popup, then still sends a third ping. The check at 3 + 12 * 5 = 63 s finds 12 and shows the
// screen.
void ConnectionLostView::CheckConnection() {
    disposable.Cancel();
    if (sended == POPUP_PINGS) SetPopupActive(true);
    if (sended >= SCREEN_PINGS) {
        Show();
        // Returning here leaves no further check scheduled; Show has also taken the listener off
        // the server.
        return;
    }
    ++sended;
    if (auto server = ContainerManager::Registered<Server::ServerBase>()) server->Send(Server::RequestCode::ping, "");
    if (auto* engine = engine::Engine::Current())
        disposable = engine->GetScheduler().After(CHECK_INTERVAL_SECONDS, [this] { CheckConnection(); }, engine::Clock::Real);
}

// Only a "pong" proves the link for the watchdog; other traffic leaves the count as it is. One
// "pong" clears the whole count, however many pings were outstanding, and the next check goes on
// from zero.
void ConnectionLostView::OnMessageGot(const std::string& action, const std::string&) {
    if (action != PING_KEY) return;
    sended = 0;
    SetPopupActive(false);
}

void ConnectionLostView::Show() {
    BaseViewer::Show();
    // Translated on each showing, because the language or the loaded texts may have changed since
    // the screen was built.
    ShellScreen::Translate(objectToHide.Get());
    SetPopupActive(false);
    DisableConnectionCheck();
}

void ConnectionLostView::SetPopupActive(bool active) {
    if (auto* popup = pureConnectionPopup.Get()) {
        if (active) ShellScreen::Translate(popup);
        popup->SetActive(active);
    }
}

void ConnectionLostView::OnLogMessage(engine::LogLevel level, const std::string&) {
    // Relies on the order of LogLevel: Error and whatever ranks above it pass, lower levels are
    // ignored.
    if (level < engine::LogLevel::Error) return;
    if (ScenesLoader::CurrentSceneName() != "Game") return;
    GameSceneRecovery::Request();
}

// The services to keep are fetched into shared pointers before Clear, which holds them alive while
// the container is empty. Each one found is then registered again under the same type; those that
// were absent stay absent.
void ConnectionLostView::OnQuitButtonClicked() {
    auto overlay = ContainerManager::Registered<SceneLoadingView>();
    auto updateChecker = ContainerManager::Registered<UpdateCheckerView>();
    auto server = ContainerManager::Registered<Server::ServerBase>();
    auto applicationManager = ContainerManager::Registered<ApplicationManager>();

    ContainerManager::Clear();

    if (overlay) ContainerManager::Add<SceneLoadingView>(overlay);
    if (updateChecker) ContainerManager::Add<UpdateCheckerView>(updateChecker);
    if (server) ContainerManager::Add<Server::ServerBase>(server);
    // Registered through a non-owning alias because the GameObject owns this view; an owning
    // pointer would delete it a second time.
    ContainerManager::Add<ConnectionLostView>(ContainerManager::NonOwning(this));
    if (applicationManager) ContainerManager::Add<ApplicationManager>(applicationManager);

    Hide();
    if (overlay) overlay->Show(LoadingType::Default);

    if (server) {
        try {
            server->Disconnect();
        } catch (const std::exception& e) {
            // A failed disconnect must not stop the restart: the server is dropped from the
            // container, the reason is logged, and the scene load below still runs.
            ContainerManager::Remove<Server::ServerBase>();
            engine::Log::Warning(e.what());
        }
    }
    ScenesLoader::LoadScene(ApplicationScenes::ApplicationInstaller, LoadingType::Default, true);
}

void ConnectionLostView::Dispose() { disposable.Cancel(); }

}  // namespace Tessary::Application
