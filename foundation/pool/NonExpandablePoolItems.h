#pragma once

#include "foundation/pool/ExpandablePoolItems.h"

#include <algorithm>

namespace Common::Pool {

// A pool that makes at most `maxItem` items over its life (until Reset); at the cap a request
// on an empty queue gets null. Main thread only.
template <typename T>
class NonExpandablePoolItems : public ExpandablePoolItems<T> {
public:
    // Keeps the cap, then makes the smaller of `preCreation` and `maxItem` items.
    NonExpandablePoolItems(typename ExpandablePoolItems<T>::CreatorDelegate itemCreator, int preCreation, int maxItem)
        : ExpandablePoolItems<T>(std::move(itemCreator)), maxItem(maxItem) {
        for (int i = 0, n = CheckCount(preCreation, maxItem); i < n; ++i) Create();
    }

protected:
    void Create() override {
        if (this->InitItem() < maxItem) ExpandablePoolItems<T>::Create();
    }

private:
    static int CheckCount(int preCreation, int maxItem) { return std::min(preCreation, maxItem); }

    int maxItem;
};

}  // namespace Common::Pool
