#pragma once

#include "engine/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Tessary::Localization {

// The interface languages the content knows; a value's name is its language code (values fixed).
enum class LanguageCode {
    uk = 0,
    en = 1,
    ru = 2,
    az = 3,
    si = 4,
};

}  // namespace Tessary::Localization

template <>
struct engine::EnumNames<Tessary::Localization::LanguageCode> {
    using E = Tessary::Localization::LanguageCode;
    static constexpr std::array<std::pair<E, std::string_view>, 5> values{{
        {E::uk, "uk"},
        {E::en, "en"},
        {E::ru, "ru"},
        {E::az, "az"},
        {E::si, "si"},
    }};
};
