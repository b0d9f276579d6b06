#pragma once

namespace Tessary::UI {

// The steps of the sign-in panel's password reset: asking for the address, the confirmation that
// the mail is on its way, and closed.
enum class ForgotPasswordState : int {
    EnterEmail = 0,
    EmailVerified = 1,
    None = 2,
};

}  // namespace Tessary::UI
