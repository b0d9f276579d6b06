#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// The shared flag that weak handles read: false once the object has been destroyed.
struct Liveness {
    bool alive = true;
};

// Base of every scene object and component. Not copyable; identity matters.
// Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment the engine destroyed the object.
    bool IsAlive() const { return liveness->alive; }
    const std::shared_ptr<Liveness>& GetLiveness() const { return liveness; }
    // A number unique to this object within the process.
    std::uint64_t InstanceId() const { return instanceId; }

protected:
    void MarkDestroyed() { liveness->alive = false; }

private:
    std::shared_ptr<Liveness> liveness;
    std::uint64_t instanceId;
};

}  // namespace engine
