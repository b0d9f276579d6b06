// The table controller's gifts: a seat's gift button chooses the receiver and opens the gift
// panel, whose send request pays and sends.
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/economics/CurrencyCode.h"
#include "foundation/economics/ICurrency.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "server/data/GiftSendData.h"
#include "server/link/ServerBase.h"
#include "ui/table/GiftTableView.h"
#include "ui/table/UserView.h"

namespace Tessary::Gameplay {

using Container::ContainerManager;

namespace {

std::shared_ptr<Application::ApplicationManager> Manager() {
    return ContainerManager::Registered<Application::ApplicationManager>();
}

}  // namespace

void Prototype::OnGiftClicked(int viewerIndex) {
    // Cleared first, so that a click which finds nobody can't leave the previous receiver in place
    // for OnGiftButtonClcked.
    giftReceiverId = 0;
    if (viewerIndex >= 0 && static_cast<std::size_t>(viewerIndex) < usersView.size() && userViewers) {
        const engine::Ptr<UI::UserView>& seat = usersView[static_cast<std::size_t>(viewerIndex)];
        // The map runs from user id to seat view, so the id is found by searching for the view. An
        // empty seat pointer is never matched, otherwise it would equal an entry whose view is
        // gone.
        for (const auto& [id, view] : *userViewers)
            if (seat && view == seat) {
                giftReceiverId = id;
                break;
            }
    }
    // A gift to nobody would go out as receiver 0.
    if (giftReceiverId == 0) {
        engine::Log::Warning(engine::Format("No player sits in seat {0} to take a gift", viewerIndex));
        return;
    }
    if (UI::GiftTableView* gifts = giftTableView.Get()) gifts->Show();
}

// False is returned only when the coins don't cover the price, and the panel is then left open. A
// receiver who is no longer seated gives true with nothing sent.
bool Prototype::OnGiftButtonClcked(int priceAmount, const std::string& type) {
    // The chosen player may have left the seat since the panel opened.
    if (giftReceiverId == 0 || !userViewers || !userViewers->contains(giftReceiverId) ||
        !(*userViewers)[giftReceiverId]) {
        engine::Log::Warning(engine::Format("The gift's receiver {0} is not seated; nothing sent", giftReceiverId));
        return true;
    }
    if (auto manager = Manager()) {
        // The balance stays null when the account has no currency list or no coins entry, and that
        // counts as too little.
        std::shared_ptr<Common::Economics::ICurrency> coins;
        if (const auto& currencies = manager->PlayerAccount()->Currencies())
            for (const auto& currency : *currencies)
                if (currency && currency->CurrencyCode() == Common::Economics::CurrencyCode::coins) {
                    coins = currency;
                    break;
                }
        // The exact price is enough: 50 coins against a price of 50 leave 0 and pass, while a
        // price of 51 leaves -1 and is refused. The balance is only read here, not reduced.
        if (!coins || coins->Current() - static_cast<float>(priceAmount) < 0.0f) return false;
    }
    ::Server::Data::GiftSendData gift;
    gift.giftId = type;
    gift.price = priceAmount;
    // The receiver is the one stored by OnGiftClicked, so that method has to run before this one.
    gift.senderId = userId;
    gift.receiverId = giftReceiverId;
    if (auto server = ContainerManager::Get<Server::ServerBase>())
        server->Send(Server::RequestCode::sendGift, Common::Serialization::JsonSerializer::Serialize(gift));
    if (UI::GiftTableView* gifts = giftTableView.Get()) gifts->Hide();
    return true;
}

}  // namespace Tessary::Gameplay
