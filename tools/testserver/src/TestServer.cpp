/*
 * Runs the test server from configuration to shutdown: it merges JSON settings, binds three ports,
 * accepts connections and sends HTTP requests and client envelopes to registered handlers. Start
 * sets up certificates and ports, then runs one I/O thread; an accepted socket becomes an HTTP or
 * TCP connection, and its messages reach Route or HandleEnvelope there. Public calls from other
 * threads either take the Impl mutex for the shared tables and configuration or post work to the
 * I/O thread. Handlers are copied out of the tables and run with the mutex released, because many
 * of them call back into methods that lock it. A server starts once, and Stop is final.
 */
#include "tools/testserver/src/ServerInternals.h"

#include "tools/testserver/src/Certificates.h"
#include "tools/testserver/src/Envelope.h"
#include "tools/testserver/src/GameService.h"
#include "tools/testserver/src/LocalizationTexts.h"

#include "foundation/serialization/JsonSerializer.h"
#include "server/account/GlobalSettings.h"
#include "server/data/CurrencyData.h"

#include <nlohmann/json.hpp>
#include <openssl/sha.h>

namespace testserver {

// The name is lowered before the lookup, so callers may write it in any case as long as the map
// holds lower-case keys. An absent header and one with an empty value give the same result.
std::string HttpRequest::Header(const std::string& name) const {
    auto it = headers.find(Lower(name));
    return it == headers.end() ? "" : it->second;
}

// Keeps one accept pending per acceptor by calling itself from the completion handler. The
// acceptor is captured by reference, so it has to stay in place until its last handler has run.
void TestServer::Impl::StartAccepting(tcp::acceptor& acceptor, int kind) {
    acceptor.async_accept(io, [this, &acceptor, kind](boost::system::error_code ec, tcp::socket socket) {
        // Once Stop has cleared the flag, a socket that was still accepted is dropped here and
        // closes as it goes out of scope. A closed acceptor reports operation_aborted and ends the
        // chain, while other errors lose one connection and accepting goes on.
        if (!running) return;
        if (!ec) OnAccepted(std::move(socket), kind);
        if (ec == asio::error::operation_aborted) return;
        StartAccepting(acceptor, kind);
    });
}

// Applies two limits before a connection is started. The open count is kept per port kind, so with
// maxConnections 2 a third TLS client is closed while a TCP client still gets in. The accepted
// total is shared by the three ports and isn't lowered here when a connection ends.
void TestServer::Impl::OnAccepted(tcp::socket socket, int kind) {
    std::atomic<int>& open = kind == KIND_TLS ? openTls : kind == KIND_TCP ? openTcp : openAdmin;
    bool allowed;
    {
        std::lock_guard lock(mutex);
        allowed = open < config.maxConnections && acceptedTotal < config.maxAcceptedConnections;
        // Refused sockets are not counted, so they don't use up the lifetime limit.
        if (allowed) ++acceptedTotal;
    }
    if (!allowed) {
        boost::system::error_code ignored;
        socket.close(ignored);
        return;
    }
    ++open;
    // A reply goes out as several writes (TLS records, a header and its body); with Nagle's rule
    // the later ones wait for the client's delayed acknowledgement, about 40 ms a request.
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    if (kind == KIND_TLS || kind == KIND_ADMIN) {
        StartHttp(*this, std::move(socket), open, kind == KIND_TLS);
    } else {
        ClientInfo info;
        {
            std::lock_guard lock(mutex);
            info.id = nextClient++;
        }
        info.channel = "tcp";
        StartTcp(*this, info, std::move(socket), open);
    }
}

// Takes one envelope text through parsing, recording, lookup and the handler. A malformed
// envelope, an unknown action and a throwing handler each leave a record entry but send the client
// no answer from here, so a test has to look for them in the record.
void TestServer::Impl::HandleEnvelope(const std::shared_ptr<ClientSession>& session, const std::string& text) {
    std::string action, data, error;
    RecordEntry entry;
    entry.channel = session->Info().channel;
    entry.client = session->Info().id;
    entry.text = text;
    if (!ReadEnvelope(text, action, data, error)) {
        entry.kind = "bad-envelope";
        entry.note = error;
        Add(std::move(entry));
        return;
    }
    // Recorded before the handler runs, so the request stands in the record ahead of whatever the
    // handler causes.
    entry.kind = "in";
    entry.action = action;
    entry.data = data;
    Add(std::move(entry));
    // The handler is copied under the lock and called after it is released. The built-in handlers
    // lock the same mutex to read the configuration, and OnAction may replace the table entry
    // while the copy is running.
    ActionHandler handler;
    {
        std::lock_guard lock(mutex);
        auto it = actions.find(action);
        if (it != actions.end()) handler = it->second;
    }
    if (!handler) {
        RecordEntry refused;
        refused.kind = "refused";
        refused.channel = session->Info().channel;
        refused.client = session->Info().id;
        refused.userId = session->Info().userId;
        refused.action = action;
        // The "in" entry above already holds the whole data, so this second entry keeps at most
        // the first 2000 bytes.
        refused.data = data.size() > 2000 ? data.substr(0, 2000) : data;
        refused.note = "no such action";
        Add(std::move(refused));
        return;
    }
    ClientContext context(owner, session->Info());
    try {
        handler(context, data);
    } catch (const std::exception& e) {
        RecordEntry failure;
        // Shares its kind with unreadable envelopes, so a count of "bad-envelope" includes both.
        // The "handler failed: " note tells them apart.
        failure.kind = "bad-envelope";
        failure.channel = session->Info().channel;
        failure.client = session->Info().id;
        failure.action = action;
        failure.note = std::string("handler failed: ") + e.what();
        Add(std::move(failure));
    }
}

// Finds the handler for a method and path, trying the exact entry first and wildcards only when
// there is none. As with actions, the handler is a copy called outside the lock, since handlers
// such as the token route lock the mutex themselves. An exception becomes a 500 answer, so it
// doesn't reach the I/O loop.
HttpResponse TestServer::Impl::Route(bool admin, const HttpRequest& request) {
    HttpHandler handler;
    {
        std::lock_guard lock(mutex);
        auto& table = admin ? adminRoutes : routes;
        auto it = table.find({request.method, request.path});
        if (it != table.end()) handler = it->second;
        // A route ending in "/*" takes every path below it.
        for (auto wild = table.begin(); !handler && wild != table.end(); ++wild) {
            const std::string& path = wild->first.second;
            if (wild->first.first == request.method && path.size() >= 2 && path.compare(path.size() - 2, 2, "/*") == 0 &&
                request.path.compare(0, path.size() - 1, path, 0, path.size() - 1) == 0)
                handler = wild->second;
        }
    }
    if (!handler) return HttpResponse::Text("not found", 404);
    try {
        return handler(request);
    } catch (const std::exception& e) {
        return HttpResponse::Text(std::string("server error: ") + e.what(), 500);
    }
}

namespace {

using Common::Serialization::JsonSerializer;

// Like the two functions below, reads the configuration without locking, so the caller must hold
// the mutex.
std::string SettingsJson(const ServerConfig& c) {
    Tessary::Application::GlobalSettings settings;
    settings.versionIos = c.versionIos;
    settings.versionAndroid = c.versionAndroid;
    return JsonSerializer::Serialize(settings);
}

std::string PurchasesJson(const ServerConfig& c) {
    auto list = std::make_shared<std::vector<std::string>>(c.purchases);
    return JsonSerializer::Serialize(Common::Serialization::List<std::string>(list));
}

// Builds the reply through the codec when the configured currency name is known to it. Otherwise
// the JSON is written by hand with the raw name, compact and with non-ASCII characters escaped,
// which lets a test send a currency the client may not know.
std::string BalanceJson(const ServerConfig& c) {
    Tessary::Server::CurrencyData balance;
    // A code the codec cannot name is written as the configuration gives it.
    auto code = Common::Serialization::EnumFromName<Common::Economics::CurrencyCode>(c.balanceCurrency);
    if (!code) {
        nlohmann::ordered_json j;
        j["currencyCode"] = c.balanceCurrency;
        j["coins"] = c.balanceCoins;
        return j.dump(-1, ' ', true);
    }
    balance.currencyCode = *code;
    balance.coins = c.balanceCoins;
    return JsonSerializer::Serialize(balance);
}

// The keys match those ReadKnobs takes, with the game knobs in the same flat object, so the answer
// of the knobs route can be edited and posted back. A new knob needs a line in both functions.
nlohmann::ordered_json KnobsToJson(const Knobs& k) {
    nlohmann::ordered_json j;
    j["refuseUpgrades"] = k.refuseUpgrades;
    j["closeAfterAccept"] = k.closeAfterAccept;
    j["replyDelayMs"] = k.replyDelayMs;
    j["dropReplies"] = k.dropReplies;
    j["splitReplies"] = k.splitReplies;
    j["splitParts"] = k.splitParts;
    j["mergeReplies"] = k.mergeReplies;
    j["writeGapMs"] = k.writeGapMs;
    game::WriteGameKnobs(k.game, j);
    return j;
}

}  // namespace

// Fills the tables without the mutex, which works because the constructor calls it before the I/O
// thread exists. The lambdas keep this Impl and its owner by plain pointer and reference, so they
// must not outlive the server.
void TestServer::Impl::RegisterBuiltIns() {
    actions["ping"] = [](ClientContext& c, const std::string&) { c.Reply("pong", ""); };
    actions["settingsRequest"] = [this](ClientContext& c, const std::string&) {
        std::string reply;
        {
            std::lock_guard lock(mutex);
            reply = SettingsJson(config);
        }
        c.Reply("settingsRequest", reply);
    };
    actions["purchasesRequest"] = [this](ClientContext& c, const std::string&) {
        std::string reply;
        {
            std::lock_guard lock(mutex);
            reply = PurchasesJson(config);
        }
        c.Reply("purchasesRequest", reply);
    };
    actions["balanceRequest"] = [this](ClientContext& c, const std::string&) {
        std::string reply;
        {
            std::lock_guard lock(mutex);
            reply = BalanceJson(config);
        }
        c.Reply("balanceRequest", reply);
    };

    adminRoutes[{"GET", "/admin/health"}] = [](const HttpRequest&) { return HttpResponse::Json("{\"ok\":true}"); };
    adminRoutes[{"GET", "/admin/record"}] = [this](const HttpRequest&) { return HttpResponse::Json(recorder.ToJson()); };
    adminRoutes[{"POST", "/admin/record/clear"}] = [this](const HttpRequest&) {
        recorder.Clear();
        return HttpResponse::Json("{\"ok\":true}");
    };
    adminRoutes[{"POST", "/admin/tokens"}] = [this](const HttpRequest& request) {
        // Parsing is told not to throw, so bad JSON comes back as a discarded value and is
        // answered with 400. An empty body counts as an empty object and issues a token for user
        // 1. A userId of the wrong type, such as a string, still throws below and becomes a 500 in
        // Route.
        auto body = nlohmann::json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return HttpResponse::Text("bad body", 400);
        int userId = body.value("userId", 1);
        std::string token = owner.IssueToken(userId);
        nlohmann::ordered_json j;
        j["token"] = token;
        j["tag"] = TestServer::TokenTag(token);
        j["userId"] = userId;
        return HttpResponse::Json(j.dump());
    };
    adminRoutes[{"GET", "/admin/knobs"}] = [this](const HttpRequest&) {
        return HttpResponse::Json(KnobsToJson(owner.GetKnobs()).dump());
    };
    adminRoutes[{"POST", "/admin/knobs"}] = [this](const HttpRequest& request) {
        std::string error;
        bool ok = true;
        // The body is parsed and applied inside the update, under one lock, so no other change can
        // slip in between reading and writing the knobs. The answer is read back afterwards, once
        // that lock is free, and shows all the knobs, not just the changed ones.
        owner.UpdateKnobs([&](Knobs& k) { ok = ApplyKnobsJson(request.body, k, error); });
        if (!ok) return HttpResponse::Text(error, 400);
        return HttpResponse::Json(KnobsToJson(owner.GetKnobs()).dump());
    };
    adminRoutes[{"GET", "/admin/clients"}] = [this](const HttpRequest&) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& c : owner.Clients()) {
            nlohmann::ordered_json j;
            j["id"] = c.id;
            j["channel"] = c.channel;
            j["userId"] = c.userId;
            j["tokenTag"] = c.tokenTag;
            list.push_back(j);
        }
        return HttpResponse::Json(list.dump());
    };
    adminRoutes[{"POST", "/admin/close-clients"}] = [this](const HttpRequest&) {
        owner.CloseAllClients();
        return HttpResponse::Json("{\"ok\":true}");
    };
    adminRoutes[{"POST", "/admin/send"}] = [this](const HttpRequest& request) {
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("client") || !body.contains("action"))
            return HttpResponse::Text("expected {\"client\":N,\"action\":...,\"data\":...}", 400);
        // True means the client was found and the envelope was queued, not that it has been
        // written. A client or action of the wrong type throws and ends as a 500, unlike a missing
        // one, which gets the 400 above.
        bool sent = owner.Send(body["client"].get<std::uint64_t>(), body["action"].get<std::string>(),
                               body.value("data", std::string()));
        return sent ? HttpResponse::Json("{\"ok\":true}") : HttpResponse::Text("no such client", 404);
    };
}

// ---- configuration ----

namespace {

// Reads one optional key. A missing key succeeds and leaves the current value, which is what lets
// a partial JSON text work as an overlay. A present key of the wrong type, including null, fails
// with the key's name in the error and leaves the value alone, because the conversion throws
// before the assignment.
template <typename T>
bool Read(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const std::exception& e) {
        error = std::string("\"") + key + "\": " + e.what();
        return false;
    }
}

// Stops at the first key that fails, when earlier ones have already been stored. Callers therefore
// pass a copy and keep it only on success.
bool ReadKnobs(const nlohmann::json& j, Knobs& k, std::string& error) {
    return Read(j, "refuseUpgrades", k.refuseUpgrades, error) && Read(j, "closeAfterAccept", k.closeAfterAccept, error) &&
           Read(j, "replyDelayMs", k.replyDelayMs, error) && Read(j, "dropReplies", k.dropReplies, error) &&
           Read(j, "splitReplies", k.splitReplies, error) && Read(j, "splitParts", k.splitParts, error) &&
           Read(j, "mergeReplies", k.mergeReplies, error) && Read(j, "writeGapMs", k.writeGapMs, error) &&
           game::ReadGameKnobs(j, k.game, error);
}

}  // namespace

bool ApplyKnobsJson(const std::string& json, Knobs& knobs, std::string& error) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "knobs: not a JSON object";
        return false;
    }
    // Makes the change all or nothing. With {"dropReplies":2,"splitParts":"x"} the copy already
    // has dropReplies 2 when splitParts fails, yet the caller's knobs stay as they were.
    Knobs changed = knobs;
    if (!ReadKnobs(j, changed, error)) return false;
    knobs = changed;
    return true;
}

// Overlays the given keys on the configuration, working on a copy so that an error in any key
// leaves it untouched. The knobs sit in a nested "knobs" object here, whereas ApplyKnobsJson
// expects them at the top level.
bool ApplyConfigJson(const std::string& json, ServerConfig& config, std::string& error) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "config: not a JSON object";
        return false;
    }
    ServerConfig c = config;
    bool ok = Read(j, "bindAddress", c.bindAddress, error) && Read(j, "tlsPort", c.tlsPort, error) &&
              Read(j, "tcpPort", c.tcpPort, error) && Read(j, "adminPort", c.adminPort, error) &&
              Read(j, "certificateHosts", c.certificateHosts, error) && Read(j, "caFile", c.caFile, error) &&
              Read(j, "recordFile", c.recordFile, error) && Read(j, "versionIos", c.versionIos, error) &&
              Read(j, "versionAndroid", c.versionAndroid, error) && Read(j, "purchases", c.purchases, error) &&
              Read(j, "balanceCurrency", c.balanceCurrency, error) && Read(j, "balanceCoins", c.balanceCoins, error) &&
              Read(j, "maxConnections", c.maxConnections, error) &&
              Read(j, "idleTimeoutSeconds", c.idleTimeoutSeconds, error) &&
              Read(j, "maxMessageBytes", c.maxMessageBytes, error) &&
              Read(j, "maxAcceptedConnections", c.maxAcceptedConnections, error);
    if (!ok) return false;
    if (auto it = j.find("knobs"); it != j.end()) {
        if (!it->is_object()) {
            error = "\"knobs\": not an object";
            return false;
        }
        if (!ReadKnobs(*it, c.knobs, error)) return false;
    }
    config = c;
    return true;
}

// ---- TestServer ----

void ClientContext::Reply(const std::string& action, const std::string& data) { server.Send(client.id, action, data); }

// The order matters: later registrations replace earlier ones under the same key, so the built-ins
// go in first. The account book must exist before GameService is installed, because Accounts()
// dereferences it. No port is opened until Start.
TestServer::TestServer(ServerConfig config) : impl(std::make_shared<Impl>(*this, std::move(config))) {
    impl->RegisterBuiltIns();
    // The administration server's interface texts; LocalizationTexts::Install again takes control.
    LocalizationTexts::Install(*this);
    impl->book = std::make_shared<AccountBook>();
    impl->book->SetDefaults(impl->config.balanceCoins, impl->config.purchases);
    // The lobby, the rooms and the accounts' actions (they replace the built-in balance and
    // purchases answers with each account's own).
    impl->games = GameService::Install(*this);
}

TestServer::~TestServer() { Stop(); }

// Everything that can fail, such as writing files and binding ports, comes before the running flag
// and the thread. If it throws, there is no thread to join, and Stop only has to remove the
// temporary folder.
void TestServer::Start() {
    Impl& d = *impl;
    if (d.running || d.stopped) throw std::runtime_error("the test server starts only once");
    Certificates certs = MakeCertificates(d.config.certificateHosts);
    if (d.config.caFile.empty()) {
        // ownFolder is set only for a folder made here, and Stop deletes just that one. A CA file
        // at a configured path is left in place.
        d.ownFolder = MakeTempFolder();
        d.caFile = (std::filesystem::path(d.ownFolder) / "ca.pem").string();
    } else {
        d.caFile = d.config.caFile;
    }
    WritePemFile(d.caFile, certs.caPem);
    // With these protocols switched off, TLS 1.2 is the lowest version a client can negotiate.
    d.tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    d.tls.use_certificate_chain(asio::buffer(certs.certPem));
    d.tls.use_private_key(asio::buffer(certs.keyPem), asio::ssl::context::pem);
    if (!d.config.recordFile.empty() && !d.recorder.OpenFile(d.config.recordFile))
        throw std::runtime_error("cannot write the record file " + d.config.recordFile);

    auto address = asio::ip::make_address(d.config.bindAddress);
    // Opens, binds and listens on one port, and returns the port really in use. For a configured
    // port 0 the system picks a free one, which only local_endpoint can tell.
    auto bind = [&](std::optional<tcp::acceptor>& acceptor, std::uint16_t port) {
        acceptor.emplace(d.io);
        tcp::endpoint endpoint(address, port);
        acceptor->open(endpoint.protocol());
        acceptor->set_option(asio::socket_base::reuse_address(true));
        boost::system::error_code ec;
        acceptor->bind(endpoint, ec);
        if (ec) throw std::runtime_error("cannot bind " + d.config.bindAddress + ":" + std::to_string(port) + ": " +
                                         ec.message());
        acceptor->listen(asio::socket_base::max_listen_connections);
        return acceptor->local_endpoint().port();
    };
    d.tlsPort = bind(d.tlsAcceptor, d.config.tlsPort);
    d.tcpPort = bind(d.tcpAcceptor, d.config.tcpPort);
    d.adminPort = bind(d.adminAcceptor, d.config.adminPort);

    d.running = true;
    // The first accepts are queued before the thread runs, so the handlers start only with io.run.
    // The work guard then keeps run from returning while nothing is pending.
    d.StartAccepting(*d.tlsAcceptor, KIND_TLS);
    d.StartAccepting(*d.tcpAcceptor, KIND_TCP);
    d.StartAccepting(*d.adminAcceptor, KIND_ADMIN);
    d.guard.emplace(d.io.get_executor());
    d.thread = std::thread([&d] {
        // An exception from a handler leaves io.run but doesn't stop the context, so run can
        // simply be called again and the other connections go on. A normal return means the
        // context was stopped or ran out of work, and the thread ends.
        for (;;) {
            try {
                d.io.run();
                return;
            } catch (const std::exception&) {
                // A failing handler ends only its own connection.
            }
        }
    });
}

// Shuts down in stages: close the acceptors and abort the sessions on the I/O thread, wait
// briefly, stop the context, then join. It must be called from a thread other than the I/O thread,
// which it waits for. Later calls return at once.
void TestServer::Stop() {
    Impl& d = *impl;
    if (d.stopped) return;
    d.stopped = true;
    if (!d.ownFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(d.ownFolder, ignored);
    }
    // There is no thread if Start was never called or failed, and then nothing is left to close.
    if (!d.thread.joinable()) return;
    // Acceptors and sessions belong to the I/O thread, so the closing is posted there instead of
    // being done from the caller's thread.
    asio::post(d.io, [&d] {
        d.running = false;
        boost::system::error_code ignored;
        for (auto* acceptor : {&d.tlsAcceptor, &d.tcpAcceptor, &d.adminAcceptor})
            if (*acceptor) (*acceptor)->close(ignored);
        // Locking the weak pointers gives a list of the sessions still alive and keeps them alive
        // through the loop below. Abort is then called with the mutex released.
        std::vector<std::shared_ptr<ClientSession>> open;
        {
            std::lock_guard lock(d.mutex);
            for (auto& [id, weak] : d.sessions)
                if (auto s = weak.lock()) open.push_back(s);
        }
        for (auto& s : open) s->Abort();
    });
    // Give close frames a moment to go out, then stop whatever is left.
    auto stopper = std::make_shared<asio::steady_timer>(d.io, std::chrono::milliseconds(100));
    // The handler holds the timer's shared pointer, since destroying the timer would cancel the
    // wait. Stopping the context drops whatever is still queued, so the join below returns after
    // about 100 ms even if a peer doesn't respond.
    stopper->async_wait([&d, stopper](boost::system::error_code) {
        d.guard.reset();
        d.io.stop();
    });
    d.thread.join();
}

std::string TestServer::Host() const { return impl->config.bindAddress; }
// This and the next two getters give the ports found by Start, so a configured 0 shows up as the
// real port once the server has started.
std::uint16_t TestServer::TlsPort() const { return impl->tlsPort; }
std::uint16_t TestServer::TcpPort() const { return impl->tcpPort; }
std::uint16_t TestServer::AdminPort() const { return impl->adminPort; }
std::string TestServer::CaFile() const { return impl->caFile; }

std::string TestServer::TlsAddress() const {
    std::string host = Host().find(':') != std::string::npos ? "[" + Host() + "]" : Host();
    return host + ":" + std::to_string(TlsPort());
}

std::string TestServer::StartLine() const {
    nlohmann::ordered_json j;
    j["host"] = Host();
    j["tlsPort"] = TlsPort();
    j["tcpPort"] = TcpPort();
    j["adminPort"] = AdminPort();
    j["caFile"] = CaFile();
    return "DOMINOES_TESTSERVER " + j.dump();
}

// Earlier tokens of the same user stay valid, so one user may hold several at once. The random
// text is made before the lock is taken, to keep the locked part short.
std::string TestServer::IssueToken(int userId) {
    std::string token = RandomHex(24);
    std::lock_guard lock(impl->mutex);
    impl->tokens[token] = userId;
    return token;
}

void TestServer::RevokeToken(const std::string& token) {
    std::lock_guard lock(impl->mutex);
    impl->tokens.erase(token);
}

std::optional<int> TestServer::TokenUser(const std::string& token) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->tokens.find(token);
    if (it == impl->tokens.end()) return std::nullopt;
    return it->second;
}

// Writes the first 6 bytes of the SHA-256 hash as 12 hex digits, high half first: a byte 0xa7
// becomes "a7". The same token gives the same tag, so record entries can be matched without
// showing the token.
std::string TestServer::TokenTag(const std::string& token) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 6; ++i) {
        out.push_back(digits[digest[i] >> 4]);
        out.push_back(digits[digest[i] & 15]);
    }
    return out;
}

// May be called while the server runs. A request already being handled keeps its own copy of the
// old handler, and the next lookup finds the new one.
void TestServer::AddRoute(const std::string& method, const std::string& path, HttpHandler handler) {
    std::lock_guard lock(impl->mutex);
    impl->routes[{method, path}] = std::move(handler);
}

void TestServer::AddAdminRoute(const std::string& method, const std::string& path, HttpHandler handler) {
    std::lock_guard lock(impl->mutex);
    impl->adminRoutes[{method, path}] = std::move(handler);
}

void TestServer::OnAction(const std::string& action, ActionHandler handler) {
    std::lock_guard lock(impl->mutex);
    impl->actions[action] = std::move(handler);
}

// Returns copies taken at one moment. The table holds weak pointers, so sessions that are already
// gone are skipped, and a listed client may have left by the time the caller uses its id.
std::vector<ClientInfo> TestServer::Clients() const {
    std::vector<ClientInfo> out;
    std::lock_guard lock(impl->mutex);
    for (const auto& [id, weak] : impl->sessions)
        if (auto s = weak.lock()) out.push_back(s->Info());
    return out;
}

// Hands the sending to the I/O thread with copies of the texts and a shared pointer that keeps the
// session alive until then. Posted work doesn't run inside the call, so a reply made in a handler
// goes out after that handler returns. Calls made one after another from the same thread keep
// their order.
bool TestServer::Send(std::uint64_t client, const std::string& action, const std::string& data) {
    auto session = impl->Find(client);
    if (!session) return false;
    asio::post(impl->io, [session, action, data] { session->SendEnvelope(action, data); });
    return true;
}

bool TestServer::SendRaw(std::uint64_t client, const std::vector<std::string>& pieces, int gapMs, bool binary) {
    auto session = impl->Find(client);
    if (!session) return false;
    asio::post(impl->io, [session, pieces, gapMs, binary] { session->SendRaw(pieces, gapMs, binary); });
    return true;
}

bool TestServer::CloseClient(std::uint64_t client) {
    auto session = impl->Find(client);
    if (!session) return false;
    // What was sent before goes out first.
    asio::post(impl->io, [session] { session->CloseWhenDrained(); });
    return true;
}

void TestServer::CloseAllClients() {
    // Goes through a snapshot, so a client connecting meanwhile is not closed, and one that has
    // already left is passed over.
    for (const auto& c : Clients()) CloseClient(c.id);
}

Knobs TestServer::GetKnobs() const {
    std::lock_guard lock(impl->mutex);
    return impl->config.knobs;
}

void TestServer::SetKnobs(const Knobs& knobs) {
    std::lock_guard lock(impl->mutex);
    impl->config.knobs = knobs;
}

// The function runs with the mutex held, so it should be short and not call back into the server.
// Use it to change single knobs: a GetKnobs followed by SetKnobs could overwrite counts used up in
// between.
void TestServer::UpdateKnobs(const std::function<void(Knobs&)>& change) {
    std::lock_guard lock(impl->mutex);
    change(impl->config.knobs);
}

void TestServer::SetVersions(const std::string& ios, const std::string& android) {
    std::lock_guard lock(impl->mutex);
    impl->config.versionIos = ios;
    impl->config.versionAndroid = android;
}

void TestServer::SetPurchases(const std::vector<std::string>& purchases) {
    std::lock_guard lock(impl->mutex);
    impl->config.purchases = purchases;
    // The configuration and the account book hold the same defaults, so both are updated together.
    // SetDefaults takes coins and purchases as a pair, which is why the unchanged coins are passed
    // too.
    impl->book->SetDefaults(impl->config.balanceCoins, impl->config.purchases);
}

// Only the coins reach the account book; the currency code is kept in the configuration alone.
void TestServer::SetBalance(const std::string& currencyCode, int coins) {
    std::lock_guard lock(impl->mutex);
    impl->config.balanceCurrency = currencyCode;
    impl->config.balanceCoins = coins;
    impl->book->SetDefaults(impl->config.balanceCoins, impl->config.purchases);
}

AccountBook& TestServer::Accounts() { return *impl->book; }
GameService& TestServer::Games() { return *impl->games; }
boost::asio::io_context& TestServer::IoContext() { return impl->io; }

void TestServer::Note(RecordEntry entry) { impl->Add(std::move(entry)); }

void TestServer::OnClientClosed(std::function<void(const ClientInfo&)> hook) {
    std::lock_guard lock(impl->mutex);
    impl->closedHook = std::move(hook);
}

void TestServer::RevokeTokensOf(int userId) {
    std::lock_guard lock(impl->mutex);
    // Erasing returns the iterator after the removed entry, so the loop steps forward only for
    // entries it keeps. Just the token table changes here; connections already open with such a
    // token are not closed.
    for (auto it = impl->tokens.begin(); it != impl->tokens.end();)
        it = it->second == userId ? impl->tokens.erase(it) : std::next(it);
}

std::vector<RecordEntry> TestServer::Record() const { return impl->recorder.Entries(); }
std::string TestServer::RecordJson() const { return impl->recorder.ToJson(); }
void TestServer::ClearRecord() { impl->recorder.Clear(); }

// Blocks the calling thread without holding the server's mutex. Waiting on the I/O thread would
// hold up the very handlers whose entries are awaited.
bool TestServer::WaitForRecord(const std::function<bool(const std::vector<RecordEntry>&)>& done,
                               std::chrono::milliseconds timeout) const {
    return impl->recorder.WaitFor(done, timeout);
}

// Looks at the whole record, so an entry from before the call satisfies it at once; clear the
// record first to wait for a new one. An empty action matches entries with any action.
bool TestServer::WaitFor(const std::string& kind, const std::string& action, std::chrono::milliseconds timeout) const {
    return WaitForRecord(
        [&](const std::vector<RecordEntry>& entries) {
            return std::any_of(entries.begin(), entries.end(), [&](const RecordEntry& e) {
                return e.kind == kind && (action.empty() || e.action == action);
            });
        },
        timeout);
}

// Counts in a copy of the record, using the same matching as WaitFor. With two "in" entries for
// "ping" and one for "balanceRequest", Count("in") gives 3 and Count("in", "ping") gives 2.
int TestServer::Count(const std::string& kind, const std::string& action) const {
    auto entries = Record();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const RecordEntry& e) {
        return e.kind == kind && (action.empty() || e.action == action);
    }));
}

}  // namespace testserver
