#pragma once

#include "engine/core/Component.h"

namespace Tessary::UI {

// A placeholder of a collection's item that is not offered: it takes its object off the screen
// as soon as it is created. Main thread only.
class CollectionEditionItem : public engine::Component {
protected:
    void OnCreated() override;
};

}  // namespace Tessary::UI
