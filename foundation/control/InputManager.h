#pragma once

#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "foundation/container/IContainerItem.h"
#include "foundation/control/IControlStrategy.h"

#include <memory>
#include <typeindex>

namespace Common::Control {

// The input service: polls the applied control strategy once per fixed step of the engine that
// was running when it was made. Owns the strategy and its fixed-step subscription; main thread
// only.
class InputManager : public Container::IContainerItem {
public:
    // The names of the virtual axes and buttons that on-screen controls write.
    static constexpr const char* RIGHT_HORIZONTAL_AXIS_NAME = "RightHorizontal";
    static constexpr const char* RIGHT_VERTICAL_AXIS_NAME = "RightVertical";
    static constexpr const char* LEFT_HORIZONTAL_AXIS_NAME = "LeftHorizontal";
    static constexpr const char* LEFT_VERTICAL_AXIS_NAME = "LeftVertical";
    static constexpr const char* LEFT_BUTTON_NAME = "LeftButton";
    static constexpr const char* RIGHT_BUTTON_NAME = "RightButton";
    static constexpr const char* ALT_LEFT_BUTTON_NAME = "AltLeftButton";
    static constexpr const char* ALT_RIGHT_BUTTON_NAME = "AltRightButton";

    // Subscribes to the running engine's fixed steps (without one it logs a warning and never
    // polls).
    InputManager();
    ~InputManager() override;
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // Raised after a strategy was applied.
    engine::Signal<> StrategyChanged;

    // Disposes the applied strategy (also when it is `newStrategy` itself), applies `newStrategy`,
    // then raises StrategyChanged.
    void ApplyStrategy(std::shared_ptr<Strategy::IControlStrategy> newStrategy);
    // The applied strategy, or null.
    std::shared_ptr<Strategy::IControlStrategy> GetStrategy() const { return strategy; }

    std::type_index ItemType() const override { return typeid(InputManager); }
    // Disposes the applied strategy and stops polling.
    void Dispose() override;

private:
    void OnFixedStep();

    std::shared_ptr<Strategy::IControlStrategy> strategy;
    engine::Subscription updater;
};

}  // namespace Common::Control
