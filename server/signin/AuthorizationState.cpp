/*
 * Signs a player in and carries the result into the account, the stores and the game-server
 * connection. Each sign-in request builds a command whose callbacks feed OnMessageGot, the same
 * entry that the server's MessageGot uses; from there a reply goes to OnSignInReply and an error
 * to OnErrorGot. The password member, set before the command runs, later decides between a guest
 * and an e-mail account. Listeners may destroy the state, so methods that go on after calling out
 * copy the alive flag first and test it before touching members again.
 */
#include "server/signin/AuthorizationState.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/economics/CurrencyCode.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/device/Device.h"
#include "platform/secure/SecureStore.h"
#include "server/account/ApplicationManager.h"
#include "server/commands/GuestAuthCommand.h"
#include "server/commands/RegisterCommand.h"
#include "server/commands/ResetPasswordCommand.h"
#include "server/commands/SigninCommand.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Tessary::Application::Install::States {

namespace {

using Common::Serialization::SaverAndLoader;
using Container::ContainerManager;
using ::Server::Data::User;

// The skin choices a new account must not inherit from the device's previous player.
constexpr const char* ACTIVE_TABLE_KEY = "Active_Table";
constexpr const char* ACTIVE_TILE_KEY = "Active_Tile";

struct Statics {
    engine::Signal<> stateCompleteGlobal;
    std::function<void()> showLoadingOverlay;
    std::function<void()> hideLoadingOverlay;
};

Statics& GetStatics() {
    static Statics statics;
    static std::once_flag hook;
    // The hook empties the members in place, so references already handed out by the accessors
    // stay valid. It calls GetStatics itself and so must not run inside this call_once, which
    // would deadlock.
    std::call_once(hook, [] {
        engine::ProcessState::AddResetHook("AuthorizationState", [] {
            auto& s = GetStatics();
            s.stateCompleteGlobal.RemoveAll();
            s.showLoadingOverlay = nullptr;
            s.hideLoadingOverlay = nullptr;
        });
    });
    return statics;
}

std::shared_ptr<User> MakeUser(const std::string& email, const std::string& password, const std::string& nickname) {
    auto user = std::make_shared<User>();
    user->userName = nickname;
    user->email = email;
    user->password = password;
    return user;
}

void ShowOverlay() {
    if (auto& show = AuthorizationState::ShowLoadingOverlay()) show();
}

void HideOverlay() {
    if (auto& hide = AuthorizationState::HideLoadingOverlay()) hide();
}

}  // namespace

AuthorizationState::AuthorizationState(ErrorHandler handler) {
    if (handler) onError.Add([handler = std::move(handler)](AuthorizationState& state, const std::string& error) {
        handler(state, error);
    });
    StateCompleteGlobal().RemoveAll();
}

// The flag lives on in copies held by methods still running; they read false after this and leave
// the members alone.
AuthorizationState::~AuthorizationState() { *alive = false; }

engine::Signal<>& AuthorizationState::StateCompleteGlobal() { return GetStatics().stateCompleteGlobal; }
std::function<void()>& AuthorizationState::ShowLoadingOverlay() { return GetStatics().showLoadingOverlay; }
std::function<void()>& AuthorizationState::HideLoadingOverlay() { return GetStatics().hideLoadingOverlay; }

std::string AuthorizationState::RememberedEmail() { return SaverAndLoader::Load(USER_NAME_KEY, std::string()); }

std::optional<std::string> AuthorizationState::RememberedPassword() {
    auto remembered = platform::SecureStore::Current()->Load(USER_PASSWORD_KEY);
    // An empty stored password counts as none, so it cannot start the guest fallback in
    // OnErrorGot.
    if (remembered && remembered->empty()) return std::nullopt;
    return remembered;
}

void AuthorizationState::OnEnterState() {
    std::shared_ptr<Tessary::Server::ServerBase> registered;
    if (ContainerManager::Contains<Tessary::Server::ServerBase>())
        registered = ContainerManager::Get<Tessary::Server::ServerBase>();
    server = registered;
    // Kept apart from the weak pointer: the server may be gone by the time OnExitState runs, and
    // the listeners must still be dropped.
    serverTaken = registered != nullptr;
    if (!registered) return;
    // Replacing the subscription ends an earlier one of this instance: never two.
    messageSubscription = registered->MessageGot.Add(
        [this](const std::string& action, const std::string& data) { OnMessageGot(action, data); });
}

void AuthorizationState::OnExitState() {
    if (!serverTaken) return;
    messageSubscription.Disconnect();
    StateComplete.RemoveAll();
    StateCompleteGlobal().RemoveAll();
}

void AuthorizationState::RunSignIn(const std::function<void()>& run) {
    auto life = alive;
    // The old value is put back rather than false, because the guest fallback runs nested inside a
    // refused sign-in: the inner call finds true and restores true for the outer request, which
    // has not returned yet.
    bool wasInFlight = std::exchange(signInInFlight, true);
    run();
    if (*life) signInInFlight = wasInFlight;
}

void AuthorizationState::OnUserLoginRequest(const std::string& email, const std::string& password,
                                            const std::string& nickname) {
    ShowOverlay();
    if (!Server()) return;
    // Set before the command runs, since the reply is handled inside Execute and OnSignInReply
    // reads it.
    this->password = password;
    std::weak_ptr<bool> life = alive;
    Tessary::Server::Commands::SigninCommand command(
        MakeUser(email, password, nickname),
        [this, life](const std::string& body) {
            // An expired flag means the state is gone; a flag that reads false means it is gone
            // while a running method still holds a copy. Either way the reply is dropped. An
            // e-mail sign-in may use "loginGuest" here because OnMessageGot treats the sign-in
            // codes alike.
            if (!life.expired() && *life.lock()) OnMessageGot("loginGuest", body);
        },
        [this, life](const std::string& error) {
            if (!life.expired() && *life.lock()) OnMessageGot("error", error);
        });
    RunSignIn([&] { command.Execute(); });
}

void AuthorizationState::OnRegisterRequest(const std::string& email, const std::string& password,
                                           const std::string& nickname, std::function<void()> onComplete) {
    ShowOverlay();
    if (!Server()) return;
    this->password = password;
    auto life = alive;
    std::weak_ptr<bool> weakLife = alive;
    // Must be in place before Execute, because a successful reply takes it out in OnSignInReply.
    registrationComplete = std::move(onComplete);
    Tessary::Server::Commands::RegisterCommand command(
        MakeUser(email, password, nickname),
        [this, weakLife](const std::string& body) {
            if (!weakLife.expired() && *weakLife.lock()) OnMessageGot("createUser", body);
        },
        [this, weakLife](const std::string& error) {
            if (!weakLife.expired() && *weakLife.lock()) OnMessageGot("error", error);
        });
    RunSignIn([&] { command.Execute(); });
    // After a failure the callback is still stored; clearing it keeps a later plain sign-in from
    // running it.
    if (*life) registrationComplete = nullptr;
    // These calls touch no member, so they run even when the state was destroyed during the
    // request.
    SaverAndLoader::RemoveData(ACTIVE_TABLE_KEY);
    SaverAndLoader::RemoveData(ACTIVE_TILE_KEY);
}

void AuthorizationState::OnResetPasswordRequest(const std::string& email, const std::string& password,
                                                const std::string& nickname, std::function<void()> onComplete) {
    if (!Server()) return;
    std::weak_ptr<bool> life = alive;
    Tessary::Server::Commands::ResetPasswordCommand command(
        MakeUser(email, password, nickname), std::move(onComplete), [this, life](const std::string& error) {
            if (!life.expired() && *life.lock()) OnMessageGot("error", error);
        });
    // Not wrapped in RunSignIn: a password reset does not count as a sign-in in flight, so its
    // error does not by itself make OnErrorGot forget the remembered credentials.
    command.Execute();
}

void AuthorizationState::OnGuestCreateRequest() {
    // The empty password marks a guest for OnSignInReply. In the fallback it also replaces the
    // refused password, which a successful reply would otherwise store again.
    password = "";
    ShowOverlay();
    if (!Server()) return;
    std::weak_ptr<bool> life = alive;
    Tessary::Server::Commands::GuestAuthCommand command(
        platform::Device::DeviceId(),
        [this, life](const std::string& body) {
            if (!life.expired() && *life.lock()) OnMessageGot("loginGuest", body);
        },
        [this, life](const std::string& error) {
            if (!life.expired() && *life.lock()) OnMessageGot("error", error);
        });
    RunSignIn([&] { command.Execute(); });
}

// An empty sign-in reply is an error only while this state's own request runs; at other times it
// is ignored.
void AuthorizationState::OnMessageGot(const std::string& requestCode, const std::string& data) {
    if (requestCode == "createUser" || requestCode == "loginUser" || requestCode == "loginGuest") {
        if (!data.empty()) {
            OnSignInReply(data);
        } else if (signInInFlight) {
            // An account service that answers success with nothing would otherwise leave the
            // player waiting behind the overlay for ever.
            RaiseError("The sign-in reply is empty.");
        }
        return;
    }
    if (requestCode == "error") OnErrorGot(data);
}

void AuthorizationState::OnSignInReply(const std::string& data) {
    auto life = alive;
    try {
        auto user = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<User>>(data);
        // This check and the next come before the first write, so a reply without a user leaves
        // the account untouched.
        if (!user) throw std::runtime_error("The sign-in reply holds no user.");
        if (!ContainerManager::Contains<ApplicationManager>())
            throw std::runtime_error("No application manager is registered.");
        auto account = ContainerManager::Get<ApplicationManager>()->PlayerAccount();
        account->Authenticated = true;
        account->Token = user->accessToken;
        account->SetPlayerName(user->userName.value_or(""));
        account->SetPlayerId(user->id);
        account->SetEmail(user->email);
        account->SetCurrency(Common::Economics::CurrencyCode::coins, user->coins);
        if (password.empty()) {
            account->IsGuest = true;
        } else {
            account->IsGuest = false;
            SaverAndLoader::Save(USER_NAME_KEY, user->email.value_or(""));
            // Without a Secret Service the store keeps nothing (and says so once); the e-mail is
            // still remembered and the next start signs in as a guest.
            platform::SecureStore::Current()->Store(USER_PASSWORD_KEY, password);
        }
        SaverAndLoader::Save(IS_LOGGED_KEY, 1);

        // From here on this state may go away: a completion listener may own it, and emptying the
        // listeners drops that owner. What is left to do is held in locals.
        auto currentServer = Server();
        // Taking the callback out empties the member, so it runs at most once per registration.
        auto registration = std::exchange(registrationComplete, nullptr);
        auto* running = engine::Engine::Current();
        // With no engine running the name is empty, which differs from START_UP_SCENE, so a server
        // that is still there gets reopened.
        std::string scene = running ? running->Scenes().ActiveSceneName() : std::string();
        bool reopens = scene != START_UP_SCENE && currentServer;
        // What the listeners send now belongs on the socket that reopens with the new token; on
        // the closing one the server would answer for the previous account.
        if (reopens) currentServer->HoldUntilReconnected();
        StateCompleteGlobal().Raise();
        if (!*life) return;
        StateComplete.Raise();
        if (!*life) return;
        StateComplete.RemoveAll();
        StateCompleteGlobal().RemoveAll();
        if (registration) registration();

        // The transport closes and reopens with the new token.
        if (reopens) currentServer->DisconnectAsync();
    } catch (const std::exception& e) {
        // The return below skips OnExitState, so after a failure the state stays entered and can
        // take another request.
        if (*life) RaiseError(e.what());
        return;
    }
    if (*life) OnExitState();
}

// The fallback to a guest hangs on a case-sensitive search for "login" anywhere in the error text.
// With no error handler or no remembered password it is skipped and the error is just raised.
void AuthorizationState::OnErrorGot(const std::string& data) {
    auto life = alive;
    // Only the refusal of this state's own request means the remembered password is stale; an
    // "error" envelope the game server sends later (at the table, in the lobby) says nothing about it.
    if (signInInFlight && !fallbackUnderway && data.find("login") != std::string::npos && !onError.Empty() &&
        RememberedPassword()) {
        SaverAndLoader::RemoveData(USER_NAME_KEY);
        platform::SecureStore::Current()->Delete(USER_PASSWORD_KEY);
        // Stops a refused guest sign-in from starting another fallback: the nested OnErrorGot
        // finds this set, hides the overlay and raises its error.
        fallbackUnderway = true;
        OnGuestCreateRequest();
        if (!*life) return;
        fallbackUnderway = false;
    }
    HideOverlay();
    if (!*life) return;
    std::string text = data;
    // Removes double quotes throughout, not just at the ends, so an error that arrives as a quoted
    // JSON string is shown without them.
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    RaiseError(text);
}

void AuthorizationState::RaiseError(const std::string& text) { onError.Raise(*this, text); }

}  // namespace Tessary::Application::Install::States
