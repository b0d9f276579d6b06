#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseViewer.h"

#include <string>
#include <vector>

namespace Tessary::UI {

class AccountView;
class SettingsButtonsView;

// The settings panel of the main menu: a header over a page of buttons, each of which opens a
// sub-page in the buttons' place. The back key (also its back button) closes an open sub-page
// back to the buttons, and from there the panel. A sub-page counts as open while the first child
// of its view's object is active. Holds weak handles to its pages and its per-frame watch of the
// back key, which ends with it. Owned by its GameObject; main thread only.
class SettingsView : public Common::GUI::BaseViewer {
public:
    enum class ViewState : int {
        SettingsView = 0,         // the panel is open
        SettingsButtonsView = 1,  // not used by any operation
        Hided = 2,                // the panel is closed
    };

    // Scene references.
    engine::Ptr<engine::Text> headerText;
    engine::Ptr<Common::GUI::BaseViewer> buttonsViewer;
    std::vector<engine::Ptr<Common::GUI::BaseViewer>> settingsViewers;
    engine::Ptr<AccountView> accountView;
    engine::Ptr<SettingsButtonsView> settingsButtonsView;

    // Opens the panel on its buttons page, every sub-page closed.
    void Show() override;
    void Hide() override;
    // Shows the translation of `text` (a text id), or `text` itself when it has none.
    void SetHeaderText(const std::string& text);
    // Closes the first open sub-page back to the buttons page, or else the panel.
    void OnBackButtonPressed();

    ViewState CurrentState() const { return currentState; }
    // The first open sub-page, or null.
    Common::GUI::BaseViewer* OpenSubPage() const;
    // Whether `view` counts as open: the first child of its object is active itself.
    static bool IsOpen(const Common::GUI::BaseViewer& view);

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    ViewState currentState = ViewState::Hided;
    engine::Subscription backKeyWatch;
};

}  // namespace Tessary::UI
