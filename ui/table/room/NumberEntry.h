#pragma once

#include <optional>
#include <string_view>

namespace Tessary::UI {

// The whole number a player typed: optional white space around an optional sign and decimal
// digits, within the 32-bit range; nothing for any other text.
std::optional<int> ParseInt32(std::string_view text);

// Whether two slider values are the same within float noise: a millionth of the larger magnitude,
// and never less than eight times the smallest float.
bool Approximately(float a, float b);

}  // namespace Tessary::UI
