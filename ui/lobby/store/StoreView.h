#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseViewer.h"

#include <memory>
#include <string>
#include <vector>

namespace Tessary::UI {

class AuthorizationViewData;

// The store screen: its sections shown one at a time behind tab buttons, under a header. Only a
// signed-in player sees it: otherwise showing it opens the sign-in panel first, and the store
// follows the sign-in. The back key closes it. Holds the sign-in flow it opened and names the
// scene objects it does not own; its subscriptions end with it. Main thread only.
class StoreView : public Common::GUI::BaseViewer {
public:
    // Scene setup: the header, the sections (the tabs' contents) and one tab button per section,
    // in the same order.
    engine::Ptr<engine::Text> headerText;
    std::vector<engine::Ptr<Common::GUI::BaseViewer>> storeSections;
    std::vector<engine::Ptr<engine::Button>> outlines;

    // Shows the store on its first section, or the sign-in panel while the account is signed out.
    void Show() override;
    // Bound to the tabs: shows `view` alone and makes its tab the one that cannot be pressed.
    void SetActiveSection(Common::GUI::BaseViewer* view);
    // The header shows the translation of `key`, or the key itself without one.
    void SetHeaderText(const std::string& key);

    // The sign-in panel's data while the store waits for a sign-in (null before).
    const std::shared_ptr<AuthorizationViewData>& SignInData() const { return authorizationData; }

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnSignedIn();

    std::shared_ptr<AuthorizationViewData> authorizationData;
    engine::ScopedConnection signedIn;
    engine::Subscription backKeyWatch;
};

}  // namespace Tessary::UI
