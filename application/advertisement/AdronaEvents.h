#pragma once

#include "application/advertisement/AdronaError.h"
#include "engine/core/Signal.h"

#include <string>

namespace Tessary::Application {

// The advertising provider's process-wide reports about its consent view. Listeners are
// dropped by ProcessState::Reset; raised on the main thread.
class AdronaEvents {
public:
    // The consent view loaded; carries the provider's message.
    static engine::Signal<const std::string&>& onConsentViewDidLoadSuccessEvent();
    // The consent view failed to load; carries the provider's message and error.
    static engine::Signal<const std::string&, const AdronaError&>& onConsentViewDidFailToLoadWithErrorEvent();
};

}  // namespace Tessary::Application
