#pragma once

#include "foundation/economics/ICurrency.h"
#include "foundation/events/EventSignature.h"
#include "foundation/serialization/EnumNames.h"

#include <memory>

namespace Tessary::Application {

// Keys of the global event bus: BalanceChanged carries the changed balance.
enum class GlobalEvents : int { BalanceChanged = 0 };

constexpr auto EnumNames(GlobalEvents) {
    using enum GlobalEvents;
    return Common::Serialization::Names<GlobalEvents>({{BalanceChanged, "BalanceChanged"}});
}

}  // namespace Tessary::Application

namespace Common::EventsSystem {
template <>
struct EventSignature<Tessary::Application::GlobalEvents::BalanceChanged> {
    using Type = void(std::shared_ptr<Common::Economics::ICurrency>);
};
}  // namespace Common::EventsSystem
