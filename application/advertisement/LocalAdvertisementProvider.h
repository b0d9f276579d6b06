#pragma once

#include "application/advertisement/IAdvertisementProvider.h"

#include <map>
#include <memory>
#include <string>

namespace Tessary::Application {

// How the local advertising provider answers. Process-wide settings (ProcessState::Reset restores
// the defaults); the program's entry sets them from its own settings.
struct LocalAdvertisementSettings {
    // Whether the provider answers at all; when false every load fails.
    bool available = true;
    // Whether loads find an advert; when false every load fails with "No fill".
    bool fill = true;
    // Real seconds from showing a rewarded video until it completes and pays.
    double rewardedVideoSeconds = 5.0;
};

// The advertising provider of this build: no outside service, only placeholder adverts drawn
// with the engine's widgets. Loads are answered on the next frame as the settings say; a banner
// shows a bar along the bottom of the screen, an interstitial a full-screen panel the player
// closes, a rewarded video a full-screen panel that completes, pays and closes after the set time.
// Every report is delivered on the main thread from the engine's scheduler, never from inside
// the request. Holds the settings it was made with; main thread only.
class LocalAdvertisementProvider : public IAdvertisementProvider {
public:
    static LocalAdvertisementSettings& Settings();

    explicit LocalAdvertisementProvider(LocalAdvertisementSettings settings = Settings());

    void Initialize(const std::string& appKey, const std::map<std::string, std::string>& settings) override;
    std::unique_ptr<IAdvertisementUnit> CreateUnit(const Data::Records::AdvertisementRecord& record, AdvertisementReports reports) override;

    bool Initialized() const { return state->initialized; }
    // What Initialize was given.
    const std::string& AppKey() const { return state->appKey; }
    const std::map<std::string, std::string>& InitializationSettings() const { return state->initializationSettings; }

    // Shared with the units, which may outlive the provider object.
    struct State {
        LocalAdvertisementSettings settings;
        bool initialized = false;
        std::string appKey;
        std::map<std::string, std::string> initializationSettings;
    };

private:
    std::shared_ptr<State> state;
};

}  // namespace Tessary::Application
