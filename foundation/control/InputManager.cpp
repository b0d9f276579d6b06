/*
 * Drives the applied strategy from the engine's fixed-step scheduler and swaps it on request. With
 * no strategy applied, a step does nothing.
 */
#include "foundation/control/InputManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Common::Control {

InputManager::InputManager() {
    auto* running = engine::Engine::Current();
    if (!running) {
        engine::Log::Warning("InputManager: no engine is running; the control strategy is never polled");
        return;
    }
    updater = running->GetScheduler().EveryFixedStep([this] { OnFixedStep(); });
}

InputManager::~InputManager() = default;

void InputManager::OnFixedStep() {
    // Held by a copy: a strategy's listener may apply another strategy while it runs.
    if (auto current = strategy) current->DoUpdate();
}

void InputManager::ApplyStrategy(std::shared_ptr<Strategy::IControlStrategy> newStrategy) {
    if (strategy) strategy->Dispose();
    strategy = std::move(newStrategy);
    // Raised last, so a listener calling GetStrategy already sees the new strategy, or null if
    // null was applied.
    StrategyChanged.Raise();
}

void InputManager::Dispose() {
    // The pointer is kept, so GetStrategy still returns the disposed strategy afterwards.
    if (strategy) strategy->Dispose();
    updater.Cancel();
}

}  // namespace Common::Control
