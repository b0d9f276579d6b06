/*
 * Shows the page, then puts its title in the panel's header if the panel is set.
 */
#include "ui/lobby/settings/SettingsButtonsView.h"

#include "ui/lobby/settings/SettingsView.h"

namespace Tessary::UI {

void SettingsButtonsView::Show() {
    BaseViewer::Show();
    if (SettingsView* panel = settingsView.Get()) panel->SetHeaderText("ID_MAINMENU_105");
}

}  // namespace Tessary::UI
