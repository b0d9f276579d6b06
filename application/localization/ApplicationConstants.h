#pragma once

namespace Tessary::Localization {

// Keys and defaults of the interface language and the text table, shared by the localization
// service and the views that pick a language.
struct ApplicationConstants {
    // The store key of the chosen language code (the key is the two letters "en" themselves).
    static constexpr const char* LANGUAGE_KEY = "en";
    // The language used while none is stored.
    static constexpr const char* DEFAULT_LANGUAGE = "en";
    // The store key of the float written after each text table taken from the administration server.
    static constexpr const char* LocalizationVersion = "Localization Version";
};

}  // namespace Tessary::Localization
