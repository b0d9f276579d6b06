#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tween/AnimationCurve.h"

#include <glm/vec2.hpp>

namespace Tessary::UI {

// Where a seat sits at the table, seen from the local player: the local player's own seat at the
// bottom, the others clockwise.
enum class SeatKind { Bottom, Left, Top, Right };

// The templates of the table's seats, built in code.
class SeatTemplates {
public:
    // A hand tile: root "Domino Tile" (tagged so, 40 x 80, a TileView) -> hide-object (40 x 80,
    // fixed, so that its picture keeps its shape when the flight resizes the root) -> image
    // "Tile". The local player's tile also carries the drag (a click and a drag's start touch it).
    static engine::Prefab HandTile(bool local);
    // The spacing of a hand row by its number of tiles: 1 to 7 tiles stand 46 units apart, then
    // closer up to 38 units at 21 tiles, so a whole boneyard drawn still fits the row's room.
    static engine::AnimationCurve HandSpacing();
    // The scale of a seat's hand row: the local player's tiles are the largest.
    static float RowScale(SeatKind kind);
    // The seat's size at the table (canvas units).
    static glm::vec2 SeatSize(SeatKind kind);
    // Puts a seat at its place along the screen's edges, around the table (the parent covers
    // the screen).
    static void PlaceSeat(SeatKind kind, engine::GameObject& seat);
    // A seat: root "UserView <Kind>" (a UserView; "Bottom" is the local player's) -> "Seat" (what
    // the seat shows and hides): the avatar with the total score, the name, the score, the turn
    // timer, the gifts holder, the speech bubble, and "Hand" (a HandView, turned a quarter for the
    // side seats) with its row "Tiles" (a CustomGrid, its first child "Leading" skipped by the
    // layout), its containers "SpawnContainer" (placed and scaled as the row) and
    // "BoneyardContainer", and its hidden tile template. The statistics line, the team label and
    // the point dealt tiles fly in from are the scene's, set after the seat is made.
    static engine::Prefab Seat(SeatKind kind);
    // The local player's voice panel: root "VoiceChat" (a VoiceChatHandler) -> "Panel" (shown
    // and hidden; starts hidden at scale 0) with "RecordingProgress" (a fill that grows while
    // recording, and a label), "Send" and "Cancel".
    static engine::Prefab VoicePanel();
    // The hold-to-record voice button (a HoldButton with a microphone).
    static engine::Prefab VoiceButton();
};

}  // namespace Tessary::UI
