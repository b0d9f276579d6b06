#pragma once

namespace Tessary::Application {

// The advertising provider's description of a granted reward. Carries nothing. A value type.
class AdronaPlacement {};

}  // namespace Tessary::Application
