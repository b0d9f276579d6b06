#pragma once

#include "engine/render/Sprite.h"

#include <string>

namespace Tessary::UI {

// The badges of the language picker, drawn by code the first time each is asked for: a round
// medal in the language's colour with its code in capitals ("EN"), BADGE_SIZE square, named
// "Language_<code>". Codes of letters the badge cannot draw get the medal alone. Main thread only.
class LanguageBadges {
public:
    static constexpr int BADGE_SIZE = 128;

    // The badge of `code` ("en", "ru", "uk", "az", "si").
    static engine::SpriteHandle Badge(const std::string& code);
    static std::string Name(const std::string& code) { return "Language_" + code; }
};

}  // namespace Tessary::UI
