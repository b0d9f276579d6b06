#include "ui/table/UserView.h"

#include "engine/text/Unicode.h"
#include "server/data/User.h"
#include "ui/table/HandView.h"

namespace Tessary::UI {

void UserView::Show(std::shared_ptr<::Server::Data::Player> player) {
    userId = player && player->user ? player->user->id : 0;
    BaseTargetViewer::Show(player);
    if (auto* text = userName.Get()) {
        std::string name = player && player->user ? player->user->userName.value_or("") : "";
        if (engine::Unicode::Length(name) > 10) name = engine::Unicode::Substring(name, 0, 10) + "...";
        text->SetText(name);
    }
}

void UserView::Reset() {
    if (UI::HandView* hand = handView.Get()) hand->Hide();
}

}  // namespace Tessary::UI
