#include "server/signin/EmailValidator.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

namespace {

using Tessary::Application::Services::EmailValidator;

TEST(EmailValidatorTest, AcceptsAndRejectsAddressesByTheRule) {
    struct Case {
        std::string address;
        bool valid;
    } cases[] = {
        // Ordinary addresses, any case.
        {"john.doe99@example.com", true},
        {"John.Doe99@Example.COM", true},
        {"JOHN@EXAMPLE.ORG", true},
        {"a@b1.cd", true},
        {"first.middle.last@mail.example.co.uk", true},
        // Nothing before the at sign is allowed.
        {"@example.com", true},
        // A leading dot, a dot right before the at sign, two dots in a row.
        {".john@example.com", false},
        {"john.@example.com", false},
        {"jo..hn@example.com", false},
        {".@example.com", false},
        // A domain without a dot, or with a part too short or badly ended.
        {"john@example", false},
        {"john@e.com", false},
        {"john@ex.c", false},
        {"john@example.c0m", false},
        {"john@example.com.", false},
        {"john@-example.com", false},
        {"john@example-.com", false},
        {"john@ex_am-ple.com", true},
        {"john@ex..ample.com", true},
        {"john@123.456.org", true},
        {"john@example.co..uk", true},
        // The signs the local part may use, and those it may not.
        {"!#$%&'*+/=?^_`{|}~-@example.com", true},
        {"jo hn@example.com", false},
        {"jo(hn)@example.com", false},
        {"john@@example.com", false},
        {"john", false},
        {"", false},
        // Quoted local parts: anything but an unescaped quote, backslash or carriage return.
        {"\"john doe\"@example.com", true},
        {"\"a@b..c\"@example.com", true},
        {"\"\"@example.com", true},
        {"\"esc\\\"aped\"@example.com", true},
        {"\"back\\\\slash\"@example.com", true},
        {"\"bad\\escape\"@example.com", false},
        {"\"cr\rinside\"@example.com", false},
        {"\"cr\\\rescaped\"@example.com", true},
        {"\"line\nfeed\"@example.com", true},
        {"\"unclosed@example.com", false},
        {"\"quoted\"tail@example.com", false},
        {"mixed\"quote\"@example.com", false},
        // Only the whole text counts: nothing may follow, not even a line end.
        {"john@example.com\n", false},
        {"john@example.com ", false},
        {" john@example.com", false},
        // Letters beyond ASCII are no letters here.
        {"jöhn@example.com", false},
        {"john@exämple.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EmailValidator::EmailIsValid(c.address), c.valid) << c.address;
}

// The rule has look-behind, which ECMAScript lacks; this pattern says the same thing without it
// (no two dots in a row, no dot first or last in an unquoted local part). The hand-written check
// must agree with it on every short text over the characters that matter.
const std::regex& Reference() {
    static const std::regex pattern(
        R"re(^(?:"(?:[^"\r\\]|\\["\r\\])*"|(?:[-a-z0-9!#$%&'*+/=?^_`{|}~]+(?:\.[-a-z0-9!#$%&'*+/=?^_`{|}~]+)*)?)@[a-z0-9][\w.-]*[a-z0-9]\.[a-z][a-z.]*[a-z]$)re",
        std::regex::ECMAScript | std::regex::icase);
    return pattern;
}

void Each(const std::string& alphabet, std::size_t maxLength, const std::function<void(const std::string&)>& use) {
    std::function<void(std::string&)> grow = [&](std::string& text) {
        use(text);
        if (text.size() == maxLength) return;
        for (char c : alphabet) {
            text.push_back(c);
            grow(text);
            text.pop_back();
        }
    };
    std::string text;
    grow(text);
}

TEST(EmailValidatorTest, AgreesWithTheLookBehindFreePatternOnEveryShortText) {
    int checked = 0;
    auto agree = [&](const std::string& address) {
        ++checked;
        ASSERT_EQ(EmailValidator::EmailIsValid(address), std::regex_match(address, Reference()))
            << "[" << address << "]";
    };
    // Local parts against a good domain.
    Each(std::string("a.\"\\@\r-Z", 8), 4, [&](const std::string& local) { agree(local + "@ab.cd"); });
    // Domains after a good local part.
    Each("aZ1.-_@", 6, [&](const std::string& domain) { agree("x@" + domain); });
    EXPECT_GT(checked, 50000);
}

}  // namespace
