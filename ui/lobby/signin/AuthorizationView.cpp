/*
 * Drives sign-in, registration and password reset on one panel and hands the typed values to the
 * authorizationState of the shown Target. Show binds the target, the field listeners and a
 * per-frame watch; the button methods validate, then send a request; Hide undoes the bindings.
 * Errors reach errorText by two ways: validation writes Target's ErrorMessage, which the watch
 * copies to the line and a timer clears, while errors of the flow are written to the line directly
 * by the handler from AddErrorHandler.
 */
#include "ui/lobby/signin/AuthorizationView.h"

#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "foundation/container/ContainerManager.h"
#include "server/signin/EmailValidator.h"

namespace Tessary::UI {

using Application::Install::States::AuthorizationState;

namespace {

std::string TextOf(const engine::Ptr<engine::InputField>& field) {
    const engine::InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}

void Empty(const engine::Ptr<engine::InputField>& field) {
    if (engine::InputField* f = field.Get()) f->SetText("");
}

void SetShown(const engine::Ptr<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void HideOverlay() {
    using Application::SceneLoadingView;
    using Container::ContainerManager;
    if (ContainerManager::Contains<SceneLoadingView>()) ContainerManager::Get<SceneLoadingView>()->Hide();
}

}  // namespace

// ---- showing and hiding ----

void AuthorizationView::Show(std::shared_ptr<AuthorizationViewData> target) {
    // Hiding first also resets errorHandlerAdded, without which the new target would never get its
    // own error handler.
    if (Target) Hide();
    BaseTargetViewer::Show(std::move(target));
    // Emptied before the listeners are added below, so this step cannot reach the OnChanged
    // methods through them.
    for (auto* field : {&loginName, &loginEmail, &loginPassword, &registrationName, &registrationEmail, &registrationPassword})
        Empty(*field);
    SetShown(loginRoot, false);
    SetShown(registrationRoot, false);
    SetForgotPasswordState(ForgotPasswordState::None);
    SetShown(registrationState1, true);
    SetShown(registrationState2, false);
    // Needs Target, so it has to come after the base Show.
    WatchErrorMessage();

    auto listen = [this](const engine::Ptr<engine::InputField>& field, void (AuthorizationView::*changed)(const std::string&)) {
        if (engine::InputField* f = field.Get()) fieldListeners.emplace_back(f->OnValueChanged.Add(this, changed));
    };
    // The three e-mail fields share one listener and so one stored value: whichever was edited
    // last wins.
    for (auto* field : {&loginEmail, &registrationEmail, &accountEmail}) listen(*field, &AuthorizationView::OnEmailChanged);
    for (auto* field : {&loginName, &registrationName}) listen(*field, &AuthorizationView::OnNameChanged);
    for (auto* field : {&loginPassword, &registrationPassword}) listen(*field, &AuthorizationView::OnPasswordChanged);
    if (engine::Button* back = backButton.Get()) backListener = back->OnClick.Add(this, &AuthorizationView::OnBackButtonClicked);
}

void AuthorizationView::Hide() {
    errorShowing.Cancel();
    errorHandling.Cancel();
    errorHandler = {};
    errorHandlerAdded = false;
    UnsubscribeFields();
    // A later player of this device must not find the typed values in the next show.
    email.clear();
    nickname.clear();
    password.clear();
    BaseTargetViewer::Hide();
}

// The frame watch and the timer call back through a bare this, so both must end before the view
// does, even when Hide was not called.
void AuthorizationView::OnDestroyed() {
    errorShowing.Cancel();
    errorHandling.Cancel();
    BaseTargetViewer::OnDestroyed();
}

void AuthorizationView::UnsubscribeFields() {
    fieldListeners.clear();
    backListener = {};
}

// ---- the parts ----

void AuthorizationView::OnLoginButtonClicked() { SetShown(loginRoot, true); }

void AuthorizationView::OnRegistrationButtonClicked() { SetShown(registrationRoot, true); }

void AuthorizationView::OnLoginUserButtonClicked() {
    // The checks stop at the first failure, so with both fields empty only the e-mail field
    // shakes. The name is sent unchecked.
    if (!ValidateEmail(loginEmail.Get()) || !ValidatePassword(loginPassword.Get())) return;
    // The local copies keep the data and the flow alive through the request even if Hide drops
    // Target meanwhile.
    auto target = Target;
    if (!target || !target->authorizationState) return;
    // Read again from this form, because the stored value may come from a field of another part.
    email = TextOf(loginEmail);
    password = TextOf(loginPassword);
    AddErrorHandler();
    // The reply comes before the call returns; its completion may hide this panel.
    auto state = target->authorizationState;
    state->OnUserLoginRequest(email, password, TextOf(loginName));
}

void AuthorizationView::OnRegisterButtonClicked() {
    if (!ValidateEmail(registrationEmail.Get()) || !ValidateName(registrationName.Get()) ||
        !ValidatePassword(registrationPassword.Get()))
        return;
    auto target = Target;
    if (!target || !target->authorizationState) return;
    email = TextOf(registrationEmail);
    nickname = TextOf(registrationName);
    password = TextOf(registrationPassword);
    AddErrorHandler();
    auto state = target->authorizationState;
    // The completion holds a weak handle instead of this, so a reply that comes after the view is
    // destroyed does nothing.
    engine::Ptr<AuthorizationView> self(this);
    state->OnRegisterRequest(email, password, nickname, [self] {
        if (AuthorizationView* view = self.Get()) view->NextRegistrationState();
    });
}

// Signs in with the values OnRegisterButtonClicked stored, or later edits of the fields, so the
// player need not type them again after confirming the e-mail. No field is checked here.
void AuthorizationView::OnRegistrationCheckVerifyEmail() {
    auto target = Target;
    if (!target || !target->authorizationState) return;
    auto state = target->authorizationState;
    state->OnUserLoginRequest(email, password, nickname);
}

void AuthorizationView::NextRegistrationState() {
    SetShown(registrationState1, false);
    SetShown(registrationState2, true);
    // The loading overlay would otherwise stay over the confirmation step.
    HideOverlay();
}

void AuthorizationView::OnBackButtonClicked() {
    // Copied before Hide, which leaves Target null, so that the flow can still be ended
    // afterwards.
    auto target = Target;
    Hide();
    // An abandoned sign-in must stop taking the game server's error envelopes.
    if (target && target->authorizationState) target->authorizationState->OnExitState();
    HideOverlay();
}

// ---- the password reset ----

void AuthorizationView::OnForgotPasswordButtonClicked() {
    SetForgotPasswordState(ForgotPasswordState::EnterEmail);
    SetShown(forgotPasswordRoot, true);
}

// Moves the reset forward: from EnterEmail only when the request completes, so a failed check or
// request keeps the step; from EmailVerified it closes the part.
void AuthorizationView::OnForgotPasswordNextState() {
    switch (forgotState) {
    case ForgotPasswordState::EmailVerified: SetForgotPasswordState(ForgotPasswordState::None); return;
    case ForgotPasswordState::EnterEmail: {
        if (!ValidateEmail(accountEmail.Get())) return;
        auto target = Target;
        if (!target || !target->authorizationState) return;
        auto state = target->authorizationState;
        engine::Ptr<AuthorizationView> self(this);
        // Only the address travels: the reset needs nothing else of what was typed.
        state->OnResetPasswordRequest(TextOf(accountEmail), "", "", [self] {
            if (AuthorizationView* view = self.Get()) view->SetForgotPasswordState(ForgotPasswordState::EmailVerified);
        });
        return;
    }
    case ForgotPasswordState::None: return;
    }
}

void AuthorizationView::OnForgotPasswordPreviusState() {
    if (forgotState == ForgotPasswordState::EnterEmail) SetForgotPasswordState(ForgotPasswordState::None);
    else if (forgotState == ForgotPasswordState::EmailVerified) SetForgotPasswordState(ForgotPasswordState::EnterEmail);
}

// The one place that changes forgotState, which keeps the two step objects in line with it. None
// also hides the root; showing the root is left to OnForgotPasswordButtonClicked.
void AuthorizationView::SetForgotPasswordState(ForgotPasswordState state) {
    forgotState = state;
    SetShown(forgotPasswordState1, state == ForgotPasswordState::EnterEmail);
    SetShown(forgotPasswordState2, state == ForgotPasswordState::EmailVerified);
    if (state == ForgotPasswordState::None) SetShown(forgotPasswordRoot, false);
}

// ---- validation and errors ----

bool AuthorizationView::ValidateEmail(engine::InputField* field) {
    std::string text = field ? field->GetText() : std::string();
    // A null field counts as empty text and fails like one.
    if (!text.empty() && Application::Services::EmailValidator::EmailIsValid(text)) return true;
    Fail(field, INVALID_EMAIL);
    return false;
}

bool AuthorizationView::ValidateName(engine::InputField* field) {
    if (field && !field->GetText().empty()) return true;
    Fail(field, INVALID_NAME);
    return false;
}

bool AuthorizationView::ValidatePassword(engine::InputField* field) {
    if (field && !field->GetText().empty()) return true;
    Fail(field, INVALID_PASSWORD);
    return false;
}

// Writes only the data; the watch shows the message on a later frame. Without a field the message
// is still set, just with no shake.
void AuthorizationView::Fail(engine::InputField* field, const char* message) {
    if (field) DoErrorShake(field->GetGameObject());
    if (Target) Target->ErrorMessage = message;
}

void AuthorizationView::DoErrorShake(engine::GameObject& element) {
    // A shake that starts inside another would end where that one had got to: the earlier one
    // jumps to its end (the rest scale) first.
    for (auto it = shakes.begin(); it != shakes.end();) {
        // Entries of destroyed objects are dropped on the way, so the list keeps at most one shake
        // per living object.
        if (!it->first.Get()) {
            it = shakes.erase(it);
        } else if (it->first.Get() == &element) {
            it->second.Kill(true);
            it = shakes.erase(it);
        } else {
            ++it;
        }
    }
    engine::Tween shake = engine::Tweens::ShakeScale(element, duration, glm::vec3(strength), vibrato, randomneess, true);
    shakes.emplace_back(engine::Ptr<engine::GameObject>(&element), shake);
}

void AuthorizationView::AddErrorHandler() {
    // Requests may be repeated, for example after a wrong password; the flag keeps a second
    // handler from being added until Hide resets it.
    if (errorHandlerAdded || !Target || !Target->authorizationState) return;
    errorHandlerAdded = true;
    engine::Ptr<AuthorizationView> self(this);
    errorHandler = Target->authorizationState->onError.Add([self](AuthorizationState&, const std::string& error) {
        if (AuthorizationView* view = self.Get())
            if (engine::Text* text = view->errorText.Get()) text->SetText(error);
    });
}

void AuthorizationView::WatchErrorMessage() {
    auto* running = engine::Engine::Current();
    // Held weakly, so the watch does not prolong the life of the data once its owners let go.
    std::weak_ptr<AuthorizationViewData> watched = Target;
    // Kept behind a shared pointer because the lambda's own captures are const, yet it must
    // remember the last value seen.
    auto last = std::make_shared<std::optional<std::string>>(Target ? Target->ErrorMessage : std::nullopt);
    OnErrorGot(*last);
    if (!running) return;
    errorHandling = running->GetScheduler().EveryFrame([this, watched, last] {
        auto data = watched.lock();
        // Only a change counts: setting the same message again within its 3 s neither redraws it
        // nor extends its time.
        if (!data || data->ErrorMessage == *last) return;
        *last = data->ErrorMessage;
        OnErrorGot(*last);
    });
}

void AuthorizationView::OnErrorGot(const std::optional<std::string>& error) {
    // Each new message starts its own full 3 s: one shown at 0 s and replaced at 2 s would clear
    // at 5 s, not at 3 s.
    errorShowing.Cancel();
    if (engine::Text* text = errorText.Get()) text->SetText(error.value_or(""));
    auto* running = engine::Engine::Current();
    if (!running) return;
    errorShowing = running->GetScheduler().After(
        ERROR_SHOW_TIME,
        [this] {
            // Clears through the data, so the watch empties the line. An unset message differs
            // from an empty one, so after a show without a message this causes one more
            // OnErrorGot; the next clear changes nothing and the cycle ends.
            if (Target) Target->ErrorMessage = "";
        },
        engine::Clock::Real);
}

}  // namespace Tessary::UI
