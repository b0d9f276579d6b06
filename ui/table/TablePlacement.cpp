/*
 * Works out one placement at a time: PlaceTile copies the previous state, lets the tile's side
 * pick an arm and perhaps turn it, then moves that arm's marker and derives the pose from it. The
 * turn has to come before the move, because the move reads the arm's direction. What must outlast
 * a single state, such as the doubles' positions and the spinner's centre, goes through the
 * caller's TableLayoutMemory. LayOnArm leaves the marker one grid unit inside the outer edge of
 * the tile, taking a tile as 4 by 2 units, and its step lengths rest on that.
 */
#include "ui/table/TablePlacement.h"

#include "engine/core/Log.h"
#include "foundation/serialization/EnumNames.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace Tessary::UI {

using Gameplay::GameSide;

namespace {

// The 101 rules turn the spinner's arms this far from its centre, the telephone rules this far
// from the origin.
constexpr float DOMINO101_ARM_LENGTH = 5.0f;
constexpr float TELEPHONE_ARM_LENGTH = 13.0f;
// An L or R arm turns once the line is wider than this, and runs outward again once it is
// higher than this.
constexpr float LINE_TURN_WIDTH = 25.0f;
constexpr float LINE_TURN_HEIGHT = 11.0f;

// A vector as the engine's two-component text: "(x.xx, y.yy)".
std::string VectorText(glm::vec2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
// The shortest text that reads back as the same float, with a point.
std::string FloatText(float value) { return fmt::format("{}", value); }
const char* BoolText(bool value) { return value ? "True" : "False"; }

glm::vec2 ToVec(glm::ivec2 v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// The per-placement facts every step below reads.
struct Lay {
    TableRules rules;
    // Borrowed from PlaceTile's caller, so a Lay must not outlive that call.
    const PlacementInput& input;
    bool isDouble;
    int arm = ArmL;
    // Set for sides T and B even after the arm has turned to run along x; LayOnArm then leaves out
    // the half turn it gives the main line.
    bool vertical = false;
};

// Both limits are tested on the markers as the last placement left them. With L at x = -13 and R
// at x = 13 the width is 26, so a non-double on L heads down; once L is 12 units below R the
// height passes 11 and the arm runs left again. The height test comes second so that it wins while
// the line is still too wide.
void TurnLineArm(TableState& state, const Lay& lay, glm::ivec2 sideways, glm::ivec2 outward) {
    glm::vec2 left = state.currentPosition[ArmL];
    glm::vec2 right = state.currentPosition[ArmR];
    float width = right.x - left.x;
    float height = right.y - left.y;
    int arm = lay.arm;
    if (!lay.isDouble && width > LINE_TURN_WIDTH && !state.wasDouble[arm]) state.direction[arm] = sideways;
    if (!lay.isDouble && height > LINE_TURN_HEIGHT && !state.wasDouble[arm]) state.direction[arm] = outward;
}

// Places the T and B markers together, one unit either side of the spinner's centre, whichever of
// the two sides was played. The centre is looked up by the pip that a T tile has in T and a B tile
// in B; if no double of that value is recorded, the arm's present marker stands in and is
// recorded. A centre of (6, 0) with a spinner across the line gives T at (6, 1) and B at (6, -1),
// and the directions stay as they were.
void SetUpSpinnerArms(TableState& state, TableLayoutMemory& memory, const Lay& lay) {
    bool top = lay.arm == ArmT;
    bool telephone = lay.rules == TableRules::Telephone;
    int key = top ? lay.input.T : lay.input.B;
    if (!memory.doublesPos.contains(key)) {
        memory.doublesPos[key] = state.currentPosition[lay.arm];
        if (telephone && !top) engine::Log::Warning("Check game S");
    }
    glm::vec2 centre = memory.doublesPos[key];
    bool horizontal = memory.spinnerRotation && SpinnerIsHorizontal(*memory.spinnerRotation);
    if (horizontal) {
        state.currentPosition[ArmT] = centre + glm::vec2{-1.0f, 0.0f};
        state.currentPosition[ArmB] = centre + glm::vec2{1.0f, 0.0f};
        state.direction[ArmT] = {-1, 0};
        state.direction[ArmB] = {1, 0};
    } else {
        state.currentPosition[ArmT] = centre + glm::vec2{0.0f, 1.0f};
        state.currentPosition[ArmB] = centre + glm::vec2{0.0f, -1.0f};
    }
    if (telephone && top) {
        if (horizontal) {
            engine::Log::Warning(VectorText(state.currentPosition[ArmT]) + " " + VectorText(centre) +
                                 VectorText({-1.0f, 0.0f}));
            engine::Log::Warning("GAMESIDE WQ");
        } else {
            engine::Log::Warning("GAMESIDE SD");
        }
    }
    if (telephone && !top) engine::Log::Warning(horizontal ? "Check game A" : "Check game D");
    memory.spinnerCentre = centre;
    state.telephoneIsSet = true;
    (top ? memory.telephoneIsSetTop : memory.telephoneIsSetBottom) = true;
}

// Bends a spinner arm sideways once it is long enough; arms of a spinner lying along the line
// already run along x and are left alone. Under the 101 rules, with the centre at y = 0,
// non-doubles on T find the marker at 1, 5 and 9, so the third is the first past the limit of 5
// and heads left. A double does not turn the arm, nor does the tile right after one.
void TurnSpinnerArm(TableState& state, const TableLayoutMemory& memory, const Lay& lay) {
    bool top = lay.arm == ArmT;
    if (!memory.spinnerRotation) {
        engine::Log::Warning(fmt::format("No view shows the spinner: the {} arm turns as from a spinner across the line",
                                         top ? "T" : "B"));
    } else if (SpinnerIsHorizontal(*memory.spinnerRotation)) {
        return;
    }
    bool telephone = lay.rules == TableRules::Telephone;
    float from = telephone ? 0.0f : memory.spinnerCentre.y;
    float limit = telephone ? TELEPHONE_ARM_LENGTH : DOMINO101_ARM_LENGTH;
    float y = state.currentPosition[lay.arm].y - from;
    bool pastLimit = top ? y > limit : y < -limit;
    if (!pastLimit || lay.isDouble || state.wasDouble[lay.arm]) return;
    if (telephone && top) {
        engine::Log::Warning(FloatText(state.currentPosition[ArmT].y) + " " + BoolText(state.wasDouble[ArmT]) +
                             " was vertical " + BoolText(state.wasVertical[ArmT]));
        engine::Log::Warning("GAMESIDE Q");
    }
    if (telephone && !top) engine::Log::Warning("Check game W");
    state.direction[lay.arm] = top ? glm::ivec2{-1, 0} : glm::ivec2{1, 0};
}

// Picks the arm of the side and applies its rule; a side that is no end of the line is an error
// and goes on the L arm untested.
void ApplySideRule(TableState& state, TableLayoutMemory& memory, Lay& lay) {
    GameSide side = lay.input.side;
    switch (side) {
        case GameSide::C:
        case GameSide::F:
            lay.arm = ArmL;
            // Sends all four markers back to the origin, but keeps the directions and the bounding
            // box.
            state.currentPosition = {};
            return;
        case GameSide::L:
            lay.arm = ArmL;
            TurnLineArm(state, lay, {0, -1}, {-1, 0});
            return;
        case GameSide::R:
            lay.arm = ArmR;
            TurnLineArm(state, lay, {0, 1}, {1, 0});
            return;
        case GameSide::T:
        case GameSide::B:
            lay.arm = side == GameSide::T ? ArmT : ArmB;
            lay.vertical = true;
            if (lay.rules == TableRules::Telephone && side == GameSide::T)
                engine::Log::Warning("Current PositionY " + FloatText(state.currentPosition[ArmT].y));
            // One set-up serves both arms. Repeating it when the second side is first played would
            // pull the other arm's marker back to the spinner.
            if (!memory.telephoneIsSetTop && !memory.telephoneIsSetBottom) SetUpSpinnerArms(state, memory, lay);
            TurnSpinnerArm(state, memory, lay);
            return;
        default:
            lay.arm = ArmL;
            engine::Log::Error("Unexpected game side: " + Common::Serialization::EnumToString(side));
            return;
    }
}

// A crosswise double turned a quarter about the axis out of the table, in place of the template
// rotation.
constexpr float CROSSWISE_FIRST_DOUBLE = 90.0f;

// A crosswise double leaves the markers where they are, while a tile lying along the line moves L
// and R one unit outward. The next non-double on R is thus centred at x = 3 after a double and at
// x = 4 after a non-double.
void LayFirstTile(TableState& state, const Lay& lay, TilePose& pose, float templateRotation) {
    state.wasDouble.fill(lay.isDouble);
    state.wasVertical.fill(true);
    if (lay.isDouble) {
        pose.rotation = CROSSWISE_FIRST_DOUBLE;
        return;
    }
    state.currentPosition[ArmL] += ToVec(state.horizontalDirection[0]);
    state.currentPosition[ArmR] += ToVec(state.horizontalDirection[1]);
    pose.rotation = templateRotation;
}

// Overwrites all four markers, whatever the side rule did to them. The L and R ends take the
// tile's own double mark and the T and B arms the opposite one.
void LayFirstViewOfRunningGame(TableState& state, const Lay& lay, TilePose& pose, float templateRotation) {
    bool d = lay.isDouble;
    state.wasDouble = {d, d, !d, !d};
    state.wasVertical.fill(true);
    if (d)
        state.currentPosition = {glm::vec2{0.0f, 0.0f}, glm::vec2{0.0f, 0.0f}, glm::vec2{0.0f, 0.5f},
                                 glm::vec2{0.0f, -0.5f}};
    else
        state.currentPosition = {glm::vec2{-0.5f, 0.0f}, glm::vec2{0.5f, 0.0f}, glm::vec2{0.0f, 0.0f},
                                 glm::vec2{0.0f, 0.0f}};
    pose.rotation = d ? CROSSWISE_FIRST_DOUBLE : templateRotation;
}

// A non-double moves the marker 3 units to the tile's centre and 1 more beyond it; a double moves
// it 2 and stops at its centre. From R at x = 1 a non-double is centred at 4 and leaves the marker
// at 5, and a double after it is centred at 7.
void LayOnArm(TableState& state, const Lay& lay, TilePose& pose, float templateRotation) {
    int a = lay.arm;
    glm::vec2 step = ToVec(state.direction[a]);
    state.currentPosition[a] += step * (lay.isDouble ? 2.0f : 3.0f);
    pose.grid = state.currentPosition[a];
    if (!lay.isDouble) state.currentPosition[a] += step;

    bool alongX = state.direction[a].y == 0;
    // Non-doubles lie along the arm and doubles across it: no turn for a non-double along x or a
    // double on a vertical run, -90 for the other two. On the main line a vertical run adds a half
    // turn, so a non-double there ends at 90.
    float turn = (!lay.isDouble && alongX) || (lay.isDouble && !alongX) ? 0.0f : -90.0f;
    if (!lay.vertical && !alongX) turn += 180.0f;
    pose.rotation = templateRotation + turn;

    // The box grows by the marker, not by the tile's edges, and just for the arm that moved.
    glm::vec2 marker = state.currentPosition[a];
    glm::vec2& low = state.maxPosition[0];
    glm::vec2& high = state.maxPosition[1];
    if (marker.x < low.x) low.x = marker.x;
    if (marker.y < low.y) low.y = marker.y;
    if (marker.x > high.x) high.x = marker.x;
    if (marker.y > high.y) high.y = marker.y;
    state.wasDouble[a] = lay.isDouble;
}

}  // namespace

bool SpinnerIsHorizontal(float worldRotation) {
    // Converting a NaN or an infinity to int is undefined, so such angles leave here.
    if (!std::isfinite(worldRotation)) return false;
    float angle = std::fmod(worldRotation, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    // The fraction is dropped, not rounded: 180.7 counts as along the line, 179.9 as across it.
    int degrees = static_cast<int>(angle);
    return degrees == 0 || degrees == 180;
}

Placement PlaceTile(TableRules rules, const TableLayoutSettings& settings, const TableState& last,
                    TableLayoutMemory& memory, const PlacementInput& input) {
    Placement result;
    TableState& state = result.state;
    state = last.Clone();
    Lay lay{rules, input, input.T == input.B};
    ApplySideRule(state, memory, lay);

    if (input.firstTile)
        LayFirstTile(state, lay, result.pose, settings.templateRotation);
    else if (!input.tableHasTiles)
        LayFirstViewOfRunningGame(state, lay, result.pose, settings.templateRotation);
    else
        LayOnArm(state, lay, result.pose, settings.templateRotation);
    result.pose.position = result.pose.grid * settings.tileSize;

    // Once the spinner's arms are set up the recorded positions are frozen. For a double T equals
    // B, so either would do as the key.
    if (lay.isDouble && !memory.telephoneIsSetTop && !memory.telephoneIsSetBottom)
        memory.doublesPos[input.B] = state.currentPosition[lay.arm];
    return result;
}

}  // namespace Tessary::UI
