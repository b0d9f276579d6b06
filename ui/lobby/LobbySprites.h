#pragma once

#include <string>

namespace Tessary::UI {

// The pictures of the lobby, drawn by code the first time each is asked for (registered as sprite
// generators):
// - "Lobby_GameType_101", "Lobby_GameType_Telephone": cards of the two games, a line of tiles and
//   the telephone cross, with a band at the bottom for the name. CARD_WIDTH x CARD_HEIGHT.
// - "Lobby_Players_<n>" for n = 2..4: cards with n players around a table (two teams for 4).
// - "Lobby_Table_<n>" for n = 1..4: stacks of coins, higher for dearer tables. 200 x 150.
// - "Lobby_Public", "Lobby_Private": an open table and a lock, for the room choice. 200 x 200.
// - "Lobby_ArrowLeft", "Lobby_ArrowRight": the pickers' arrows. 96 x 96.
// - "Lobby_Panel": the set-up panels' background, dark green with a gold edge, sliced. 64 x 64.
// Main thread only.
class LobbySprites {
public:
    static constexpr int CARD_WIDTH = 320;
    static constexpr int CARD_HEIGHT = 260;
    // The share of a card's height its bottom band takes.
    static constexpr float CARD_BAND = 0.26f;

    // Registers every generator (again is harmless).
    static void Register();

    static std::string PlayersCard(int players) { return "Lobby_Players_" + std::to_string(players); }
    static std::string TableIcon(int tier) { return "Lobby_Table_" + std::to_string(tier); }
};

}  // namespace Tessary::UI
