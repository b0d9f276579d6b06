#pragma once

#include "engine/core/Signal.h"

namespace platform {

// Whether the network can be reached, as a notification source for the transports. The desktop
// gives no reliable signal of its own, so the network counts as available until somebody reports
// otherwise; tests report "lost" and "back" to drive the transports. Main thread.
class NetworkAvailability {
public:
    // Raised with the new availability each time it changes (never twice with the same value).
    static engine::Signal<bool>& Changed();
    static bool IsAvailable();
    // Reports the network as available or not; raises Changed when that is news.
    static void Report(bool available);
};

}  // namespace platform
