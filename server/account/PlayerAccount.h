#pragma once

#include "foundation/economics/CurrencyCode.h"
#include "foundation/economics/ICurrency.h"
#include "foundation/serialization/Record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Tessary::Social {

// The signed-in player: identity, access token, balances and owned items. One per process, held
// by the ApplicationManager and never replaced (sign-out resets it in place). Stored as "Account"
// without the token. Main thread.
class PlayerAccount {
public:
    PlayerAccount();

    bool Authenticated = false;
    bool IsGuest = false;
    // The access token of the current sign-in; never stored.
    std::optional<std::string> Token;
    // Product ids the player owns (the purchasesRequest reply); null until known.
    Common::Serialization::List<std::string> Purchases;

    int PlayerId() const { return playerId; }
    void SetPlayerId(int value) { playerId = value; }
    const std::optional<std::string>& Email() const { return email; }
    void SetEmail(std::optional<std::string> value) { email = std::move(value); }
    int NetworkId() const { return networkId; }
    void SetNetworkId(int value) { networkId = value; }
    const std::string& PlayerName() const { return playerName; }
    void SetPlayerName(std::string value) { playerName = std::move(value); }
    // The balances; a new account holds 1000 coins.
    const Common::Serialization::List<std::shared_ptr<Common::Economics::ICurrency>>& Currencies() const {
        return currencies;
    }

    std::uint32_t CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(std::uint32_t level) { currentLevel = level; }
    void IncreaseLevel() { ++currentLevel; }

    // Sets the balance of `currencyCode` (adding that currency when the account has none) and
    // announces it as BalanceChanged. Throws std::out_of_range naming "currencyCode" for a code
    // that is neither coins nor RM, and changes nothing then.
    void SetCurrency(Common::Economics::CurrencyCode currencyCode, int amount);

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<PlayerAccount>(
            Property("Authenticated", &PlayerAccount::Authenticated), Property("PlayerId", &PlayerAccount::playerId),
            Property("IsGuest", &PlayerAccount::IsGuest), Property("Email", &PlayerAccount::email),
            Property("NetworkId", &PlayerAccount::networkId), Property("PlayerName", &PlayerAccount::playerName),
            Property("Currencies", &PlayerAccount::currencies), Property("Purchases", &PlayerAccount::Purchases),
            Field("currentLevel", &PlayerAccount::currentLevel));
    }

protected:
    std::uint32_t currentLevel = 1;

private:
    int playerId = 0;
    std::optional<std::string> email;
    int networkId = 0;
    std::string playerName = "Guest";
    Common::Serialization::List<std::shared_ptr<Common::Economics::ICurrency>> currencies;
};

}  // namespace Tessary::Social
