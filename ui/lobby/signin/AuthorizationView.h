#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "ui/lobby/signin/AuthorizationViewData.h"
#include "ui/lobby/signin/ForgotPasswordState.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tessary::UI {

// The panel on which a player signs in with e-mail and password, registers a new account or asks
// for a password reset. Shown through the displayer with the AuthorizationViewData of the screen
// that needs an account; that screen hides it once the sign-in has succeeded. Each request checks
// the fields of its own part and sends their texts; an invalid field shakes, its message shows for
// 3 s and nothing is sent. The flow's errors are written into the error line by the one handler
// the panel adds to the shown flow. The back button closes the panel and ends the flow. Holds the
// shown data (shared with the screen), its subscriptions and timers, which end with Hide. Owned
// by its GameObject; main thread only.
class AuthorizationView : public Common::GUI::BaseTargetViewer<std::shared_ptr<AuthorizationViewData>> {
public:
    using AuthorizationViewData = Tessary::UI::AuthorizationViewData;

    // Seconds a validation message stays.
    static constexpr double ERROR_SHOW_TIME = 3.0;
    static constexpr const char* INVALID_EMAIL = "Invalid email address";
    static constexpr const char* INVALID_NAME = "Invalid username";
    static constexpr const char* INVALID_PASSWORD = "Invalid password";

    // Scene references; the unset ones are skipped.
    engine::Ptr<engine::Text> errorText;
    engine::Ptr<engine::Button> backButton;
    engine::Ptr<engine::GameObject> loginRoot;
    engine::Ptr<engine::InputField> loginName;
    engine::Ptr<engine::InputField> loginEmail;
    engine::Ptr<engine::InputField> loginPassword;
    engine::Ptr<engine::GameObject> registrationRoot;
    engine::Ptr<engine::InputField> registrationName;
    engine::Ptr<engine::InputField> registrationEmail;
    engine::Ptr<engine::InputField> registrationPassword;
    // The registration form, and the step that asks to confirm the e-mail.
    engine::Ptr<engine::GameObject> registrationState1;
    engine::Ptr<engine::GameObject> registrationState2;
    engine::Ptr<engine::GameObject> forgotPasswordRoot;
    // The reset's steps: enter the address, then the confirmation.
    engine::Ptr<engine::GameObject> forgotPasswordState1;
    engine::Ptr<engine::GameObject> forgotPasswordState2;
    engine::Ptr<engine::InputField> accountEmail;
    // The shake of an invalid field: seconds, scale strength, swings and randomness.
    float duration = 0.1f;
    float strength = 0.1f;
    int vibrato = 10;
    float randomneess = 1.0f;

    using BaseTargetViewer::Show;
    // Hides an earlier target first; then empties the sign-in and registration fields, closes the
    // three parts, watches the target's ErrorMessage (its value now, then each change, checked
    // once per frame) and subscribes to the fields and the back button.
    void Show(std::shared_ptr<AuthorizationViewData> target) override;
    // Ends the watch, the pending clear, the error handler and every field listener, forgets the
    // typed values, then hides the panel.
    void Hide() override;

    // Scene buttons.
    void OnLoginButtonClicked();
    void OnRegistrationButtonClicked();
    void OnAsGuestButtonClicked() {}
    void OnLoginUserButtonClicked();
    void OnRegisterButtonClicked();
    void OnRegistrationCheckVerifyEmail();
    void OnForgotPasswordButtonClicked();
    void OnForgotPasswordNextState();
    void OnForgotPasswordPreviusState();
    void OnBackButtonClicked();

    // The fields' listeners: keep the text typed last in a field of each kind.
    void OnNameChanged(const std::string& value) { nickname = value; }
    void OnEmailChanged(const std::string& value) { email = value; }
    void OnPasswordChanged(const std::string& value) { password = value; }

    ForgotPasswordState ForgotState() const { return forgotState; }
    // The data shown now (null while hidden).
    const std::shared_ptr<AuthorizationViewData>& Shown() const { return Target; }

protected:
    void OnDestroyed() override;

private:
    void SetForgotPasswordState(ForgotPasswordState state);
    void NextRegistrationState();
    // Each passes when its field holds a valid text; otherwise it shakes the field, sets the
    // target's ErrorMessage and fails.
    bool ValidateEmail(engine::InputField* field);
    bool ValidateName(engine::InputField* field);
    bool ValidatePassword(engine::InputField* field);
    void Fail(engine::InputField* field, const char* message);
    void DoErrorShake(engine::GameObject& element);
    void OnErrorGot(const std::optional<std::string>& error);
    void WatchErrorMessage();
    // The flow's errors go to the error line through one handler per shown target.
    void AddErrorHandler();
    void UnsubscribeFields();

    // The values typed last.
    std::string email;
    std::string nickname;
    std::string password;
    ForgotPasswordState forgotState = ForgotPasswordState::None;
    engine::Subscription errorHandling;
    engine::Subscription errorShowing;
    engine::ScopedConnection errorHandler;
    bool errorHandlerAdded = false;
    // The shakes under way, by field.
    std::vector<std::pair<engine::Ptr<engine::GameObject>, engine::Tween>> shakes;
    std::vector<engine::ScopedConnection> fieldListeners;
    engine::ScopedConnection backListener;
};

}  // namespace Tessary::UI
