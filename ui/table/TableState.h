#pragma once

#include <glm/vec2.hpp>

#include <array>

namespace Tessary::UI {

// Index of an arm in every per-arm array of the layout: the two ends of the main line and the
// two arms that leave the spinner.
enum TableArm : int { ArmL = 0, ArmR = 1, ArmT = 2, ArmB = 3 };

// One snapshot of the line-of-play layout after a placement, in grid units (x right, y up).
// A plain value; the table view keeps one per placement, the laid view beside it.
class TableState {
public:
    // The end marker of each arm: the point from which the next tile of that arm is placed.
    std::array<glm::vec2, 4> currentPosition{};
    // Bounding box of every end marker laid so far: [0] the minimum corner, [1] the maximum.
    std::array<glm::vec2, 2> maxPosition{glm::vec2{-1.0f, 0.0f}, glm::vec2{1.0f, 0.0f}};
    // The steps by which a first non-double moves the L and R markers.
    std::array<glm::ivec2, 2> horizontalDirection{glm::ivec2{-1, 0}, glm::ivec2{1, 0}};
    // The direction in which each arm grows.
    std::array<glm::ivec2, 4> direction{glm::ivec2{-1, 0}, glm::ivec2{1, 0}, glm::ivec2{0, 1}, glm::ivec2{0, -1}};
    // The last tile laid on that arm was a double (a double neither turns an arm nor lets the next
    // tile of its arm turn it).
    std::array<bool, 4> wasDouble{};
    // Set to all true by the first tile; only a telephone warning reads it.
    std::array<bool, 4> wasVertical{};
    // Carried over by Clone; nothing sets it.
    bool timeToTurn = false;
    // The placement is a ghost: a possible move shown in grey.
    bool highlightState = false;
    // This placement set up the spinner's T and B arms.
    bool telephoneIsSet = false;

    // The state the next placement starts from: the arrays and timeToTurn copied, the three
    // per-placement marks as in a new state.
    TableState Clone() const;
};

}  // namespace Tessary::UI
