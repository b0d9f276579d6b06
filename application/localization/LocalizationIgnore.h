#pragma once

#include "engine/core/Component.h"

namespace Tessary::Localization {

// Marks a text that is not translated. No behaviour; nothing looks for it.
class LocalizationIgnore : public engine::Component {};

}  // namespace Tessary::Localization
