/*
 * Reports completion from within the entry call, without waiting for anything.
 */
#include "application/install/AdsInstallState.h"

namespace Tessary::Application::Install::States {

void AdsInstallState::OnEnterState() { StateComplete.Raise(); }

}  // namespace Tessary::Application::Install::States
