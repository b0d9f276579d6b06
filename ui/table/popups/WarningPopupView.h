#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "ui/table/popups/PopupModel.h"

#include <memory>

namespace Tessary::UI::Popups::WarningPopup {

// The table's confirmation popup: a title, a body, a confirm and a cancel button, each shown only
// with a text. A button runs the action its model had when shown (a copy, so an action that shows
// another model on this popup does not change what runs), then closes the popup. Owned by its
// GameObject; main thread only.
class WarningPopupView : public Common::GUI::BaseTargetViewer<std::shared_ptr<PopupModel>> {
public:
    engine::Ptr<engine::Text> titleText;
    engine::Ptr<engine::Text> bodyText;
    engine::Ptr<engine::Text> confirmButtonText;
    engine::Ptr<engine::Text> cancelButtonText;
    engine::Ptr<engine::Button> confirmButton;
    engine::Ptr<engine::Button> cancelButton;

    using BaseTargetViewer::Show;
    // Shows the model's texts and binds each button to the model's action.
    void Show(std::shared_ptr<PopupModel> model) override;

private:
    void Bind(engine::Button* button, const std::function<void()>& action);
};

}  // namespace Tessary::UI::Popups::WarningPopup
