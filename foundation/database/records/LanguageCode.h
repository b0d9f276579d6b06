#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Localization {

// The interface languages the content knows; a value's name is its language code (values fixed).
enum class LanguageCode : int {
    uk = 0,
    en = 1,
    ru = 2,
    az = 3,
    si = 4,
};

constexpr auto EnumNames(LanguageCode) {
    using enum LanguageCode;
    return Common::Serialization::Names<LanguageCode>({{uk, "uk"}, {en, "en"}, {ru, "ru"}, {az, "az"}, {si, "si"}});
}

}  // namespace Tessary::Localization
