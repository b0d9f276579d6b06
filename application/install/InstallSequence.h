#pragma once

#include "application/launcher/ApplicationInstaller.h"

namespace Tessary::Application::Install {

// The executors of one start-up run: register the services, connect, adverts, database update,
// input, localization.
InstallStates MakeInstallStates();

// The sign-in step run after the first state: an e-mail sign-in with the remembered e-mail and
// password when a password is remembered, a guest sign-in for the device otherwise. A failure
// logs the text and shows the connection-lost screen; success calls `signedIn`.
void SignIn(std::function<void()> signedIn);

}  // namespace Tessary::Application::Install
