#pragma once

#include "foundation/pool/IPool.h"

#include <string>

namespace Common::Pool {

// What a pooled item offers its pool. The pool only sets ExpandablePool; Init and RemoveObject
// are the item's own (an effect's RemoveObject puts it back into its pool).
template <typename T>
class IItemPool {
public:
    virtual ~IItemPool() = default;
    // The pool the item belongs to (null when none, or when the pool is gone).
    virtual IPool<T>* ExpandablePool() const = 0;
    virtual void SetExpandablePool(PoolHandle<T> pool) = 0;
    virtual void Init() = 0;
    virtual void RemoveObject() = 0;
    virtual std::string ToString() const = 0;
};

}  // namespace Common::Pool
