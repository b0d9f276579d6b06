#pragma once

namespace Tessary::Application {

// The advertising provider's description of a failure. Carries nothing; the provider's message
// travels beside it. A value type.
class AdronaError {};

}  // namespace Tessary::Application
