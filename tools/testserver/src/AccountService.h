#pragma once

#include "tools/testserver/src/TestServer.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testserver {

// One account the service knows.
struct Account {
    int id = 0;  // 0: the service gives it the next id
    std::string email;
    std::string password;
    std::string userName;
    int coins = 1000;
    bool guest = false;
    std::string deviceId;  // of a guest account
};

// A fault for the next requests of one path. With a status or a body set, that is the answer
// (status 200 or body "" for the one not set) and the request does nothing else; otherwise the
// normal answer comes, after the delay.
struct AccountFault {
    int status = 0;                    // the answer's status (0: not set)
    std::optional<std::string> body;   // the answer's body
    int delayMs = 0;                   // wait this long first (the server grants at most a minute)
    bool neverAnswer = false;          // hold the request as long as the server allows
    int times = 1;                     // how many requests it applies to; -1: every one
};

// What one account request carried (passwords are noted as given or not, never kept).
struct AccountRequest {
    std::string path;
    std::string contentType;
    bool json = false;               // the body was a JSON object
    std::vector<std::string> keys;   // its members, in order
    std::string deviceId;
    std::string email;
    std::string userName;
    bool passwordGiven = false;
    int status = 0;                  // what was answered (before any delay)
};

// The account REST service of the game server and the password reset of the administration
// server. On the TLS port: POST "/api/auth/guest" ({"deviceId"}: the device's guest account,
// made on first sight), "/api/auth/sign-in" (a User with email and password of a known account)
// and "/api/auth/sign-up" (a User with a new email and a password); each success answers the
// account as a User with a fresh access token that "/ws" then accepts. On the admin port: POST
// "/api/user/reset_password_request" ({"email"}), answered {"ok":true}, and the controls
// POST "/admin/accounts" (an Account as JSON, optionally with "purchases": adds it) and POST "/admin/account-fault"
// ({"path", "status", "body", "delayMs", "neverAnswer", "times"}). Bodies must come as
// "application/json" (415 otherwise). Refusals are JSON strings ("\"...\""), as the account
// service words them. Thread-safe: the routes run on the server's thread.
class AccountService {
public:
    static constexpr const char* GUEST_PATH = "/api/auth/guest";
    static constexpr const char* SIGN_IN_PATH = "/api/auth/sign-in";
    static constexpr const char* SIGN_UP_PATH = "/api/auth/sign-up";
    static constexpr const char* RESET_PATH = "/api/user/reset_password_request";
    // The refusal of a sign-in with an unknown address or a wrong password.
    static constexpr const char* WRONG_CREDENTIALS = "\"Wrong e-mail or password\"";

    // Installs the routes on `server`; the service lives as long as they do.
    static std::shared_ptr<AccountService> Install(TestServer& server);

    explicit AccountService(TestServer& server) : server(server) {}

    // Adds a registered account and gives back its id.
    int AddAccount(Account account);
    std::optional<Account> FindByEmail(const std::string& email) const;
    // The coins of guest accounts made from now on (default 1000).
    void SetGuestCoins(int coins);

    // Applies `fault` to the next requests of `path` (one of the four above), replacing an earlier one.
    void SetFault(const std::string& path, const AccountFault& fault);
    void ClearFaults();

    std::vector<AccountRequest> Requests() const;
    // Requests of `path` so far.
    int Count(const std::string& path) const;
    // The access token of the latest success, and the account it was for.
    std::string LastToken() const;
    int LastUserId() const;

private:
    HttpResponse Handle(const std::string& path, const HttpRequest& request);
    static void Note(const HttpRequest& request, AccountRequest& seen);
    HttpResponse Answer(const std::string& path, const HttpRequest& request, AccountRequest& seen);
    HttpResponse Success(const Account& account);

    TestServer& server;
    mutable std::mutex mutex;
    std::vector<Account> accounts;
    std::map<std::string, AccountFault> faults;
    std::vector<AccountRequest> requests;
    int nextId = 1000;
    int guestCoins = 1000;
    std::string lastToken;
    int lastUserId = 0;
};

}  // namespace testserver
