#pragma once

#include <optional>
#include <string>

namespace Tessary::Server::Commands {

// How one account call ended: the text for the completion (the reply's body) or for the error.
struct AccountCallOutcome {
    bool succeeded = false;
    std::string text;
};

// What the account commands share: one blocking JSON POST and the rule that turns its reply into
// a completion or an error, and the form in which a reply may be written to the log.
// Main thread (the call blocks it until the reply arrives or the HTTP client's time-outs end it).
class AccountCall {
public:
    // POSTs `json` to `url` with "Content-Type" "application/json" and waits. A reply below 300
    // without a transport error succeeds with its body; otherwise the text is the transport error,
    // else the reply's body. A missing `url` fails with `addressError` and sends nothing.
    static AccountCallOutcome Post(const std::optional<std::string>& url, const std::string& addressError,
                                   const std::string& json);

    // `text` fit for the log: in a JSON text the values of every "accessToken" and "password"
    // member (at any depth, any case of the key) become "***"; a text that is no JSON but names
    // either key is withheld entirely.
    static std::string Redacted(const std::string& text);
};

}  // namespace Tessary::Server::Commands
