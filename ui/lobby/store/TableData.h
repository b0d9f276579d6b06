#pragma once

#include <string>

namespace Tessary::UI::Store {

// A table skin the store offers, and its price in coins (scene data). A value.
class TableData {
public:
    std::string Id;
    float Price = 0.0f;
};

}  // namespace Tessary::UI::Store
