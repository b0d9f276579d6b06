/*
 * Keeps a local copy of the player's support conversation and refreshes it from the server. Init
 * empties the copy, subscribes to the server's messages and asks for the conversation; each reply
 * replaces the whole copy and raises the signal listeners wait on. Sending a message never edits
 * the copy directly: the text goes to the server, and the new state comes back through the same
 * update path. All functions share one process-wide state, which a process reset clears.
 */
#include "application/services/SupportChat.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/account/ApplicationManager.h"
#include "server/link/ServerBase.h"

#include <algorithm>
#include <cstdio>

namespace Tessary::Application {
namespace {

using ::Server::Data::SupportChatData;
using ::Server::Data::SupportChatMessageData;
using Container::ContainerManager;

struct State {
    engine::Signal<> messageGot;
    std::shared_ptr<SupportChatData> store;
    // The server the subscription is on; a later start-up's server needs a new Init.
    std::weak_ptr<Server::ServerBase> subscribed;
    // Scoped, so assigning a new connection ends the one before it.
    engine::ScopedConnection subscription;
};

// The second static registers the reset hook once, on first use. The hook empties the state in
// place rather than replacing it, so references handed out by MessageGot and supportChat stay
// valid, though the listeners are gone and the store is null.
State& GetState() {
    static State state;
    static const bool hooked = [] {
        engine::ProcessState::AddResetHook("SupportChat", [] {
            state.subscription.Disconnect();
            state.subscribed.reset();
            state.store.reset();
            state.messageGot.RemoveAll();
        });
        return true;
    }();
    (void)hooked;
    return state;
}

std::shared_ptr<Server::ServerBase> RegisteredServer() {
    return ContainerManager::Contains<Server::ServerBase>() ? ContainerManager::Get<Server::ServerBase>() : nullptr;
}

// The player's id as decimal text, or nothing without the application manager.
std::optional<std::string> PlayerIdText() {
    // Checked first because the account is reached through the manager without further null tests.
    if (!ContainerManager::Contains<ApplicationManager>()) return std::nullopt;
    return std::to_string(ContainerManager::Get<ApplicationManager>()->PlayerAccount()->PlayerId());
}

}  // namespace

engine::Signal<>& SupportChat::MessageGot() { return GetState().messageGot; }

// Returns the shared pointer itself by reference; it is null until Init or a first update fills
// it.
std::shared_ptr<SupportChatData>& SupportChat::supportChat() { return GetState().store; }

void SupportChat::Init() {
    auto& state = GetState();
    state.store = std::make_shared<SupportChatData>();
    state.store->messages = Common::Serialization::MakeList<SupportChatMessageData>();
    // Subscribes only if this server isn't the one already listened to, so a repeated Init doesn't
    // handle each message twice. The weak pointer yields null once the old server is gone, and a
    // new server then passes the test.
    if (auto server = RegisteredServer(); server && state.subscribed.lock() != server) {
        state.subscription = server->MessageGot.Add(
            [](const std::string& action, const std::string& data) { OnServerMessage(action, data); });
        state.subscribed = server;
    }
    RequestChatUpdate();
}

void SupportChat::RequestChatUpdate() {
    auto server = RegisteredServer();
    auto id = PlayerIdText();
    // Both the server and the player's id are needed; with either one absent the request is
    // silently skipped.
    if (!server || !id) return;
    server->Send(Server::RequestCode::supportChatUpdate, *id);
}

// Hands out a copy, so a caller can keep or change the list without touching the store. Before
// Init the result is empty.
std::vector<SupportChatMessageData> SupportChat::RequestChatMessages() {
    const auto& store = GetState().store;
    if (!store || !store->messages) return {};
    return *store->messages;
}

void SupportChat::SendMessage(const std::string& message) {
    if (auto server = RegisteredServer()) {
        if (auto id = PlayerIdText()) {
            SupportChatMessageData record(*id, *id, message, CreatedText(std::chrono::system_clock::now()));
            server->Send(Server::RequestCode::supportMessage, Common::Serialization::JsonSerializer::Serialize(record));
        }
    }
    // Asked for even when nothing was sent; RequestChatUpdate makes its own checks.
    RequestChatUpdate();
}

// Formats the time in UTC, dropping fractions of a second. The whole days give the date and the
// remainder the clock: 90061 s after the epoch is one day plus 3661 s, which gives "1970-01-02
// 01:01:01".
std::string SupportChat::CreatedText(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    auto seconds = floor<std::chrono::seconds>(time);
    auto day = floor<days>(seconds);
    year_month_day date{day};
    hh_mm_ss clock{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// A "supportMessage" serves only as a notice that something changed; its data is ignored and the
// conversation is fetched anew. Only "supportChatUpdate" carries content that is stored.
void SupportChat::OnServerMessage(const std::string& action, const std::string& data) {
    if (action == "supportMessage") {
        RequestChatUpdate();
    } else if (action == "supportChatUpdate") {
        ApplyUpdate(data);
    }
}

// Parses and sorts before touching the store, so an unreadable or null reply leaves the old
// conversation in place and raises no signal.
void SupportChat::ApplyUpdate(const std::string& data) {
    namespace json = Common::Serialization;
    std::shared_ptr<SupportChatData> update;
    try {
        update = json::JsonSerializer::Deserialize<std::shared_ptr<SupportChatData>>(data);
    } catch (const json::JsonException& e) {
        engine::Log::Warning(engine::Format("Support chat: the conversation is not readable: {0}", e.what()));
        return;
    }
    if (!update) {
        engine::Log::Warning("Support chat: the server sent no conversation");
        return;
    }
    // A conversation without a message list counts as an empty one: it still replaces the stored
    // messages and notifies listeners.
    auto messages = update->messages ? *update->messages : std::vector<SupportChatMessageData>{};
    // Undated messages count as the earliest; equal times keep the order they came in.
    std::stable_sort(messages.begin(), messages.end(), [](const auto& a, const auto& b) {
        return a.GetCreateDateTime() < b.GetCreateDateTime();
    });
    auto& store = GetState().store;
    // The store may be null here if no Init has run since the last reset; since it is held by
    // reference, the new object becomes the shared one.
    if (!store) store = std::make_shared<SupportChatData>();
    store->messages = json::MakeList<SupportChatMessageData>();
    *store->messages = std::move(messages);
    // Raised last, so listeners that call RequestChatMessages already get the new list.
    MessageGot().Raise();
}

}  // namespace Tessary::Application
