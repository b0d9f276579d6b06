#include "server/signin/EmailValidator.h"

#include <cstddef>
#include <string_view>

namespace Tessary::Application::Services {

// Written by hand rather than as a std::regex: the rule needs look-behind, which ECMAScript
// patterns lack, and a hand-written scan is linear in the address whatever it holds (a
// backtracking matcher can run for very long, or out of stack, on a long hostile text).

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return IsLetter(c) || IsDigit(c); }
bool IsWord(char c) { return IsLetterOrDigit(c) || c == '_'; }

bool IsAtomSign(char c) {
    static constexpr std::string_view signs = "-!#$%&'*+/=?^_`{|}~";
    return IsLetterOrDigit(c) || signs.find(c) != std::string_view::npos;
}

// A quoted local part at the start of `text` (text[0] is its opening quote); `end` is the index
// just past its closing quote.
bool IsQuotedLocal(std::string_view text, std::size_t& end) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            end = i + 1;
            return true;
        }
        if (c == '\r') return false;
        if (c == '\\') {
            if (i + 1 >= text.size()) return false;
            char next = text[i + 1];
            if (next != '"' && next != '\r' && next != '\\') return false;
            ++i;
        }
    }
    return false;
}

// Atoms joined by single dots, or nothing at all.
bool IsDottedLocal(std::string_view local) {
    if (local.empty()) return true;
    if (local.front() == '.' || local.back() == '.') return false;
    for (std::size_t i = 0; i < local.size(); ++i) {
        char c = local[i];
        if (c == '.') {
            if (local[i - 1] == '.') return false;
        } else if (!IsAtomSign(c)) {
            return false;
        }
    }
    return true;
}

// head "." tail, split at any dot: head = letter-or-digit, word characters, dots or hyphens,
// letter-or-digit; tail = letter, letters or dots, letter.
bool IsDomain(std::string_view domain) {
    const std::size_t n = domain.size();
    if (n < 5 || !IsLetterOrDigit(domain[0]) || !IsLetter(domain[n - 1])) return false;
    // The first index from 1 on that may not stand inside the head; n when none.
    std::size_t firstBadHead = n;
    for (std::size_t i = 1; i < n; ++i) {
        char c = domain[i];
        if (!IsWord(c) && c != '.' && c != '-') {
            firstBadHead = i;
            break;
        }
    }
    // The last index that may not stand inside the tail.
    std::ptrdiff_t lastBadTail = -1;
    for (std::size_t i = n; i-- > 0;) {
        char c = domain[i];
        if (!IsLetter(c) && c != '.') {
            lastBadTail = static_cast<std::ptrdiff_t>(i);
            break;
        }
    }
    // The separating dot at k: the head is domain[0, k), at least two characters; the tail is
    // domain(k, n), at least two characters.
    for (std::size_t k = 2; k + 2 < n; ++k) {
        if (domain[k] != '.') continue;
        if (!IsLetterOrDigit(domain[k - 1]) || !IsLetter(domain[k + 1])) continue;
        if (firstBadHead < k - 1) continue;  // the middle of the head is domain[1, k - 1)
        if (lastBadTail > static_cast<std::ptrdiff_t>(k)) continue;
        return true;
    }
    return false;
}

}  // namespace

bool EmailValidator::EmailIsValid(std::string_view emailAddress) {
    std::size_t at;
    if (!emailAddress.empty() && emailAddress.front() == '"') {
        std::size_t end = 0;
        if (!IsQuotedLocal(emailAddress, end)) return false;
        if (end >= emailAddress.size() || emailAddress[end] != '@') return false;
        at = end;
    } else {
        at = emailAddress.find('@');
        if (at == std::string_view::npos || !IsDottedLocal(emailAddress.substr(0, at))) return false;
    }
    return IsDomain(emailAddress.substr(at + 1));
}

}  // namespace Tessary::Application::Services
