/*
 * Checks where tiles land on the table, when an arm of the line turns and how the table is scaled
 * and moved to fit. Whole sequences go through TableLayout, which keeps the states, the ghosts and
 * a memory of doubles and the spinner. Turns are tested on PlaceTile directly, from a hand-made
 * state, with each placement's state fed into the next and one memory shared between them.
 * Expected values are in grid units, with y growing towards the T arm. FitTable is also tested
 * alone on plain boxes.
 */
#include "ui/table/TableFitting.h"
#include "ui/table/TableLayout.h"
#include "ui/table/TablePlacement.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Server::Data::Tile;
using Tessary::Gameplay::GameSide;
using namespace Tessary::UI;
using engine::LogLevel;

// Tolerance for grid units, table units and degrees alike.
constexpr float EPS = 1e-4f;
constexpr auto D101 = TableRules::Domino101;
constexpr auto PHONE = TableRules::Telephone;

// One placement of a sequence: the tile, its side and the step's spinner (0|0 style: -1 = none).
struct Move {
    int T;
    int B;
    GameSide side;
    // Names the double by one half, so 6 means 6|6. Since 0 is a valid half, the absence of a
    // spinner needs a negative value.
    int spinner = -1;
};

// Lays the moves in order on a fresh table and returns the last laid tile.
LaidTile LayAll(TableLayout& layout, TableRules rules, const std::vector<Move>& moves) {
    LaidTile last;
    for (const Move& move : moves) {
        Tile spinner(move.spinner, move.spinner);
        // Copies the result, so the returned tile does not depend on the layout's storage. The
        // spinner is passed just when the move names one; otherwise the layout gets a null
        // pointer.
        last = layout.Lay(rules, Tile(move.T, move.B), move.side, move.spinner >= 0 ? &spinner : nullptr);
    }
    return last;
}

void ExpectVec(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
}

// A table whose line already runs to the given L and R markers, with a laid tile on it.
TableState LineState(glm::vec2 left, glm::vec2 right) {
    TableState state;
    state.currentPosition[ArmL] = left;
    state.currentPosition[ArmR] = right;
    // Taken component by component, as lower and upper corner. Markers at (-13, 0) and (13, 12)
    // give a box 26 wide and 12 high, and these two sizes decide whether the L and R arms turn.
    state.maxPosition = {glm::min(left, right), glm::max(left, right)};
    // The same value that a first tile leaves on every arm, as FirstTileMarksEveryArm checks.
    state.wasVertical.fill(true);
    return state;
}

// Describes a tile that joins a line already on the table. A test for the opening of a game has to
// change the two flags itself.
PlacementInput Input(int T, int B, GameSide side) {
    PlacementInput input;
    input.T = T;
    input.B = B;
    input.side = side;
    input.firstTile = false;
    input.tableHasTiles = true;
    return input;
}

// ---------------------------------------------------------------------------------------------
// Sequences laid on a fresh table: the pose of the last tile and the fit after it.

struct SequenceCase {
    const char* name;
    TableRules rules;
    std::vector<Move> moves;
    // Pose of the last tile alone; the tiles before it are there to bring the markers into place.
    glm::vec2 grid;
    float rotation;
    // The smaller of 1 / (width + 1) and 1 / (2 * height) of the box that the line fills, at the
    // default settings.
    float scale;
    glm::vec2 table;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class LayoutSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

// A marker is the point from which an arm continues. A non-double is centred 3 units past it and
// moves it 4; a double is centred 2 past it and the marker stays at that centre. So 3|5 leaves 1
// on the right, 6|3 lies at 4 and leaves 5, and 6|6 lies at 7. On the T arm of a spinner at the
// origin the marker starts at 1, which gives tiles at 4 and 8.
TEST_P(LayoutSequenceTest, LastTileLiesWhereTheRulesPutIt) {
    const SequenceCase& c = GetParam();
    testsupport::LogCapture logs;
    TableLayout layout;
    LaidTile last = LayAll(layout, c.rules, c.moves);
    ExpectVec(last.pose.grid, c.grid, "grid");
    ExpectVec(last.pose.position, c.grid * 21.0f, "table-space position");
    EXPECT_NEAR(last.pose.rotation, c.rotation, EPS);
    // The box includes the markers. For the 101 T arm that turned left it runs from -4 to 1 in x
    // and 0 to 9 in y: the scale is 1 / 18, and the shift is 1.5 * 21 / 18 = 1.75 in x and -4.5 *
    // 21 / 18 = -5.25 in y.
    TableFit fit = layout.Fit();
    EXPECT_NEAR(fit.scale, c.scale, 1e-6f);
    ExpectVec(fit.position, c.table, "table position");
    EXPECT_EQ(logs.Errors(), 0);
}

// First 3|5 leaves the markers at -1 and 1; the first double 6|6 lies across at the origin.
const std::vector<SequenceCase> sequenceCases = {
    {"FirstNonDoubleAtOrigin", D101, {{3, 5, GameSide::C}}, {0, 0}, 0, 1.0f / 3, {0, 0}},
    {"NonDoubleAfterFirstAtFour", D101, {{3, 5, GameSide::C}, {6, 3, GameSide::R}}, {4, 0}, 0, 1.0f / 7, {-6, 0}},
    {"DoubleAfterThatAtSevenAcross",
     D101,
     {{3, 5, GameSide::C}, {6, 3, GameSide::R}, {6, 6, GameSide::R}},
     {7, 0},
     -90,
     1.0f / 9,
     {-7, 0}},
    {"FirstDoubleAcrossAtOrigin", D101, {{6, 6, GameSide::C}}, {0, 0}, 90, 1.0f / 3, {0, 0}},
    {"NonDoubleAfterFirstDoubleAtThree", D101, {{6, 6, GameSide::C}, {1, 6, GameSide::R}}, {3, 0}, 0, 1.0f / 6,
     {-5.25f, 0}},
    {"NonDoubleOnLeftAtMinusFour", D101, {{3, 5, GameSide::C}, {5, 2, GameSide::L}}, {-4, 0}, 0, 1.0f / 7, {6, 0}},
    // A spinner across the line at the origin: its T arm starts one unit up.
    {"FirstTopTileFourAboveTheSpinner",
     D101,
     {{6, 6, GameSide::C}, {6, 1, GameSide::T, 6}},
     {0, 4},
     -90,
     1.0f / 10,
     {0, -5.25f}},
    {"SecondTopTileAtEight",
     D101,
     {{6, 6, GameSide::C}, {6, 1, GameSide::T, 6}, {1, 2, GameSide::T, 6}},
     {0, 8},
     -90,
     1.0f / 18,
     {0, -5.25f}},
    {"Domino101TopArmTurnsLeftPastFive",
     D101,
     {{6, 6, GameSide::C}, {6, 1, GameSide::T, 6}, {1, 2, GameSide::T, 6}, {2, 3, GameSide::T, 6}},
     {-3, 9},
     0,
     1.0f / 18,
     {1.75f, -5.25f}},
    {"TelephoneTopArmStillStraightAtSixteen",
     PHONE,
     {{6, 6, GameSide::C},
      {6, 1, GameSide::T, 6},
      {1, 2, GameSide::T, 6},
      {2, 3, GameSide::T, 6},
      {3, 4, GameSide::T, 6}},
     {0, 16},
     -90,
     1.0f / 34,
     {0, -5.25f}},
    {"TelephoneTopArmTurnsOnlyPastThirteen",
     PHONE,
     {{6, 6, GameSide::C},
      {6, 1, GameSide::T, 6},
      {1, 2, GameSide::T, 6},
      {2, 3, GameSide::T, 6},
      {3, 4, GameSide::T, 6},
      {4, 5, GameSide::T, 6}},
     {-3, 17},
     0,
     1.0f / 34,
     {1.75f * 18 / 34, -5.25f}},
    {"Domino101BottomArmTurnsRightPastMinusFive",
     D101,
     {{6, 6, GameSide::C}, {1, 6, GameSide::B, 6}, {2, 1, GameSide::B, 6}, {3, 2, GameSide::B, 6}},
     {3, -9},
     0,
     1.0f / 18,
     {-1.75f, 5.25f}},
    {"TelephoneBottomArmTurnsOnlyPastMinusThirteen",
     PHONE,
     {{6, 6, GameSide::C},
      {1, 6, GameSide::B, 6},
      {2, 1, GameSide::B, 6},
      {3, 2, GameSide::B, 6},
      {4, 3, GameSide::B, 6},
      {5, 4, GameSide::B, 6}},
     {3, -17},
     0,
     1.0f / 34,
     {-1.75f * 18 / 34, 5.25f}},
    // The first B placement set the arms up; a T placement after it does no set-up of its own.
    {"TopAfterBottomUsesTheArmsAlreadySetUp",
     D101,
     {{6, 6, GameSide::C}, {1, 6, GameSide::B, 6}, {6, 2, GameSide::T, 6}},
     {0, 4},
     -90,
     1.0f / 20,
     {0, 0}},
    // A double on the T arm lies across it and keeps the next tile from turning it.
    {"DoubleOnTopArmAcrossAndNoTurnAfterIt",
     D101,
     {{6, 6, GameSide::C}, {6, 1, GameSide::T, 6}, {1, 2, GameSide::T, 6}, {2, 2, GameSide::T, 6},
      {2, 3, GameSide::T, 6}},
     {0, 14},
     -90,
     1.0f / 30,
     {0, -5.25f}},
    {"DoubleOnTopArmIsAcross",
     D101,
     {{6, 6, GameSide::C}, {6, 1, GameSide::T, 6}, {1, 2, GameSide::T, 6}, {2, 2, GameSide::T, 6}},
     {0, 11},
     0,
     1.0f / 22,
     {0, -5.25f}},
    // C or F restarts every marker at the origin; the tile then goes on the L arm.
    {"FirstSlotRestartsTheMarkers",
     D101,
     {{3, 5, GameSide::C}, {6, 3, GameSide::R}, {4, 4, GameSide::F}},
     {-2, 0},
     -90,
     1.0f / 8,
     {-3.9375f, 0}},
};

// The names must be unique and made of letters, digits or underscores, as GoogleTest builds the
// test names from them.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutSequenceTest, ::testing::ValuesIn(sequenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Placements from a line laid out by hand: the L and R arms' turns.

struct LineCase {
    const char* name;
    // The two markers also span the starting box, so they set both where the next tile goes and
    // how wide and high the line already is.
    glm::vec2 left;
    glm::vec2 right;
    std::vector<Move> moves;  // laid one after another from the hand-made line
    glm::vec2 grid;
    float rotation;
    glm::vec2 marker;  // the marker of the last tile's arm afterwards
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineTurnTest : public ::testing::TestWithParam<LineCase> {};

// Each move starts from the state the last one returned, so a marker, a turn or a double carries
// over just as in a game. The memory is passed along too, although these L and R moves need no
// spinner.
TEST_P(LineTurnTest, ArmsTurnWhereTheLineOutgrowsTheTable) {
    const LineCase& c = GetParam();
    TableLayoutMemory memory;
    Placement placement{LineState(c.left, c.right), {}};
    for (const Move& move : c.moves)
        placement = PlaceTile(D101, {}, placement.state, memory, Input(move.T, move.B, move.side));
    // Picks the marker of the arm that received the last tile. The cases use no sides other than L
    // and R.
    int arm = c.moves.back().side == GameSide::L ? ArmL : ArmR;
    ExpectVec(placement.pose.grid, c.grid, "grid");
    EXPECT_NEAR(placement.pose.rotation, c.rotation, EPS);
    ExpectVec(placement.state.currentPosition[arm], c.marker, "marker");
}

// A line from -13 to 13 is 26 wide, over the limit of 25, so the next non-double turns: from (13,
// 0) it lies at (13, 3) and leaves the marker at (13, 4). At exactly 25 it goes straight on. Two
// more tiles bring the marker to (13, 12); that height is over 11, so the arm runs outward again
// to (16, 12). A double does not turn, and neither does the first tile after it.
const std::vector<LineCase> lineCases = {
    {"RightTurnsUpPastWidth25", {-13, 0}, {13, 0}, {{4, 6, GameSide::R}}, {13, 3}, 90, {13, 4}},
    {"LeftTurnsDownPastWidth25", {-13, 0}, {13, 0}, {{6, 4, GameSide::L}}, {-13, -3}, 90, {-13, -4}},
    {"RightStaysAtWidth25", {-12, 0}, {13, 0}, {{4, 6, GameSide::R}}, {16, 0}, 0, {17, 0}},
    {"DoubleDoesNotTurn", {-13, 0}, {13, 0}, {{6, 6, GameSide::R}}, {15, 0}, -90, {15, 0}},
    {"NonDoubleAfterDoubleDoesNotTurn", {-13, 0}, {13, 0}, {{6, 6, GameSide::R}, {1, 6, GameSide::R}}, {18, 0}, 0,
     {19, 0}},
    {"SecondNonDoubleAfterDoubleTurns", {-13, 0}, {13, 0},
     {{6, 6, GameSide::R}, {1, 6, GameSide::R}, {2, 1, GameSide::R}}, {19, 3}, 90, {19, 4}},
    {"DoubleOnTurnedArmLiesAlongIt", {-13, 0}, {13, 0}, {{4, 6, GameSide::R}, {4, 4, GameSide::R}}, {13, 6}, 180,
     {13, 6}},
    {"RightRunsOutwardPastHeight11", {-13, 0}, {13, 0},
     {{4, 6, GameSide::R}, {1, 4, GameSide::R}, {2, 1, GameSide::R}, {3, 2, GameSide::R}}, {16, 12}, 0, {17, 12}},
    {"RightStaysOutwardThoughWidthFiresFirst", {-13, 0}, {13, 0},
     {{4, 6, GameSide::R}, {1, 4, GameSide::R}, {2, 1, GameSide::R}, {3, 2, GameSide::R}, {5, 3, GameSide::R}},
     {20, 12}, 0, {21, 12}},
    {"LeftRunsOutwardPastHeight11", {-13, 0}, {13, 0},
     {{6, 4, GameSide::L}, {4, 1, GameSide::L}, {1, 2, GameSide::L}, {2, 3, GameSide::L}}, {-16, -12}, 0,
     {-17, -12}},
    // A line already higher than 11 sends a fresh L tile straight on outward.
    {"HighLineSendsLeftOutwardAtOnce", {-13, 0}, {13, 12}, {{6, 4, GameSide::L}}, {-16, 0}, 0, {-17, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineTurnTest, ::testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The turned tile raises the box to 26 by 4. The width decides with 1 / (26 + 1), since 2 * 4 is
// smaller, and the centre at y = 2 gives -2 * 21 / 27 = -1.5556.
TEST(TableLayoutTest, FitOfTheTurnedRightArm) {
    TableLayoutMemory memory;
    Placement placement = PlaceTile(D101, {}, LineState({-13, 0}, {13, 0}), memory, Input(4, 6, GameSide::R));
    TableFit fit = FitTable({}, placement.state.maxPosition[0], placement.state.maxPosition[1]);
    EXPECT_FLOAT_EQ(fit.scale, 1.0f / 27);
    EXPECT_NEAR(fit.position.x, 0.0f, EPS);
    EXPECT_NEAR(fit.position.y, -1.5556f, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// The spinner's arms.

struct SpinnerCase {
    const char* name;
    TableRules rules;
    // Stored as the place of the double 4|4, which is where the arms look for their start.
    glm::vec2 spinner;
    // Empty means that no laid tile shows the spinner, which must be handled like a spinner across
    // the line.
    std::optional<float> spinnerRotation;
    std::vector<Move> moves;  // T or B placements keyed by the spinner's 4
    std::vector<glm::vec2> grids;
    std::vector<float> rotations;
};

void PrintTo(const SpinnerCase& c, std::ostream* os) { *os << c.name; }

class SpinnerArmTest : public ::testing::TestWithParam<SpinnerCase> {};

// The arms start one unit from the spinner's centre and are set up by the first T or B move. Later
// moves find them ready in the memory, so the order of the moves matters.
TEST_P(SpinnerArmTest, ArmsLeaveTheSpinnerAndTurn) {
    const SpinnerCase& c = GetParam();
    testsupport::LogCapture logs;
    TableLayoutMemory memory;
    memory.doublesPos[4] = c.spinner;
    memory.spinnerRotation = c.spinnerRotation;
    // The box is 36 by 12, over both limits of the L and R arms. The first T and B tiles still go
    // straight, which shows that those limits do not apply to them.
    Placement placement{LineState({-13, 0}, {23, 12}), {}};
    // The loop indexes both lists by move, so a case with a missing expectation has to stop here.
    ASSERT_EQ(c.moves.size(), c.grids.size());
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        const Move& move = c.moves[i];
        placement = PlaceTile(c.rules, {}, placement.state, memory, Input(move.T, move.B, move.side));
        ExpectVec(placement.pose.grid, c.grids[i], "tile " + std::to_string(i));
        EXPECT_NEAR(placement.pose.rotation, c.rotations[i], EPS) << "tile " << i;
    }
    EXPECT_EQ(logs.Errors(), 0);
}

// From a spinner at (19, 12) the T arm starts at 13, its first tile lies at 16 and leaves the
// marker at 17. In 101 that is 5 above the spinner, which is not past the limit, so the second
// tile lies at 20; the marker at 21 is 9 above, and the third turns left to (16, 21). The
// telephone rule compares 17 itself with 13 and turns one tile earlier.
const std::vector<SpinnerCase> spinnerCases = {
    // The 101 thresholds count from the spinner's centre, so an arm never turns back onto the line.
    {"Domino101TopCountsFromTheSpinner", D101, {19, 12}, -90.0f,
     {{4, 1, GameSide::T}, {1, 2, GameSide::T}, {2, 3, GameSide::T}}, {{19, 16}, {19, 20}, {16, 21}}, {-90, -90, 0}},
    {"Domino101BottomCountsFromTheSpinner", D101, {19, 12}, 270.0f,
     {{1, 4, GameSide::B}, {2, 1, GameSide::B}, {3, 2, GameSide::B}}, {{19, 8}, {19, 4}, {22, 3}}, {-90, -90, 0}},
    // The telephone thresholds stay at 13 from the origin.
    {"TelephoneTopCountsFromTheOrigin", PHONE, {19, 12}, -90.0f, {{4, 1, GameSide::T}, {1, 2, GameSide::T}},
     {{19, 16}, {16, 17}}, {-90, 0}},
    // A spinner along the line sends its arms left and right, and they never turn.
    {"HorizontalSpinnerArmsRunSideways", D101, {13, 6}, 180.0f,
     {{4, 2, GameSide::T}, {2, 3, GameSide::T}, {3, 1, GameSide::T}, {1, 5, GameSide::T}},
     {{9, 6}, {5, 6}, {1, 6}, {-3, 6}}, {0, 0, 0, 0}},
    {"HorizontalSpinnerBottomArmRunsRight", D101, {13, 6}, 0.0f, {{3, 4, GameSide::B}, {5, 5, GameSide::B}},
     {{17, 6}, {20, 6}}, {0, -90}},
    // No view shows the spinner: the arms are laid and turned as from a spinner across the line.
    {"NoSpinnerViewLaysAsVertical", D101, {0, 0}, std::nullopt,
     {{4, 1, GameSide::T}, {1, 2, GameSide::T}, {2, 3, GameSide::T}}, {{0, 4}, {0, 8}, {-3, 9}}, {-90, -90, 0}},
    {"NonFiniteAngleIsVertical", D101, {0, 0}, std::numeric_limits<float>::infinity(),
     {{4, 1, GameSide::T}, {1, 2, GameSide::T}, {2, 3, GameSide::T}}, {{0, 4}, {0, 8}, {-3, 9}}, {-90, -90, 0}},
    {"NaNAngleIsVertical", D101, {0, 0}, std::numeric_limits<float>::quiet_NaN(),
     {{1, 4, GameSide::B}, {2, 1, GameSide::B}, {3, 2, GameSide::B}}, {{0, -4}, {0, -8}, {3, -9}}, {-90, -90, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpinnerArmTest, ::testing::ValuesIn(spinnerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first T or B tile sets up both arms and marks its state; the next one finds them ready and
// does not. That is why B already has its marker at (7, -1) after the T move, and why the B
// placement leaves telephoneIsSet false.
TEST(TableLayoutTest, ArmsAreSetUpOnceFromTheRecordedDouble) {
    TableLayoutMemory memory;
    memory.doublesPos[4] = {7, 0};
    memory.spinnerRotation = -90.0f;
    Placement top = PlaceTile(D101, {}, LineState({-5, 0}, {7, 0}), memory, Input(4, 1, GameSide::T));
    EXPECT_TRUE(top.state.telephoneIsSet);
    EXPECT_TRUE(memory.telephoneIsSetTop);
    EXPECT_FALSE(memory.telephoneIsSetBottom);
    ExpectVec(top.state.currentPosition[ArmB], {7, -1}, "B arm starts below the spinner");
    Placement bottom = PlaceTile(D101, {}, top.state, memory, Input(1, 4, GameSide::B));
    EXPECT_FALSE(bottom.state.telephoneIsSet);
    EXPECT_FALSE(memory.telephoneIsSetBottom);
    ExpectVec(bottom.pose.grid, {7, -4}, "B tile");
}

// With no place known for the double, the arm's own marker (2, -3) stands in for the spinner's
// centre and is recorded as such. The arm then starts at -4, and the tile lies 3 further down at
// -7.
TEST(TableLayoutTest, SetUpWithoutARecordedDoubleStartsAtTheArmsMarker) {
    TableLayoutMemory memory;
    memory.spinnerRotation = 90.0f;
    TableState state = LineState({-5, 0}, {7, 0});
    state.currentPosition[ArmB] = {2, -3};
    Placement bottom = PlaceTile(D101, {}, state, memory, Input(1, 4, GameSide::B));
    ExpectVec(memory.doublesPos.at(4), {2, -3}, "recorded from the B marker");
    ExpectVec(bottom.pose.grid, {2, -7}, "B tile");
}

TEST(TableLayoutTest, DoublesAreRecordedUntilTheArmsAreSetUp) {
    TableLayout layout;
    // The 6|6 is 2 past the R marker at 5, and the 5|5 is 2 past the L marker at -1.
    LayAll(layout, D101, {{3, 5, GameSide::C}, {6, 3, GameSide::R}, {6, 6, GameSide::R}, {5, 5, GameSide::L}});
    ExpectVec(layout.Memory().doublesPos.at(6), {7, 0}, "6|6");
    ExpectVec(layout.Memory().doublesPos.at(5), {-3, 0}, "5|5");
    Tile spinner(6, 6);
    layout.Lay(D101, Tile(6, 2), GameSide::T, &spinner);
    // The T tile before this set up the arms, and from then on a new double cannot become the
    // spinner, so 3|3 leaves no entry.
    layout.Lay(D101, Tile(3, 3), GameSide::L, &spinner);
    EXPECT_FALSE(layout.Memory().doublesPos.contains(3));
}

TEST(TableLayoutTest, SpinnerIsTheFirstLaidTileShowingTheStepsDouble) {
    testsupport::LogCapture logs;
    TableLayout layout;
    // The spinner is named in the step that lays it: no laid tile shows it yet.
    LayAll(layout, D101, {{3, 6, GameSide::C}, {6, 6, GameSide::L, 6}});
    EXPECT_FALSE(layout.Memory().spinnerRotation.has_value());
    // Found on the next step: laid across the line, -90 degrees.
    layout.Lay(D101, Tile(6, 2), GameSide::T, nullptr);
    EXPECT_FALSE(layout.Memory().spinnerRotation.has_value()) << "a step with no spinner keeps the last";
    EXPECT_EQ(logs.Count(LogLevel::Warning, "No view shows the spinner"), 1);
    Tile spinner(6, 6);
    layout.Lay(D101, Tile(2, 1), GameSide::T, &spinner);
    ASSERT_TRUE(layout.Memory().spinnerRotation.has_value());
    EXPECT_FLOAT_EQ(*layout.Memory().spinnerRotation, -90.0f);
    // A spinner argument whose halves differ is ignored, so the angle found before stays in the
    // memory.
    Tile notADouble(2, 1);
    layout.Lay(D101, Tile(3, 3), GameSide::R, &notADouble);
    EXPECT_FLOAT_EQ(*layout.Memory().spinnerRotation, -90.0f) << "a non-double names no spinner";
}

TEST(TableLayoutTest, SpinnerAngleIncludesTheParentsRotation) {
    // The spinner's direction is judged by its angle on the screen, so the parent's rotation is
    // added to the tile's own: -90 + 90 = 0, which counts as along the screen. The arm then starts
    // at (-4, 0) and its tile lies 3 further left.
    TableLayoutSettings settings;
    settings.parentWorldRotation = 90.0f;
    TableLayout layout(settings);
    // 6|6 lies across the line (-90 locally) but the table is turned a quarter: along the screen.
    Tile spinner(6, 6);
    LayAll(layout, D101, {{3, 6, GameSide::C}, {6, 6, GameSide::L}});
    const LaidTile& top = layout.Lay(D101, Tile(6, 2), GameSide::T, &spinner);
    EXPECT_FLOAT_EQ(*layout.Memory().spinnerRotation, 0.0f);
    ExpectVec(top.pose.grid, {-7, 0}, "T arm runs left of the spinner at (-3, 0)");
}

// An infinite parent rotation makes the summed angle useless. The arms must fall back to a spinner
// across the line and not pass the infinity on into a position.
TEST(TableLayoutTest, NonFiniteParentRotationCountsAsVertical) {
    TableLayoutSettings settings;
    settings.parentWorldRotation = std::numeric_limits<float>::infinity();
    TableLayout layout(settings);
    Tile spinner(6, 6);
    LayAll(layout, D101, {{6, 6, GameSide::C}, {6, 1, GameSide::R}});
    const LaidTile& top = layout.Lay(D101, Tile(6, 2), GameSide::T, &spinner);
    ExpectVec(top.pose.grid, {0, 4}, "T tile above the spinner");
}

struct AngleCase {
    float angle;
    bool horizontal;
};

TEST(TableLayoutTest, SpinnerOrientationByWholeDegrees) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<AngleCase> cases = {
        {0, true},       {180, true},  {180.7f, true}, {0.5f, true},   {360, true},  {540, true},
        {-180, true},    {-360, true}, {90, false},    {-90, false},   {270, false}, {359.5f, false},
        {-0.5f, false},  {1, false},   {179.9f, false}, {181, false},  {inf, false}, {-inf, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const AngleCase& c : cases) EXPECT_EQ(SpinnerIsHorizontal(c.angle), c.horizontal) << c.angle;
}

// ---------------------------------------------------------------------------------------------
// First views and odd sides.

TEST(TableLayoutTest, FirstViewOfARunningGame) {
    TableLayoutMemory memory;
    PlacementInput input = Input(3, 5, GameSide::R);
    // The move is not marked as the first tile, but the table shows none. The tile must then go to
    // the origin and ignore the markers at -9 and 9 of the state it was given.
    input.tableHasTiles = false;
    TableState old = LineState({-9, 0}, {9, 0});
    Placement single = PlaceTile(D101, {}, old, memory, input);
    ExpectVec(single.pose.grid, {0, 0}, "non-double at the origin");
    EXPECT_FLOAT_EQ(single.pose.rotation, 0.0f);
    // Half a unit from the centre, where a first tile laid on side C leaves its markers one unit
    // away.
    ExpectVec(single.state.currentPosition[ArmL], {-0.5f, 0}, "L");
    ExpectVec(single.state.currentPosition[ArmR], {0.5f, 0}, "R");
    ExpectVec(single.state.currentPosition[ArmT], {0, 0}, "T");
    EXPECT_EQ(single.state.wasDouble, (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(single.state.wasVertical, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(memory.doublesPos.empty());

    // The same placement with a double. It lies across the line, so the half unit goes to the T
    // and B markers, while L and R stay at the origin.
    input.T = input.B = 2;
    Placement twin = PlaceTile(D101, {}, old, memory, input);
    EXPECT_FLOAT_EQ(twin.pose.rotation, 90.0f);
    ExpectVec(twin.state.currentPosition[ArmR], {0, 0}, "R");
    ExpectVec(twin.state.currentPosition[ArmT], {0, 0.5f}, "T");
    ExpectVec(twin.state.currentPosition[ArmB], {0, -0.5f}, "B");
    EXPECT_EQ(twin.state.wasDouble, (std::array<bool, 4>{true, true, false, false}));
    ExpectVec(memory.doublesPos.at(2), {0, 0}, "double recorded at the origin");
}

// Unlike the first view of a running game, a first tile on side C marks all four arms alike, and a
// double leaves every marker at the origin.
TEST(TableLayoutTest, FirstTileMarksEveryArm) {
    TableLayout layout;
    layout.Lay(D101, Tile(6, 6), GameSide::C);
    const TableState& state = layout.States().back();
    EXPECT_EQ(state.wasDouble, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(state.wasVertical, (std::array<bool, 4>{true, true, true, true}));
    for (int arm = 0; arm < 4; ++arm) ExpectVec(state.currentPosition[arm], {0, 0}, "marker");
    ExpectVec(layout.Memory().doublesPos.at(6), {0, 0}, "6|6");
}

TEST(TableLayoutTest, TemplateRotationUnderEveryTurn) {
    TableLayoutSettings settings;
    // The template's angle is the base to which a placement adds its turn: 10 for a tile along the
    // line, and 10 - 90 = -80 for a double on the L arm.
    settings.templateRotation = 10.0f;
    TableLayout layout(settings);
    EXPECT_FLOAT_EQ(layout.Lay(D101, Tile(3, 5), GameSide::C).pose.rotation, 10.0f);
    EXPECT_FLOAT_EQ(layout.Lay(D101, Tile(5, 5), GameSide::L).pose.rotation, -80.0f);
    TableLayout doubleFirst(settings);
    EXPECT_FLOAT_EQ(doubleFirst.Lay(D101, Tile(5, 5), GameSide::C).pose.rotation, 90.0f)
        << "a first double is turned a quarter in place of the template rotation";
}

TEST(TableLayoutTest, UnexpectedSideIsAnErrorLaidOnTheLeftArm) {
    testsupport::LogCapture logs;
    TableLayoutMemory memory;
    // This line is 26 wide, so a normal L tile would turn down to (-13, -3). A tile with an
    // unknown side skips that test and goes straight on to -16.
    TableState line = LineState({-13, 0}, {13, 0});
    Placement pass = PlaceTile(D101, {}, line, memory, Input(4, 6, GameSide::N));
    Placement odd = PlaceTile(D101, {}, line, memory, Input(4, 6, static_cast<GameSide>(9)));
    EXPECT_EQ(logs.At(LogLevel::Error), (std::vector<std::string>{"Unexpected game side: N", "Unexpected game side: 9"}));
    ExpectVec(pass.pose.grid, {-16, 0}, "no turn test on the L arm");
    ExpectVec(odd.pose.grid, {-16, 0}, "no turn test on the L arm");
}

// The telephone rules log their steps as warnings, and the texts are compared exactly, so a change
// to the wording or the order breaks this test.
TEST(TableLayoutTest, TelephoneWarnings) {
    testsupport::LogCapture logs;
    TableLayout layout;
    Tile spinner(6, 6);
    LayAll(layout, PHONE, {{6, 6, GameSide::C}});
    layout.Lay(PHONE, Tile(6, 1), GameSide::T, &spinner);
    EXPECT_EQ(logs.At(LogLevel::Warning), (std::vector<std::string>{"Current PositionY 0", "GAMESIDE SD"}));
    logs.Clear();
    // Every T placement logs the marker it starts from. After the first tile that is 5, then 9, 13
    // and 17; the last is past 13, so that tile turns and adds two more lines.
    LayAll(layout, PHONE, {{1, 2, GameSide::T, 6}, {2, 3, GameSide::T, 6}, {3, 4, GameSide::T, 6}});
    layout.Lay(PHONE, Tile(4, 5), GameSide::T, &spinner);
    EXPECT_EQ(logs.At(LogLevel::Warning),
              (std::vector<std::string>{"Current PositionY 5", "Current PositionY 9", "Current PositionY 13",
                                        "Current PositionY 17", "17 False was vertical True", "GAMESIDE Q"}));
    logs.Clear();
    layout.Lay(PHONE, Tile(1, 6), GameSide::B, &spinner);
    EXPECT_TRUE(logs.At(LogLevel::Warning).empty()) << "the arms are set up; the B arm has not turned";
    EXPECT_EQ(logs.Errors(), 0);
}

TEST(TableLayoutTest, TelephoneSetUpWarnings) {
    testsupport::LogCapture logs;
    TableLayoutMemory memory;
    // Along the line, so the T arm runs left: it starts at (12, 6), one unit from the spinner at
    // (13, 6), with direction (-1, 0). The second expected warning prints these three pairs.
    memory.spinnerRotation = 180.0f;
    memory.doublesPos[4] = {13, 6};
    TableState line = LineState({-13, 0}, {13, 6});
    line.currentPosition[ArmT] = {0, 2.5f};
    PlaceTile(PHONE, {}, line, memory, Input(4, 1, GameSide::T));
    EXPECT_EQ(logs.At(LogLevel::Warning),
              (std::vector<std::string>{"Current PositionY 2.5", "(12.00, 6.00) (13.00, 6.00)(-1.00, 0.00)",
                                        "GAMESIDE WQ"}));

    const std::vector<std::pair<std::optional<float>, std::vector<std::string>>> bottomCases = {
        {180.0f, {"Check game S", "Check game A"}},
        {90.0f, {"Check game S", "Check game D"}},
    };
    for (const auto& [rotation, expected] : bottomCases) {
        logs.Clear();
        // New for each rotation, because the memory would otherwise say that the arms are set up
        // and the set-up messages would not appear again.
        TableLayoutMemory fresh;
        fresh.spinnerRotation = rotation;
        PlaceTile(PHONE, {}, line, fresh, Input(1, 4, GameSide::B));
        EXPECT_EQ(logs.At(LogLevel::Warning), expected);
    }

    logs.Clear();
    memory = {};
    memory.spinnerRotation = 90.0f;
    TableState low = LineState({-13, 0}, {13, 0});
    low.currentPosition[ArmB] = {0, -14};
    // Marks the arms as already set up, so the B placement goes straight to its turn test. The
    // marker at -14 is past -13, and the turn's message is the only one left.
    memory.telephoneIsSetTop = true;
    PlaceTile(PHONE, {}, low, memory, Input(1, 4, GameSide::B));
    EXPECT_EQ(logs.At(LogLevel::Warning), (std::vector<std::string>{"Check game W"}));
}

// Repeats set-up, straight tiles and a turn under the 101 rules, where the same steps must log no
// line of any level.
TEST(TableLayoutTest, Domino101LogsNoWarnings) {
    testsupport::LogCapture logs;
    TableLayout layout;
    LayAll(layout, D101,
           {{6, 6, GameSide::C}, {6, 1, GameSide::T, 6}, {1, 2, GameSide::T, 6}, {2, 3, GameSide::T, 6},
            {1, 6, GameSide::B, 6}});
    EXPECT_TRUE(logs.Lines().empty());
}

// ---------------------------------------------------------------------------------------------
// The fit.

struct FitCase {
    const char* name;
    TableLayoutSettings settings;
    glm::vec2 min;
    glm::vec2 max;
    float scale;
    glm::vec2 position;
};

// Changes one setting and leaves the rest at their defaults, so a case shows the effect of that
// setting alone.
TableLayoutSettings WithMaxScale(float maxScale) {
    TableLayoutSettings settings;
    settings.tableMaxScale = maxScale;
    return settings;
}

TableLayoutSettings WithTableScale(float tableScale) {
    TableLayoutSettings settings;
    settings.tableScale = tableScale;
    return settings;
}

// The scale is tableScale / (width + 1) or tableScale / (2 * height), whichever is smaller, and at
// most the maximum. A box 2 wide and 5 high gives 1 / 10, as 1 / 3 is larger; a height of 0 sets
// no limit. The position moves the box's centre to the origin: for centre (0, 2.5) it is -2.5 * 21
// / 10 = -5.25. With a tableScale of 100 the first box would give 33.3 and is held at 5.
TEST(TableLayoutTest, FitScalesAndCentresTheBox) {
    const std::vector<FitCase> cases = {
        {"FirstTile", {}, {-1, 0}, {1, 0}, 1.0f / 3, {0, 0}},
        {"WidthBinds", {}, {-9, -4}, {9, 4}, 1.0f / 19, {0, 0}},
        {"HeightBinds", {}, {-1, 0}, {1, 5}, 1.0f / 10, {0, -5.25f}},
        {"ZeroHeightNeverBinds", {}, {-20, 0}, {20, 0}, 1.0f / 41, {0, 0}},
        {"OffCentre", {}, {-1, 0}, {5, 0}, 1.0f / 7, {-6, 0}},
        {"MaxScaleBinds", WithTableScale(100), {-1, 0}, {1, 0}, 5, {0, 0}},
        {"TemplateMaxScale", WithMaxScale(1.0f / 25), {-1, 0}, {1, 0}, 1.0f / 25, {0, 0}},
        {"TemplateMaxScaleLeavesLargeLines", WithMaxScale(1.0f / 25), {-17, -4}, {13, 12}, 1.0f / 32,
         {2 * 21.0f / 32, -4 * 21.0f / 32}},
    };
    for (const FitCase& c : cases) {
        TableFit fit = FitTable(c.settings, c.min, c.max);
        EXPECT_NEAR(fit.scale, c.scale, 1e-6f) << c.name;
        ExpectVec(fit.position, c.position, c.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Ghosts and restarts.

// A line whose L marker is at -13 and R marker at 9 (width 22).
TableLayout WideLine() {
    TableLayout layout;
    // Two R tiles move that marker from 1 to 5 and 9, and three L tiles move the other from -1 to
    // -5, -9 and -13.
    LayAll(layout, D101,
           {{3, 5, GameSide::C}, {6, 3, GameSide::R}, {1, 6, GameSide::R}, {5, 2, GameSide::L}, {2, 4, GameSide::L},
            {4, 0, GameSide::L}});
    return layout;
}

TEST(TableLayoutTest, GhostsLieWhereTheirTilesWillLand) {
    TableLayout layout = WideLine();
    ExpectVec(layout.States().back().currentPosition[ArmL], {-13, 0}, "L marker");
    ExpectVec(layout.States().back().currentPosition[ArmR], {9, 0}, "R marker");
    // Both ghosts are taken as copies, because the R ghost's pose is compared again after the real
    // tile has cleared them.
    const LaidTile left = layout.LayGhost(D101, Tile(0, 2), GameSide::L);
    const LaidTile right = layout.LayGhost(D101, Tile(2, 1), GameSide::R);
    EXPECT_TRUE(left.ghost && right.ghost);
    ExpectVec(left.pose.grid, {-16, 0}, "L ghost");
    // Had it been laid after the L ghost, the line would be 26 wide and the R ghost turned up.
    ExpectVec(right.pose.grid, {12, 0}, "R ghost");
    EXPECT_EQ(layout.GhostCount(), 2u);
    // One starting state, six laid tiles and two ghosts. The ghosts' states come last and carry
    // the highlight mark.
    EXPECT_EQ(layout.States().size(), 9u);
    EXPECT_TRUE(layout.States()[7].highlightState && layout.States()[8].highlightState);
    EXPECT_FALSE(layout.States()[6].highlightState);

    // The fit covers both ghosts: from the L ghost's marker at -17 to the R ghost's at 13.
    TableFit fit = layout.Fit();
    EXPECT_NEAR(fit.scale, 1.0f / 31, 1e-6f);
    ExpectVec(fit.position, {2 * 21.0f / 31, 0}, "table");

    const LaidTile& real = layout.Lay(D101, Tile(2, 1), GameSide::R);
    EXPECT_FALSE(real.ghost);
    ExpectVec(real.pose.grid, right.pose.grid, "the real tile lands on its ghost");
    EXPECT_EQ(layout.GhostCount(), 0u) << "laying a tile clears the ghosts";
    EXPECT_EQ(layout.States().size(), 8u);
    // Six tiles before and this one: ghosts do not count as turns.
    EXPECT_EQ(layout.TurnNumber(), 7);
}

// A ghost shows a possible move, so it may work out the spinner's arms for itself but must leave
// no trace in the memory. If it did, the real tile would skip its set-up and no double would be
// recorded correctly after it.
TEST(TableLayoutTest, GhostsChangeNoMemory) {
    testsupport::LogCapture logs;
    TableLayout layout;
    Tile spinner(6, 6);
    LayAll(layout, D101, {{6, 6, GameSide::C}, {6, 1, GameSide::R, 6}});
    // A ghost at T before the arms exist sets them up only for itself.
    const LaidTile top = layout.LayGhost(D101, Tile(6, 2), GameSide::T);
    EXPECT_TRUE(layout.States().back().telephoneIsSet);
    const LaidTile bottom = layout.LayGhost(D101, Tile(3, 6), GameSide::B);
    EXPECT_TRUE(layout.States().back().telephoneIsSet) << "each ghost starts from the real memory";
    // A double as a ghost: it must not be recorded in doublesPos, which the check for 1 below
    // confirms.
    const LaidTile twin = layout.LayGhost(D101, Tile(1, 1), GameSide::R);
    EXPECT_FALSE(layout.Memory().telephoneIsSetTop || layout.Memory().telephoneIsSetBottom);
    EXPECT_FALSE(layout.Memory().doublesPos.contains(1));
    EXPECT_EQ(layout.TurnNumber(), 2);
    ExpectVec(top.pose.grid, {0, 4}, "T ghost");
    ExpectVec(bottom.pose.grid, {0, -4}, "B ghost");
    ExpectVec(twin.pose.grid, {6, 0}, "R ghost");

    // The fit covers the three ghosts: x from -1 to 6, y from -5 to 5.
    TableFit fit = layout.Fit();
    // The height of 10 decides with 1 / 20, against 1 / 8 for the width of 7. The centre lies at x
    // = 2.5, so the table moves left by 2.5 * 21 / 20.
    EXPECT_NEAR(fit.scale, 1.0f / 20, 1e-6f);
    ExpectVec(fit.position, {-2.5f * 21 / 20, 0}, "table");

    layout.ClearGhosts();
    EXPECT_EQ(layout.States().size(), 3u);
    EXPECT_EQ(layout.Tiles().size(), 2u);
    // The real tile now does the set-up that its ghost did for itself alone, and this time the
    // memory keeps it.
    const LaidTile& real = layout.Lay(D101, Tile(3, 6), GameSide::B, &spinner);
    ExpectVec(real.pose.grid, bottom.pose.grid, "the real B tile lands on its ghost");
    EXPECT_TRUE(layout.Memory().telephoneIsSetBottom);
    EXPECT_TRUE(layout.States().back().telephoneIsSet);
    EXPECT_EQ(logs.Errors(), 0);
}

// An empty table has just its starting state. The ghost is placed as a first double, turned 90
// degrees at the origin, and clearing it must bring back that one state with nothing recorded.
TEST(TableLayoutTest, GhostsOnAnEmptyTableLieAsAFirstTile) {
    TableLayout layout;
    const LaidTile ghost = layout.LayGhost(D101, Tile(4, 4), GameSide::C);
    ExpectVec(ghost.pose.grid, {0, 0}, "ghost");
    EXPECT_FLOAT_EQ(ghost.pose.rotation, 90.0f);
    EXPECT_EQ(layout.TurnNumber(), 0);
    layout.ClearGhosts();
    EXPECT_EQ(layout.States().size(), 1u);
    EXPECT_TRUE(layout.Memory().doublesPos.empty());
}

TEST(TableLayoutTest, RestartKeepsTheMemory) {
    TableLayout layout;
    Tile spinner(6, 6);
    LayAll(layout, D101, {{6, 6, GameSide::C}, {6, 1, GameSide::T, 6}});
    layout.LayGhost(D101, Tile(1, 2), GameSide::T);
    // Drops the tiles, ghosts and turn count but leaves the memory alone, so the spinner's place
    // and the set-up of its arms are still known.
    layout.Restart();
    EXPECT_EQ(layout.States().size(), 1u);
    EXPECT_TRUE(layout.Tiles().empty());
    EXPECT_EQ(layout.TurnNumber(), 0);
    EXPECT_TRUE(layout.Memory().telephoneIsSetTop);
    EXPECT_TRUE(layout.Memory().doublesPos.contains(6));
    // Side R is asked for, but on an empty table the tile goes to the origin as a first tile. The
    // box starts anew as well, so the fit is back to 1 / 3.
    const LaidTile& first = layout.Lay(D101, Tile(3, 5), GameSide::R);
    ExpectVec(first.pose.grid, {0, 0}, "a first tile again");
    ExpectVec(layout.States().back().currentPosition[ArmR], {1, 0}, "R marker");
    TableFit fit = layout.Fit();
    EXPECT_NEAR(fit.scale, 1.0f / 3, 1e-6f);
}

// The highlight and set-up marks describe the one placement that made a state, so a copy begins
// without them. The markers, the box, the directions and timeToTurn describe the line itself and
// must carry over to the next placement.
TEST(TableLayoutTest, CloneKeepsArraysAndDropsThePlacementsMarks) {
    TableState state = LineState({-3, 1}, {5, 2});
    state.direction[ArmT] = {-1, 0};
    state.timeToTurn = true;
    state.highlightState = true;
    state.telephoneIsSet = true;
    TableState copy = state.Clone();
    EXPECT_EQ(copy.currentPosition, state.currentPosition);
    EXPECT_EQ(copy.maxPosition, state.maxPosition);
    EXPECT_EQ(copy.direction, state.direction);
    EXPECT_EQ(copy.wasVertical, state.wasVertical);
    EXPECT_TRUE(copy.timeToTurn);
    EXPECT_FALSE(copy.highlightState);
    EXPECT_FALSE(copy.telephoneIsSet);
}

}  // namespace
