#pragma once

#include "foundation/container/IContainerItem.h"
#include "server/account/ApplicationSettings.h"
#include "server/account/GlobalSettings.h"
#include "server/account/PlayerAccount.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace Tessary::Application {

// The process-wide holder of the player account, the local settings and the server's settings,
// plus the flags of the table being played. Made once per process by the start-up sequence and
// registered in the container; the account and the local settings are never replaced.
// Main thread.
class ApplicationManager : public Container::IContainerItem {
public:
    static constexpr const char* APPLICATION_SETTINGS_KEY = "Settings";
    static constexpr const char* PLAYER_ACCOUNT_KEY = "Account";

    // Reads "Settings" (or stores the defaults) and "Account" (or starts a new one), then stores
    // the account. A stored text that cannot be read is logged as an error and replaced by the
    // defaults. A start-up sound choice then applies to the live settings (not stored).
    ApplicationManager();

    // The program's --sound choice: when set, the live IsSoundsOn of every manager made from
    // then on, whatever is stored.
    static std::optional<bool>& StartUpSoundsOn();

    std::type_index ItemType() const override { return typeid(ApplicationManager); }
    void Dispose() override {}

    const std::shared_ptr<Tessary::Application::ApplicationSettings>& ApplicationSettings() const {
        return applicationSettings;
    }
    const std::shared_ptr<Tessary::Application::GlobalSettings>& GlobalSettings() const { return globalSettings; }
    const std::shared_ptr<Tessary::Social::PlayerAccount>& PlayerAccount() const { return playerAccount; }

    // Stores the local settings under "Settings".
    void SaveApplicationSettings();
    // Stores the account (without its token) under "Account".
    void SavePlayerAccount();
    void UpdateGlobalSettings(std::shared_ptr<Tessary::Application::GlobalSettings> settings);
    // Reads `data` over the account (nothing in the program calls it). Throws what the codec throws.
    void UpdatePlayerAccount(const std::string& data);

    bool FreePowerupIsAvalable = false;
    // The current table is a multiplayer table.
    bool IsMultiplayer = false;
    // The current room is private.
    bool PrivateRoom = false;

private:
    std::shared_ptr<Tessary::Application::GlobalSettings> globalSettings;
    std::shared_ptr<Tessary::Social::PlayerAccount> playerAccount;
    std::shared_ptr<Tessary::Application::ApplicationSettings> applicationSettings;
};

}  // namespace Tessary::Application
