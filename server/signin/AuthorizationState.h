#pragma once

#include "engine/core/Signal.h"
#include "foundation/fsm/IState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tessary::Server {
class ServerBase;
}

namespace Tessary::Application::Install::States {

// The one place where a player is signed in: as the device's guest, with e-mail and password, or
// by registering; it also sends password-reset requests. Driven directly by its user: construct,
// subscribe to StateCompleteGlobal (or StateComplete), OnEnterState, then one request. Requests
// block the main thread (the REST call) and report before they return. On success it fills the
// player account, remembers an e-mail sign-in ("user_name" in the key-value store, "user_password"
// in the secure store), stores "is_logged", announces the success once, and leaves (OnExitState),
// so that a finished state no longer hears the game server. Outside the start-up scene it then
// closes the game-server connection, which reopens with the new token; whatever is sent from the
// announcement on waits for the reopened connection. A state whose sign-in failed stays
// entered and takes the game server's "error" envelopes to its error handlers.
// Owned by its user; holds the registered server weakly. Main thread.
class AuthorizationState : public Common::FSM::IState {
public:
    using ErrorHandler = std::function<void(AuthorizationState& state, const std::string& error)>;

    static constexpr const char* USER_NAME_KEY = "user_name";
    static constexpr const char* USER_PASSWORD_KEY = "user_password";
    static constexpr const char* IS_LOGGED_KEY = "is_logged";
    // The scene in which a completed sign-in leaves the game-server connection alone.
    static constexpr const char* START_UP_SCENE = "ApplicationInstaller";

    // Stores `onError` (a null one adds no handler) and drops every listener of
    // StateCompleteGlobal, for every instance.
    explicit AuthorizationState(ErrorHandler onError);
    ~AuthorizationState() override;
    AuthorizationState(const AuthorizationState&) = delete;
    AuthorizationState& operator=(const AuthorizationState&) = delete;

    // The password of the request under way; "" for a guest.
    std::string password;

    // Raised once per successful sign-in, for the listeners of every instance; emptied after each
    // raise (and by every new instance).
    static engine::Signal<>& StateCompleteGlobal();

    // The error handlers, each called with this state and the error text (double quotes removed).
    // Others (the sign-in panel) add their own.
    engine::Signal<AuthorizationState&, const std::string&> onError;

    // Takes the registered ServerBase, when there is one, and listens to its MessageGot (once).
    void OnEnterState() override;
    // Stops listening and empties StateComplete and StateCompleteGlobal (when a server was taken).
    void OnExitState() override;

    // Shows the loading overlay; without a server nothing else. Signs in with e-mail and password
    // (nickname as the user name).
    void OnUserLoginRequest(const std::string& email, const std::string& password, const std::string& nickname);
    // As OnUserLoginRequest, registering a new account; then, whatever the outcome, deletes the
    // stored skin choices "Active_Table" and "Active_Tile". `onComplete` runs once after a
    // successful registration has signed the new account in (after the completion events), never
    // on a failure.
    void OnRegisterRequest(const std::string& email, const std::string& password, const std::string& nickname,
                           std::function<void()> onComplete);
    // Without a server nothing. Asks for a password-reset mail for `email`; `onComplete` runs when
    // the request has returned, whatever happened (a failure is never reported). No overlay.
    void OnResetPasswordRequest(const std::string& email, const std::string& password, const std::string& nickname,
                                std::function<void()> onComplete);
    // Shows the loading overlay; without a server nothing else. Signs in as the device's guest.
    void OnGuestCreateRequest();

    // A sign-in reply ("createUser", "loginUser", "loginGuest" with data) or an "error"; every
    // other action is ignored. The target of the REST replies and, while entered, of MessageGot.
    void OnMessageGot(const std::string& requestCode, const std::string& data);

    // The registered server taken on entering; null when none was, or it is gone.
    std::shared_ptr<Tessary::Server::ServerBase> Server() const { return server.lock(); }

    // The remembered e-mail sign-in ("" / nothing when none), for the start-up sequence.
    static std::string RememberedEmail();
    static std::optional<std::string> RememberedPassword();

    // Installed by the application layer: show and hide the loading overlay (default kind) when
    // one is registered. Unset, nothing is shown.
    static std::function<void()>& ShowLoadingOverlay();
    static std::function<void()>& HideLoadingOverlay();

private:
    // Runs one REST sign-in request: marks it in flight while `run` goes.
    void RunSignIn(const std::function<void()>& run);
    void OnSignInReply(const std::string& data);
    void OnErrorGot(const std::string& data);
    void RaiseError(const std::string& text);

    std::weak_ptr<Tessary::Server::ServerBase> server;
    bool serverTaken = false;
    engine::ScopedConnection messageSubscription;
    // A REST request of this state is under way: only then does a "login" error forget the
    // remembered credentials.
    bool signInInFlight = false;
    // The guest sign-in that replaces a stale remembered password is under way.
    bool fallbackUnderway = false;
    // The completion of the registration under way.
    std::function<void()> registrationComplete;
    // Read after every call-out: a handler may destroy this state.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tessary::Application::Install::States
