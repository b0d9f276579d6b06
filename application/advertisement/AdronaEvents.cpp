/*
 * Holds the two consent-view signals in one function-local static, built on first use and shared
 * by all callers.
 */
#include "application/advertisement/AdronaEvents.h"

#include "engine/core/ProcessState.h"

namespace Tessary::Application {
namespace {

struct Events {
    engine::Signal<const std::string&> loaded;
    engine::Signal<const std::string&, const AdronaError&> failed;
};

Events& State() {
    static Events events;
    // The static initialiser registers the reset hook just once. The hook removes listeners but
    // keeps the signals, so references handed out earlier stay valid.
    static const bool hooked = [] {
        engine::ProcessState::AddResetHook("AdronaEvents", [] {
            events.loaded.RemoveAll();
            events.failed.RemoveAll();
        });
        return true;
    }();
    (void)hooked;
    return events;
}

}  // namespace

engine::Signal<const std::string&>& AdronaEvents::onConsentViewDidLoadSuccessEvent() { return State().loaded; }

engine::Signal<const std::string&, const AdronaError&>& AdronaEvents::onConsentViewDidFailToLoadWithErrorEvent() {
    return State().failed;
}

}  // namespace Tessary::Application
