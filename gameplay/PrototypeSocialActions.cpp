// The table controller's gifts and the options panel's requests: a seat's gift button chooses
// the receiver and opens the gift panel, whose send request pays and sends; closing the room,
// leaving it and agreeing to a cancellation.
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

void Send(Server::RequestCode code, const std::string& data = "") {
    if (auto server = ContainerManager::Get<Server::ServerBase>()) server->Send(code, data);
}

std::shared_ptr<Application::ApplicationManager> Manager() {
    return ContainerManager::Contains<Application::ApplicationManager>()
               ? ContainerManager::Get<Application::ApplicationManager>()
               : nullptr;
}

}  // namespace

void Prototype::OnGiftClicked(int viewerIndex) {
    giftReceiverId = 0;
    if (viewerIndex >= 0 && static_cast<std::size_t>(viewerIndex) < usersView.size() && userViewers) {
        const engine::Ptr<UI::UserView>& seat = usersView[static_cast<std::size_t>(viewerIndex)];
        for (const auto& [id, view] : *userViewers)
            if (view && view == seat) {
                giftReceiverId = id;
                break;
            }
    }
    if (UI::GiftTableView* gifts = giftTableView.Get()) gifts->Show();
}

bool Prototype::OnGiftButtonClcked(int priceAmount, const std::string& type) {
    if (auto manager = Manager()) {
        std::shared_ptr<Common::Economics::ICurrency> coins;
        if (const auto& currencies = manager->PlayerAccount()->Currencies())
            for (const auto& currency : *currencies)
                if (currency && currency->CurrencyCode() == Common::Economics::CurrencyCode::coins) {
                    coins = currency;
                    break;
                }
        if (!coins || coins->Current() - static_cast<float>(priceAmount) < 0.0f) return false;
    }
    ::Server::Data::GiftSendData gift;
    gift.giftId = type;
    gift.price = priceAmount;
    gift.senderId = userId;
    gift.receiverId = giftReceiverId;
    Send(Server::RequestCode::sendGift, Common::Serialization::JsonSerializer::Serialize(gift));
    if (UI::GiftTableView* gifts = giftTableView.Get()) gifts->Hide();
    return true;
}

void Prototype::SendTerminateRoom() { Send(Server::RequestCode::terminateRoom); }

void Prototype::SendLeaveRoom() { Send(Server::RequestCode::removeRoom); }

void Prototype::SendCancelGame() { Send(Server::RequestCode::accept); }

}  // namespace Tessary::Gameplay
