#include "application/install/CreateInputStrategyState.h"

#include "foundation/container/ContainerManager.h"
#include "foundation/control/InputManager.h"
#include "foundation/control/VirtualJoystickStrategy.h"

namespace Tessary::Application::Install::States {

void CreateInputStrategyState::OnEnterState() {
    using Common::Control::InputManager;
    using Container::ContainerManager;

    auto inputManager = std::make_shared<InputManager>();
    inputManager->ApplyStrategy(std::make_shared<Common::Control::Strategy::VirtualJoystickStrategy>());
    // A start-up run after one that kept the container would otherwise leave the old manager
    // polling and make the registration fail.
    if (ContainerManager::Contains<InputManager>()) {
        if (auto old = ContainerManager::Get<InputManager>()) old->Dispose();
        ContainerManager::Remove<InputManager>();
    }
    ContainerManager::Add<InputManager>(inputManager);
    StateComplete.Raise();
}

}  // namespace Tessary::Application::Install::States
