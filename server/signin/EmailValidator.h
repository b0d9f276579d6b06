#pragma once

#include <string_view>

namespace Tessary::Application::Services {

// The e-mail check of the sign-in panel. Letters are compared without regard to case; only ASCII
// letters and digits count as letters and digits. Stateless; any thread.
class EmailValidator {
public:
    // Whether the whole of `emailAddress` is: a local part, "@", a domain. The local part is
    // either a quoted text ("...", where a backslash may escape only a double quote, a carriage
    // return or a backslash, and neither of those three stands unescaped) or a possibly empty run
    // of letters, digits, the signs -!#$%&'*+/=?^_`{|}~ and single dots, neither first nor last.
    // The domain is a letter or digit, any word characters, dots and hyphens, a letter or digit,
    // a dot, then letters and dots beginning and ending with a letter.
    static bool EmailIsValid(std::string_view emailAddress);
};

}  // namespace Tessary::Application::Services
