#pragma once

#include "engine/core/GameObject.h"
#include "foundation/gui/extensions/TransformExtensions.h"
#include "foundation/pool/IItemPool.h"
#include "foundation/pool/IPool.h"

#include <deque>
#include <functional>

namespace Common::Pool {

// A pool that makes a new item whenever a request finds the queue empty. T is a component that
// implements IItemPool<T>; the pool activates, deactivates and places its scene object. Owns
// the queue (weak handles: the items belong to their scene and are never destroyed by the pool).
// Main thread only.
template <typename T>
class ExpandablePoolItems : public IPool<T> {
public:
    // Makes one new item (or null when it cannot).
    using CreatorDelegate = std::function<T*()>;

    // Keeps the creator and makes `preCreation` items at once.
    ExpandablePoolItems(CreatorDelegate itemCreator, int preCreation) : itemCreator(std::move(itemCreator)) {
        for (int i = 0; i < preCreation; ++i) Create();
    }

    int Size() const override { return static_cast<int>(container.size()); }

    void PutBack(T* item) override {
        if (!item) return;
        item->GetGameObject().SetActive(false);
        container.emplace_back(item);
    }

    engine::Ptr<T> GetItem() override {
        T* item = Take();
        if (item) item->GetGameObject().SetActive(true);
        return item;
    }

    engine::Ptr<T> GetItem(glm::vec3 spawnPosition, glm::quat spawnRotation) override {
        T* item = Take();
        if (!item) return nullptr;
        auto& transform = item->GetGameObject().Transform();
        Extensions::TransformExtensions::SetGlobal(transform, spawnPosition, spawnRotation, transform.localScale);
        item->GetGameObject().SetActive(true);
        return item;
    }

    void Reset() override {
        container.clear();
        initItem = 0;
    }

    // The number of items this pool made since it was built or last reset.
    int InitItem() const { return initItem; }

protected:
    // For pools that decide themselves what to make up front.
    explicit ExpandablePoolItems(CreatorDelegate itemCreator) : itemCreator(std::move(itemCreator)) {}

    // Makes one item: it joins the pool inactive, at the end of the queue.
    virtual void Create() {
        T* item = itemCreator ? itemCreator() : nullptr;
        if (!item) return;
        item->SetExpandablePool(this->Handle());
        item->GetGameObject().SetActive(false);
        container.emplace_back(item);
        ++initItem;
    }

    void SetInitItem(int value) { initItem = value; }

private:
    // The oldest waiting item that still exists, after making one when none waits.
    T* Take() {
        if (container.empty()) Create();
        while (!container.empty()) {
            engine::Ptr<T> next = container.front();
            container.pop_front();
            if (T* item = next.Get()) return item;
        }
        return nullptr;
    }

    const CreatorDelegate itemCreator;
    std::deque<engine::Ptr<T>> container;
    int initItem = 0;
};

}  // namespace Common::Pool
