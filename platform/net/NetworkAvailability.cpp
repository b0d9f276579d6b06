/*
 * Keeps one process-wide atomic flag that starts as true, and raises a signal when a report flips
 * it. The reset hook, registered on first use, puts the flag back to true without raising the
 * signal.
 */
#include "platform/net/NetworkAvailability.h"

#include "engine/core/ProcessState.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<bool>& Available() {
    static std::atomic<bool> available{true};
    static const bool registered = [] {
        engine::ProcessState::AddResetHook("platform::NetworkAvailability", [] { Available() = true; });
        return true;
    }();
    (void)registered;
    return available;
}

}  // namespace

engine::Signal<bool>& NetworkAvailability::Changed() {
    static engine::Signal<bool> changed;
    return changed;
}

bool NetworkAvailability::IsAvailable() { return Available(); }

void NetworkAvailability::Report(bool available) {
    // The exchange stores and compares in one step: with true held, Report(true) stops here.
    if (Available().exchange(available) == available) return;
    Changed().Raise(available);
}

}  // namespace platform
