#pragma once

#include "engine/core/Ptr.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace Common::Pool {

template <typename T>
class IPool;

// A weak reference from a pooled item to its pool: reads as null once the pool is gone, so an
// item that outlives its pool is never put back into freed memory. A value type.
template <typename T>
class PoolHandle {
public:
    PoolHandle() = default;
    PoolHandle(IPool<T>* pool, std::weak_ptr<const void> alive) : pool(pool), alive(std::move(alive)) {}
    // The pool, or null when none was set or it has been destroyed.
    IPool<T>* Get() const { return alive.expired() ? nullptr : pool; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    IPool<T>* pool = nullptr;
    std::weak_ptr<const void> alive;
};

// A pool of reusable scene items: waiting items are inactive in a queue, handed out active and
// taken back inactive. Main thread only.
template <typename T>
class IPool {
public:
    virtual ~IPool() = default;
    // The number of items waiting in the queue (not the number created).
    virtual int Size() const = 0;
    // Deactivates `item` and queues it; where it came from is not checked.
    virtual void PutBack(T* item) = 0;
    // The oldest waiting item, activated (a new one when none waits); null when none can be had.
    virtual engine::Ptr<T> GetItem() = 0;
    // As GetItem, the item placed at a world position and rotation before it becomes active.
    virtual engine::Ptr<T> GetItem(glm::vec3 spawnPosition, glm::quat spawnRotation) = 0;
    // Forgets the waiting items (without destroying or deactivating them) and the count made.
    virtual void Reset() = 0;

    // A handle items keep to find their way back.
    PoolHandle<T> Handle() { return PoolHandle<T>(this, std::weak_ptr<const void>(alive)); }

private:
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);
};

}  // namespace Common::Pool
