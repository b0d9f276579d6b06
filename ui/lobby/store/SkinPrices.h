#pragma once

#include <string>

namespace Tessary::UI::Store {

// A price in coins as the store writes it: the plain number, without trailing zeros ("500",
// "499.5").
std::string PlainPrice(float price);

}  // namespace Tessary::UI::Store
