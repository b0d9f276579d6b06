#pragma once

namespace Tessary::UI {

// The pictures of the settings, sign-in and statistics pages, drawn by code the first time each is
// asked for (registered as sprite generators):
// - "Settings_Key", "Settings_NewPlayer": the sign-in and registration cards. 200 x 200.
// - "Settings_Mail": the letter of the password reset. 200 x 200.
// - "Settings_Gear": a cog on a round plate, the main menu's settings button. 128 x 128.
// - "Statistics_Ring": a white ring to tint and fill radially (the win share), and
//   "Statistics_RingTrack", the groove under it. 256 x 256.
// Main thread only.
class SettingsSprites {
public:
    // Registers every generator (again is harmless).
    static void Register();
};

}  // namespace Tessary::UI
