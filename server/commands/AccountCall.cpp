/*
 * Sends a JSON body and folds transport error, status and reply body into one flag and one text,
 * and separately rewrites a text for logging. The two paths share no state: Post returns the reply
 * unchanged, so a caller that logs it has to pass it through Redacted itself.
 */
#include "server/commands/AccountCall.h"

#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Tessary::Server::Commands {

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsSecretKey(const std::string& key) {
    std::string lower = Lower(key);
    return lower == "accesstoken" || lower == "password";
}

void RedactInPlace(nlohmann::ordered_json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (IsSecretKey(it.key())) {
                // A null stays null, so the log still shows that no value came; anything else,
                // even an object or array, is replaced whole without descending into it.
                if (!it.value().is_null()) it.value() = "***";
            } else {
                RedactInPlace(it.value());
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) RedactInPlace(item);
    }
}

}  // namespace

AccountCallOutcome AccountCall::Post(const std::optional<std::string>& url, const std::string& addressError,
                                       const std::string& json) {
    if (!url) return {false, addressError};
    platform::HttpResponse response = platform::HttpClient::PostJson(*url, json);
    // With no transport error, 204 succeeds, while 302 or 404 fails and hands on its body.
    if (response.error.empty() && response.status < 300) return {true, std::move(response.body)};
    return {false, response.error.empty() ? std::move(response.body) : std::move(response.error)};
}

std::string AccountCall::Redacted(const std::string& text) {
    // The false argument turns exceptions off: malformed text yields a discarded value, which
    // leads to the plain search for the key names.
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        std::string lower = Lower(text);
        if (lower.find("accesstoken") != std::string::npos || lower.find("password") != std::string::npos)
            return "(" + std::to_string(text.size()) + " bytes withheld: they may hold a secret)";
        return text;
    }
    RedactInPlace(parsed);
    return parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Tessary::Server::Commands
