#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseViewer.h"

#include <memory>

namespace Tessary::UI {

class AuthorizationViewData;
class MainMenuView;

// The account page of the settings: the player's name, e-mail and a masked password. A guest (or
// a player not signed in) gets the sign-in button, an e-mail account the sign-out and delete
// buttons; deletion is asked again (yes/no) first, because it cannot be undone. Sign-out and
// deletion are the main menu's; signing in here reloads the main menu for the new account. Holds
// the sign-in flow it opened and its one-shot completion subscription. Owned by its GameObject;
// main thread only.
class AccountView : public Common::GUI::BaseViewer {
public:
    // What the page shows for the e-mail and password of an account that has none.
    static constexpr const char* NONE_TEXT = "None";
    // Any password shows as this many asterisks.
    static constexpr const char* MASKED_PASSWORD = "***********";

    // Scene references (names as the scene has them).
    engine::Ptr<engine::Text> userNmame;
    engine::Ptr<engine::Text> email;
    engine::Ptr<engine::Text> password;
    engine::Ptr<engine::GameObject> logoutButton;
    engine::Ptr<engine::GameObject> deleteButon;
    engine::Ptr<engine::GameObject> authontificateButton;
    // The yes/no question before a deletion.
    engine::Ptr<engine::GameObject> deleteConfirmation;
    // Whose sign-out and deletion the buttons run.
    engine::Ptr<MainMenuView> mainMenuView;

    // Shows the page with the registered account's name, e-mail and the buttons that fit it.
    void Show() override;

    // Scene buttons.
    void OnAuthentificateButtonClicked();
    void OnLogoutButtonClicked();
    // Asks whether to delete the account.
    void OnDeleteButtonClicked();
    void OnDeleteConfirmed();
    void OnDeleteCancelled();

    // The sign-in panel's data while this page's sign-in is open (null before).
    const std::shared_ptr<AuthorizationViewData>& SignInData() const { return authorizationData; }

private:
    void OnSignedIn();

    std::shared_ptr<AuthorizationViewData> authorizationData;
    engine::ScopedConnection signedIn;
};

}  // namespace Tessary::UI
