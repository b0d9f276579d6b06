/*
 * Formats a price with the shortest digits that read back as the same float.
 */
#include "ui/lobby/store/SkinPrices.h"

#include <fmt/format.h>

namespace Tessary::UI::Store {

std::string PlainPrice(float price) { return fmt::format("{}", price); }

}  // namespace Tessary::UI::Store
