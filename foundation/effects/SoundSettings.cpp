/*
 * Holds one provider for the whole process. Current asks it on each call and falls back to a
 * reader that says true when the provider or its reader is empty.
 */
#include "foundation/effects/SoundSettings.h"

#include "engine/core/ProcessState.h"

namespace Common::Effects {
namespace {

SoundSettings::Reader SoundsOn() {
    return [] { return true; };
}

}  // namespace

std::function<SoundSettings::Reader()>& SoundSettings::Provider() {
    // Runs once, on first use, so the reset hook is registered a single time.
    static std::function<Reader()> provider = [] {
        engine::ProcessState::AddResetHook("Common.Effects.SoundSettings", [] { Provider() = SoundsOn; });
        return std::function<Reader()>(SoundsOn);
    }();
    return provider;
}

SoundSettings::Reader SoundSettings::Current() {
    auto& provider = Provider();
    Reader reader = provider ? provider() : nullptr;
    return reader ? reader : SoundsOn();
}

}  // namespace Common::Effects
