/*
 * Builds the sign-in panel and connects its buttons to AuthorizationView, which receives pointers
 * to the objects it has to switch, read or write. Each half of the card holds two things in the
 * same place: a card offering the choice, and the form it opens. The password reset is as wide as
 * both halves and lies over them. Registration and reset each have two stacked states. Everything
 * is built at once, so which part is seen depends on the view switching the roots and states it
 * was given, and the order of building decides what lies on top.
 */
#include "application/localization/LocalizedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/menu/SettingsPanels.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;
using Tessary::UI::AuthorizationView;

namespace {

// Two halves 800 wide, centred at -430 and 430, cover -830 to -30 and 30 to 830, with a gap of 60
// between them. ResetPart relies on these numbers for its own width.
constexpr glm::vec2 HALF_SIZE{800, 760};
constexpr float HALF_X = 430;
constexpr float CONTENT_Y = -20;
// Leaves a margin of 70 on both sides of a field within a half.
constexpr float FIELD_WIDTH = 660;
const engine::TextAlignment LEFT = engine::TextAlignment::Left;

// A panel in the lobby's card colour. Its object carries the Image, which ChoiceCard needs as its
// button's graphic.
GameObject* Card(GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
    engine::Image* card = Widgets::MakePanel(parent, name, LobbyLook::CARD, size);
    card->Transform().anchoredPosition = position;
    return &card->GetGameObject();
}

// A titled field: the title's text id above an input whose placeholder is `hintId`.
engine::InputField* Field(GameObject* parent, const std::string& name, const std::string& titleId, const std::string& hintId,
                          float y, engine::InputField::ContentType type) {
    // The title's centre is 72 above the field's. The field's top edge is at y + 44 and the
    // title's lower edge at y + 47, so a gap of 3 stays between them.
    Label(parent, name + "Title", titleId, 34, {FIELD_WIDTH, 50}, {0, y + 72}, LobbyLook::CREAM, LEFT);
    engine::InputField* field = Widgets::MakeInputField(parent, name, TextOf(hintId), {FIELD_WIDTH, 88});
    field->Transform().anchoredPosition = {0, y};
    field->contentType = type;
    // One limit for names, emails and passwords alike.
    field->characterLimit = 128;
    // The input was given its hint as finished text; the component keeps the id, so that the hint
    // can change with the interface language.
    if (GameObject* placeholder = field->GetGameObject().FindChild("Text Area/Placeholder")) {
        auto* localized = placeholder->AddComponent<Tessary::Localization::LocalizedText>();
        localized->textId = hintId;
    }
    return field;
}

// What a closed part shows in its place: a card-button with a title and a line under it.
void ChoiceCard(GameObject* parent, const std::string& name, const std::string& titleId, const std::string& hintId,
                const std::string& sprite, float x, std::function<void()> onClick) {
    // Takes the size and position of the part it stands for, so that one replaces the other
    // without anything moving.
    GameObject* card = Card(parent, name, HALF_SIZE, {x, CONTENT_Y});
    auto* button = card->AddComponent<engine::Button>();
    // The card's own panel image is the button's graphic, so the whole card is the button, and the
    // arrow at its foot is just a picture.
    button->targetGraphic = engine::Ptr<engine::Graphic>(card->GetComponent<engine::Image>());
    button->OnClick.Add(std::move(onClick));
    Widgets::MakeImage(card, "Picture", sprite, {200, 200})->Transform().anchoredPosition = {0, 170};
    Label(card, "Title", titleId, 54, {720, 80}, {0, -10}, LobbyLook::GOLD);
    engine::Text* hint = Label(card, "Hint", hintId, 32, {660, 150}, {0, -140});
    hint->alignment = engine::TextAlignment::Top;
    Widgets::MakeImage(card, "Arrow", "Lobby_ArrowRight", {96, 96})->Transform().anchoredPosition = {0, -290};
}

void LoginPart(GameObject* card, AuthorizationView* view) {
    GameObject* root = Card(card, "Login", HALF_SIZE, {-HALF_X, CONTENT_Y});
    // The view gets the root of the form, so it can switch the whole half with one object.
    view->loginRoot = engine::Ptr<GameObject>(root);
    Label(root, "Title", "ID_SIGN_IN", 52, {720, 76}, {0, 320}, LobbyLook::GOLD);
    view->loginEmail = engine::Ptr<engine::InputField>(
        Field(root, "Email", "ID_EMAIL", "ID_ENTER_EMAIL", 150, engine::InputField::ContentType::EmailAddress));
    view->loginPassword = engine::Ptr<engine::InputField>(
        Field(root, "Password", "ID_PASSWORD", "ID_ENTER_YOUR_PASSWORD", -20, engine::InputField::ContentType::Password));
    // A clear background and smaller gold text make this button look like a link. TextButton sets
    // the usual look first, so the label is changed afterwards.
    engine::Button* forgot = TextButton(root, "ForgotPassword", "ID_FORGOT_PASSWORD", {520, 70}, {0, -130},
                                        [view] { view->OnForgotPasswordButtonClicked(); }, engine::Color::Clear());
    if (auto* label = forgot->GetGameObject().FindChild("Text")->GetComponent<engine::Text>()) {
        label->color = LobbyLook::GOLD;
        label->fontSize = 32;
    }
    TextButton(root, "SignIn", "ID_SIGN_IN", {440, 100}, {0, -270}, [view] { view->OnLoginUserButtonClicked(); });
}

// Both states are children of one root and have its full size, so they overlap. The root opens or
// closes the half, while the view picks between the form and the email confirmation inside it.
void RegistrationPart(GameObject* card, AuthorizationView* view) {
    GameObject* root = Card(card, "Registration", HALF_SIZE, {HALF_X, CONTENT_Y});
    view->registrationRoot = engine::Ptr<GameObject>(root);

    GameObject* form = Node(root, "Form", HALF_SIZE);
    view->registrationState1 = engine::Ptr<GameObject>(form);
    Label(form, "Title", "ID_REGISTER", 52, {720, 76}, {0, 320}, LobbyLook::GOLD);
    view->registrationName = engine::Ptr<engine::InputField>(
        Field(form, "Name", "ID_USER_NAME", "ID_ENTER_NAME", 170, engine::InputField::ContentType::Standard));
    view->registrationEmail = engine::Ptr<engine::InputField>(
        Field(form, "Email", "ID_EMAIL", "ID_ENTER_EMAIL", 10, engine::InputField::ContentType::EmailAddress));
    view->registrationPassword = engine::Ptr<engine::InputField>(
        Field(form, "Password", "ID_PASSWORD", "ID_CHOOSE_PASSWORD", -150, engine::InputField::ContentType::Password));
    TextButton(form, "Register", "ID_CREATE_ACCOUNT", {440, 100}, {0, -280}, [view] { view->OnRegisterButtonClicked(); });

    GameObject* confirm = Node(root, "ConfirmEmail", HALF_SIZE);
    view->registrationState2 = engine::Ptr<GameObject>(confirm);
    Label(confirm, "Title", "ID_CONFIRM_EMAIL", 52, {720, 76}, {0, 250}, LobbyLook::GOLD);
    engine::Text* hint = Label(confirm, "Hint", "ID_CONFIRM_EMAIL_HINT", 34, {680, 260}, {0, 20});
    hint->alignment = engine::TextAlignment::Top;
    // This button asks the view to check that the email was verified; it does not itself move on.
    TextButton(confirm, "Continue", "ID_CONTINUE", {440, 100}, {0, -250}, [view] { view->OnRegistrationCheckVerifyEmail(); });
}

void ResetPart(GameObject* card, AuthorizationView* view) {
    // 800 * 2 + 60 = 1660, exactly the span from -830 to 830 of both halves with the gap between
    // them, so the reset hides whatever they show.
    GameObject* root = Card(card, "ForgotPassword", {HALF_SIZE.x * 2 + 60, HALF_SIZE.y}, {0, CONTENT_Y});
    view->forgotPasswordRoot = engine::Ptr<GameObject>(root);
    Label(root, "Title", "ID_RESET_PASSWORD", 56, {1400, 80}, {0, 310}, LobbyLook::GOLD);

    GameObject* enter = Node(root, "EnterEmail", {1600, 600}, {0, -40});
    view->forgotPasswordState1 = engine::Ptr<GameObject>(enter);
    engine::Text* hint = Label(enter, "Hint", "ID_RESET_PASSWORD_HINT", 34, {1200, 110}, {0, 200});
    hint->alignment = engine::TextAlignment::Top;
    view->accountEmail = engine::Ptr<engine::InputField>(
        Field(enter, "Email", "ID_EMAIL", "ID_ENTER_EMAIL", 20, engine::InputField::ContentType::EmailAddress));
    // Back and next call the same two methods in both states, so what they do depends on the state
    // the view is in. A further state would need a change in the view as well as here.
    TextButton(enter, "Back", "ID_BACK", {360, 100}, {-220, -210}, [view] { view->OnForgotPasswordPreviusState(); },
               engine::Color::Bytes(230, 230, 230));
    TextButton(enter, "Next", "ID_NEXT", {360, 100}, {220, -210}, [view] { view->OnForgotPasswordNextState(); });

    GameObject* sent = Node(root, "Sent", {1600, 600}, {0, -40});
    view->forgotPasswordState2 = engine::Ptr<GameObject>(sent);
    Widgets::MakeImage(sent, "Picture", "Settings_Mail", {180, 180})->Transform().anchoredPosition = {0, 150};
    engine::Text* done = Label(sent, "Hint", "ID_RESET_PASSWORD_SENT", 36, {1200, 130}, {0, -20});
    done->alignment = engine::TextAlignment::Top;
    TextButton(sent, "Back", "ID_BACK", {360, 100}, {-220, -210}, [view] { view->OnForgotPasswordPreviusState(); },
               engine::Color::Bytes(230, 230, 230));
    // Labelled as done, but still the "next" step to the view.
    TextButton(sent, "Next", "ID_DONE", {360, 100}, {220, -210}, [view] { view->OnForgotPasswordNextState(); });
}

}  // namespace

// The view hides the root it sits on, unlike the settings panel, where the view's object stays
// active and a child is hidden.
AuthorizationView* SignInPanel(GameObject* parent) {
    GameObject* root = GameObject::Create("SignIn", parent);
    auto* view = root->AddComponent<AuthorizationView>();
    view->SetObjectToHide(root);
    GameObject* card = ModalPanel(root);
    float top = LobbyLook::PANEL_SIZE.y / 2, side = LobbyLook::PANEL_SIZE.x / 2;
    Label(card, "Header", "ID_SIGNIN_TITLE", 60, {1100, 90}, {0, top - 70});
    // No click handler is given here; the view receives the button itself instead.
    view->backButton = engine::Ptr<engine::Button>(
        TextButton(card, "Back", "ID_BACK", {220, 84}, {-side + 150, top - 70}, nullptr));

    // Later children lie over earlier ones, so the choice cards come first, then the forms, then
    // the reset. An open form thus covers its card, and the reset covers both forms.
    ChoiceCard(card, "LoginChoice", "ID_SIGN_IN", "ID_SIGN_IN_HINT", "Settings_Key", -HALF_X, [view] { view->OnLoginButtonClicked(); });
    ChoiceCard(card, "RegistrationChoice", "ID_REGISTER", "ID_REGISTER_HINT", "Settings_NewPlayer", HALF_X,
               [view] { view->OnRegistrationButtonClicked(); });
    LoginPart(card, view);
    RegistrationPart(card, view);
    ResetPart(card, view);

    // A Caption, since its words come from the view at run time and not from a text id. It is
    // built last and sits 42 above the panel's lower edge.
    engine::Text* error = Caption(card, "ErrorText", 38, {1600, 60}, {0, -top + 42}, engine::Color::Bytes(255, 150, 130));
    view->errorText = engine::Ptr<engine::Text>(error);
    return view;
}

}  // namespace scenes::menu
