#pragma once

#include "server/signin/AuthorizationState.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Tessary::UI {

// What the sign-in panel is shown with: the sign-in flow it drives and the validation message it
// shows. The screen that opens the panel keeps it and hides the panel by it. Shares the flow with
// that screen; main thread only.
class AuthorizationViewData {
public:
    using AuthorizationState = Application::Install::States::AuthorizationState;

    explicit AuthorizationViewData(std::shared_ptr<AuthorizationState> state) : authorizationState(std::move(state)) {}

    // The flow the panel passes the typed values to.
    const std::shared_ptr<AuthorizationState> authorizationState;
    // The validation message to show; none at first.
    std::optional<std::string> ErrorMessage;
};

}  // namespace Tessary::UI
