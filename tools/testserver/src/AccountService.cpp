/*
 * Answers guest sign-in, sign-in, sign-up and password reset requests, and lets tests add accounts
 * and plant faults. Handle is the common entry: it takes a planted fault if there is one, gets
 * either a canned answer or the real one from Answer, and logs the request. Successful sign-ins of
 * each kind end in Success, which issues the token and builds the user. Credentials live here,
 * while coins and purchases live in the server's AccountBook under the same id. The mutex is not
 * recursive, so Success, FindByEmail and AddAccount must be called without holding it.
 */
#include "tools/testserver/src/AccountService.h"

#include "tools/testserver/src/AccountBook.h"

#include "foundation/serialization/JsonSerializer.h"
#include "server/data/User.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace testserver {

namespace {

// The longest wait the server grants a reply; a client's own time-out ends it sooner.
constexpr int NEVER_ANSWER_DELAY_MS = 60000;

// The lambda takes an unsigned char because tolower is undefined for the negative values a plain
// char can have.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A missing member and one that is not a string both give "", so callers treat a wrong type like
// an absent value.
std::string Text(const nlohmann::ordered_json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// dump() adds the quotes and escapes, so the body is a JSON string and not bare text.
HttpResponse Refusal(int status, const std::string& text) {
    return HttpResponse::Json(nlohmann::json(text).dump(), status);
}

}  // namespace

std::shared_ptr<AccountService> AccountService::Install(TestServer& server) {
    // Each route's lambda holds a shared pointer to the service, which keeps it alive as long as a
    // route exists.
    auto service = std::make_shared<AccountService>(server);
    for (const char* path : {GUEST_PATH, SIGN_IN_PATH, SIGN_UP_PATH})
        server.AddRoute("POST", path, [service, path](const HttpRequest& r) { return service->Handle(path, r); });
    server.AddAdminRoute("POST", RESET_PATH, [service](const HttpRequest& r) { return service->Handle(RESET_PATH, r); });

    server.AddAdminRoute("POST", "/admin/accounts", [service](const HttpRequest& request) {
        // With exceptions turned off, bad JSON gives a discarded value, which the object check
        // below refuses.
        auto j = nlohmann::json::parse(request.body, nullptr, false);
        if (!j.is_object()) return Refusal(400, "not a JSON object");
        Account account;
        try {
            // value() falls back only when the key is absent. A wrong type, such as "coins":"5",
            // throws and becomes a 400.
            account.email = j.value("email", std::string());
            account.password = j.value("password", std::string());
            account.userName = j.value("userName", account.email);
            account.coins = j.value("coins", 1000);
        } catch (const nlohmann::json::exception& e) {
            return Refusal(400, e.what());
        }
        if (account.email.empty() || account.password.empty()) return Refusal(400, "email and password are required");
        // Read before the account is added, so a malformed list is refused without leaving a
        // half-made account behind.
        std::vector<std::string> purchases;
        if (j.contains("purchases")) {
            try {
                purchases = j["purchases"].get<std::vector<std::string>>();
            } catch (const nlohmann::json::exception& e) {
                return Refusal(400, e.what());
            }
        }
        int id = service->AddAccount(account);
        // Without "purchases" the account keeps the defaults it got from the book; an empty list
        // given on purpose takes them away.
        if (j.contains("purchases")) service->server.Accounts().SetPurchases(id, purchases);
        return HttpResponse::Json(nlohmann::json{{"id", id}}.dump());
    });
    server.AddAdminRoute("POST", "/admin/account-fault", [service](const HttpRequest& request) {
        auto j = nlohmann::json::parse(request.body, nullptr, false);
        if (!j.is_object() || !j.contains("path")) return Refusal(400, "expected {\"path\":...}");
        AccountFault fault;
        std::string path;
        try {
            path = j["path"].get<std::string>();
            fault.status = j.value("status", 0);
            // The body is set only when given, because an empty one still counts as a canned
            // answer, while an unset one lets the normal answer through.
            if (j.contains("body")) fault.body = j["body"].get<std::string>();
            fault.delayMs = j.value("delayMs", 0);
            fault.neverAnswer = j.value("neverAnswer", false);
            fault.times = j.value("times", 1);
        } catch (const nlohmann::json::exception& e) {
            return Refusal(400, e.what());
        }
        service->SetFault(path, fault);
        return HttpResponse::Json("{\"ok\":true}");
    });
    return service;
}

// Takes the account as it is and does not look for another with the same address; sign-up makes
// that check before calling.
int AccountService::AddAccount(Account account) {
    {
        std::lock_guard lock(mutex);
        if (account.id == 0) account.id = nextId++;
        accounts.push_back(account);
    }
    // The game server keeps the account's coins (and name) from now on.
    server.Accounts().Ensure(account.id, account.userName);
    // Ensure gives a new entry the book's default coins, so the account's own amount has to be set
    // after it.
    server.Accounts().SetCoins(account.id, account.coins);
    return account.id;
}

std::optional<Account> AccountService::FindByEmail(const std::string& email) const {
    std::lock_guard lock(mutex);
    for (const auto& a : accounts)
        if (!a.guest && Lower(a.email) == Lower(email) && !server.Accounts().Deleted(a.id)) return a;
    return std::nullopt;
}

void AccountService::SetGuestCoins(int coins) {
    std::lock_guard lock(mutex);
    guestCoins = coins;
}

void AccountService::SetFault(const std::string& path, const AccountFault& fault) {
    std::lock_guard lock(mutex);
    faults[path] = fault;
}

void AccountService::ClearFaults() {
    std::lock_guard lock(mutex);
    faults.clear();
}

std::vector<AccountRequest> AccountService::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

int AccountService::Count(const std::string& path) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(
        std::count_if(requests.begin(), requests.end(), [&](const AccountRequest& r) { return r.path == path; }));
}

std::string AccountService::LastToken() const {
    std::lock_guard lock(mutex);
    return lastToken;
}

int AccountService::LastUserId() const {
    std::lock_guard lock(mutex);
    return lastUserId;
}

HttpResponse AccountService::Handle(const std::string& path, const HttpRequest& request) {
    AccountRequest seen;
    seen.path = path;
    seen.contentType = request.Header("Content-Type");
    std::optional<AccountFault> fault;
    {
        std::lock_guard lock(mutex);
        auto it = faults.find(path);
        if (it != faults.end() && it->second.times != 0) {
            // Copied before the count goes down, since erase destroys the stored fault. With times
            // at 2, the first request leaves 1 and the second erases it; a negative count is not
            // lowered and stays in force, and 0 applies to nothing.
            fault = it->second;
            if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
        }
    }
    HttpResponse response;
    if (fault && (fault->status != 0 || fault->body)) {
        // A canned answer: the request is only noted, no account is made or signed in.
        Note(request, seen);
        // Whichever half is not set gets a default: a status of 503 alone answers 503 with an
        // empty body, and a body alone is sent with 200.
        response = HttpResponse::Json(fault->body.value_or(""), fault->status != 0 ? fault->status : 200);
    } else {
        response = Answer(path, request, seen);
    }
    // The wait is handed to the server with the response and not slept here. It applies to canned
    // and normal answers alike, and neverAnswer wins over delayMs.
    if (fault) response.delayMs = fault->neverAnswer ? NEVER_ANSWER_DELAY_MS : fault->delayMs;
    seen.status = response.status;
    // Locked only now because Answer takes the same mutex itself. The request is logged once its
    // status is known, refusals included.
    std::lock_guard lock(mutex);
    requests.push_back(seen);
    return response;
}

void AccountService::Note(const HttpRequest& request, AccountRequest& seen) {
    // The ordered JSON type keeps the members as the client sent them; the plain one would sort
    // the keys.
    auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    seen.json = body.is_object();
    if (!seen.json) return;
    for (auto it = body.begin(); it != body.end(); ++it) seen.keys.push_back(it.key());
    seen.deviceId = Text(body, "deviceId");
    seen.email = Text(body, "email");
    seen.userName = Text(body, "userName");
    seen.passwordGiven = !Text(body, "password").empty();
}

HttpResponse AccountService::Answer(const std::string& path, const HttpRequest& request, AccountRequest& seen) {
    // Noted before the checks, so that a refused request also shows in the log what it carried.
    Note(request, seen);
    auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    // Tests for a prefix in lower case, so "Application/JSON; charset=utf-8" passes as well.
    if (Lower(seen.contentType).rfind("application/json", 0) != 0)
        return Refusal(415, "Content-Type must be application/json");
    if (!seen.json) return Refusal(400, "The body is not a JSON object");

    // The answer is the same for any address; nothing is looked up or changed.
    if (path == RESET_PATH) return HttpResponse::Json("{\"ok\":true}");

    if (path == GUEST_PATH) {
        if (seen.deviceId.empty()) return Refusal(400, "deviceId is required");
        Account guest;
        {
            // Held over both the search and the insertion, so two requests from one device cannot
            // each make a guest. The account is copied out, and Success runs after the lock is
            // released because it takes it again.
            std::lock_guard lock(mutex);
            auto it = std::find_if(accounts.begin(), accounts.end(), [&](const Account& a) {
                // A deleted guest does not match, so the device gets a new account with a new id.
                return a.guest && a.deviceId == seen.deviceId && !server.Accounts().Deleted(a.id);
            });
            if (it == accounts.end()) {
                Account made;
                made.id = nextId++;
                made.guest = true;
                made.deviceId = seen.deviceId;
                made.userName = "Guest" + std::to_string(made.id);
                made.coins = guestCoins;
                accounts.push_back(made);
                guest = made;
                server.Accounts().Ensure(made.id, made.userName);
                server.Accounts().SetCoins(made.id, made.coins);
            } else {
                guest = *it;
            }
        }
        return Success(guest);
    }

    std::string password = Text(body, "password");
    if (path == SIGN_IN_PATH) {
        auto account = FindByEmail(seen.email);
        // An unknown address and a wrong password get the same answer, so the reply does not tell
        // which it was.
        if (!account || account->password != password) return Refusal(401, "Wrong e-mail or password");
        return Success(*account);
    }

    // Sign-up.
    if (seen.email.empty() || password.empty()) return Refusal(400, "An e-mail and a password are required");
    if (FindByEmail(seen.email)) return Refusal(409, "This e-mail is already registered");
    Account made;
    made.email = seen.email;
    made.password = password;
    made.userName = seen.userName.empty() ? seen.email : seen.userName;
    // AddAccount works on a copy, so the new id has to be stored back before Success issues a
    // token for it.
    made.id = AddAccount(made);
    return Success(made);
}

HttpResponse AccountService::Success(const Account& account) {
    std::string token = server.IssueToken(account.id);
    Server::Data::User user;
    user.id = account.id;
    user.userType = account.guest ? "guest" : "user";
    // Read from the book, because the balance there can change after the account was made, while
    // the amount in Account stays as it was at the start.
    user.coins = server.Accounts().Coins(account.id);
    user.userName = account.userName;
    if (!account.guest) user.email = account.email;
    user.accessToken = token;
    {
        std::lock_guard lock(mutex);
        lastToken = token;
        lastUserId = account.id;
    }
    return HttpResponse::Json(Common::Serialization::JsonSerializer::Serialize(user));
}

}  // namespace testserver
