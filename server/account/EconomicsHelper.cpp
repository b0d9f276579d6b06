/*
 * Keeps the last reported balance for each currency code and carries it into the player account.
 * OnMessageGot takes a reply into the cache and the account; UpdateCurrency writes the cache into
 * the account again and then asks the server for a new balance. The methods that need the manager
 * or the server check the container first, so a call before registration does nothing.
 */
#include "server/account/EconomicsHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/economics/RealMoneyCurrency.h"
#include "foundation/economics/SoftCurrency.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/account/ApplicationManager.h"
#include "server/data/CurrencyData.h"
#include "server/link/ServerBase.h"

namespace Common::Economics {

using Container::ContainerManager;
using Tessary::Application::ApplicationManager;
using Tessary::Server::ServerBase;

std::map<CurrencyCode, int>& EconomicsHelper::Cache() {
    static std::map<CurrencyCode, int> cachedCurrnecies = [] {
        engine::ProcessState::AddResetHook("EconomicsHelper", [] { Cache().clear(); });
        return std::map<CurrencyCode, int>{};
    }();
    return cachedCurrnecies;
}

const std::map<CurrencyCode, int>& EconomicsHelper::CachedCurrencies() { return Cache(); }

void EconomicsHelper::UpdateCurrency() {
    if (!ContainerManager::Contains<ApplicationManager>()) return;
    auto account = ContainerManager::Get<ApplicationManager>()->PlayerAccount();
    if (!account || !account->Authenticated) return;
    // Each SetCurrency broadcasts BalanceChanged while the map is being walked, so a listener that
    // runs then must not empty or replace the cache.
    for (const auto& [code, amount] : Cache()) account->SetCurrency(code, amount);
    // The request comes after the cached amounts, so the account shows the last known balances
    // until the reply arrives.
    if (ContainerManager::Contains<ServerBase>())
        ContainerManager::Get<ServerBase>()->Send(Tessary::Server::RequestCode::balanceRequest, "", nullptr);
}

void EconomicsHelper::OnMessageGot(const std::string& data) {
    if (!ContainerManager::Contains<ApplicationManager>()) return;
    auto reply = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Tessary::Server::CurrencyData>>(data);
    if (!reply) return;
    if (reply->currencyCode != CurrencyCode::coins && reply->currencyCode != CurrencyCode::RM) {
        // A code the account has no currency for would stay cached and fail every later update.
        engine::Log::Warning(engine::Format("Balance reply for an unknown currency {0} ignored",
                                            static_cast<int>(reply->currencyCode)));
        return;
    }
    // Keyed by the reply's own code: an RM reply is the real-money balance, not the coins.
    Cache()[reply->currencyCode] = reply->coins;
    // The cache is filled first, so without an account the amount is still kept for a later
    // UpdateCurrency.
    if (auto account = ContainerManager::Get<ApplicationManager>()->PlayerAccount())
        account->SetCurrency(reply->currencyCode, reply->coins);
}

void EconomicsHelper::ResetCurrency() {
    if (!ContainerManager::Contains<ApplicationManager>() || !ContainerManager::Contains<ServerBase>()) return;
    // The codes stay and only the amounts change: {coins: 250, RM: 3} becomes {coins: 0, RM: 0}. A
    // later UpdateCurrency therefore writes zeros into a signed-in account until a new reply
    // comes.
    std::map<CurrencyCode, int> reset;
    for (const auto& [code, amount] : Cache()) reset[code] = 0;
    Cache() = std::move(reset);
}

std::shared_ptr<ICurrency> EconomicsHelper::CreateCurrency(const std::string& currencyCode, int initValue) {
    // The comparison is exact, so "Coins" or an empty text gives real money.
    if (currencyCode == "coins") return std::make_shared<SoftCurrency>(static_cast<float>(initValue));
    return std::make_shared<RealMoneyCurrency>(static_cast<float>(initValue));
}

}  // namespace Common::Economics
