#pragma once

#include <typeindex>

namespace Container {

// A service registered in the ContainerManager. It names the type it stands for (the
// container itself never reads it) and can be disposed when the container is cleared.
class IContainerItem {
public:
    virtual ~IContainerItem() = default;
    // The type this service describes itself as.
    virtual std::type_index ItemType() const = 0;
    // Ends the service's work; called once by ContainerManager::Clear.
    virtual void Dispose() = 0;
};

}  // namespace Container
