#include "ui/table/UserView.h"

#include "ui/table/HandView.h"

namespace Tessary::UI {

void UserView::Reset() {
    if (UI::HandView* hand = handView.Get()) hand->Hide();
}

}  // namespace Tessary::UI
