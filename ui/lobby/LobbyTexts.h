#pragma once

#include <string>

namespace Tessary::UI {

// The translation of a text id in the current language: "" when no localization service is
// registered, the id has no entry, or its entry has no text in this language. Main thread only.
std::string Translate(const std::string& textId);

}  // namespace Tessary::UI
