// Time to lay out a whole table again: every tile of a 101 round, four ghosts at the four ends
// and the fit over them, as the table view does when a running game is rebuilt.

#include "server/data/Tile.h"
#include "ui/table/TableLayout.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Server::Data::Tile;
using Tessary::Gameplay::GameSide;
using namespace Tessary::UI;

struct Step {
    int T;
    int B;
    GameSide side;
    bool spinnerNamed;
};

constexpr GameSide C = GameSide::C, L = GameSide::L, R = GameSide::R, T = GameSide::T, B = GameSide::B;

// The round of tests/fixtures/table/domino101_round.json; the spinner is 2|2.
const std::vector<Step> ROUND = {
    {0, 3, C, false}, {5, 0, R, false}, {3, 5, R, false}, {4, 3, R, false}, {3, 1, L, false}, {1, 6, L, false},
    {6, 5, L, false}, {5, 1, L, false}, {6, 4, R, false}, {6, 6, R, false}, {0, 6, R, false}, {2, 0, R, false},
    {1, 0, L, false}, {2, 2, R, true},  {2, 1, T, true},  {3, 2, B, true},  {1, 1, T, true},  {3, 3, B, true},
    {1, 4, T, true},  {6, 3, B, true},  {4, 5, T, true},  {2, 6, B, true},  {0, 0, L, true},  {4, 2, R, true},
    {5, 5, T, true},  {5, 2, B, true},  {0, 4, L, true},  {4, 4, R, true},
};

struct Ghost {
    int T;
    int B;
    GameSide side;
};
const std::vector<Ghost> GHOSTS = {{4, 1, L}, {1, 4, R}, {5, 3, T}, {3, 5, B}};

void BM_RelayoutRoundWithGhostsAndFit(benchmark::State& state) {
    const Tile spinner(2, 2);
    for (auto _ : state) {
        TableLayout layout;
        for (const Step& step : ROUND)
            layout.Lay(TableRules::Domino101, Tile(step.T, step.B), step.side, step.spinnerNamed ? &spinner : nullptr);
        for (const Ghost& ghost : GHOSTS) layout.LayGhost(TableRules::Domino101, Tile(ghost.T, ghost.B), ghost.side);
        TableFit fit = layout.Fit();
        benchmark::DoNotOptimize(fit);
        benchmark::DoNotOptimize(layout.Tiles().data());
    }
}
BENCHMARK(BM_RelayoutRoundWithGhostsAndFit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
