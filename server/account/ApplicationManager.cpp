/*
 * Restores the player account and the local settings from stored JSON when the manager is made,
 * and writes them back when asked. The constructor begins with default objects and reads the
 * stored text over them, so the pointers are filled whatever the store holds. The server's
 * settings are kept in memory only and are replaced as a whole.
 */
#include "server/account/ApplicationManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/SaverAndLoader.h"

namespace Tessary::Application {

using Common::Serialization::JsonException;
using Common::Serialization::JsonSerializer;
using Common::Serialization::SaverAndLoader;

namespace {

// Reads the stored text of `key` over `target`; false (with one error line, and `target` back at
// its defaults) when there is none or it cannot be read.
template <typename T>
bool LoadStored(const char* key, std::shared_ptr<T>& target) {
    // A missing key is the normal first launch: nothing is logged, and the defaults from the
    // constructor stay.
    if (!SaverAndLoader::HasData(key)) return false;
    std::string text = SaverAndLoader::Load(key, std::string());
    try {
        JsonSerializer::Deserialize(text, target);
        if (target) return true;
        engine::Log::Error(engine::Format("The stored \"{0}\" is empty; starting from the defaults", key));
    } catch (const JsonException& e) {
        // Without this every later launch would fail the same way.
        engine::Log::Error(engine::Format("The stored \"{0}\" cannot be read ({1}); starting from the defaults", key,
                                          e.what()));
    }
    // A failed read may have filled some members already, so a new object replaces the half-read
    // one. This changes the pointer, which is harmless only while the constructor runs and nobody
    // else holds it.
    target = std::make_shared<T>();
    return false;
}

}  // namespace

ApplicationManager::ApplicationManager()
    : globalSettings(std::make_shared<Tessary::Application::GlobalSettings>()),
      playerAccount(std::make_shared<Tessary::Social::PlayerAccount>()),
      applicationSettings(std::make_shared<Tessary::Application::ApplicationSettings>()) {
    if (!LoadStored(APPLICATION_SETTINGS_KEY, applicationSettings)) SaveApplicationSettings();
    LoadStored(PLAYER_ACCOUNT_KEY, playerAccount);
    SavePlayerAccount();
    // Applied after the settings are stored above, so the choice is not part of that text.
    if (auto soundsOn = StartUpSoundsOn()) applicationSettings->IsSoundsOn = *soundsOn;
}

std::optional<bool>& ApplicationManager::StartUpSoundsOn() {
    // The initialiser runs once, so the reset hook is registered once, on the first call.
    static std::optional<bool> choice = [] {
        engine::ProcessState::AddResetHook("ApplicationManager.StartUpSoundsOn", [] { StartUpSoundsOn().reset(); });
        return std::optional<bool>();
    }();
    return choice;
}

void ApplicationManager::SaveApplicationSettings() {
    SaverAndLoader::Save(APPLICATION_SETTINGS_KEY, JsonSerializer::Serialize(applicationSettings));
}

void ApplicationManager::SavePlayerAccount() {
    SaverAndLoader::Save(PLAYER_ACCOUNT_KEY, JsonSerializer::Serialize(playerAccount));
}

void ApplicationManager::UpdateGlobalSettings(std::shared_ptr<Tessary::Application::GlobalSettings> settings) {
    globalSettings = std::move(settings);
}

void ApplicationManager::UpdatePlayerAccount(const std::string& data) { JsonSerializer::Deserialize(data, playerAccount); }

}  // namespace Tessary::Application
