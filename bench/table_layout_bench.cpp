// Time to lay out a whole table again: every tile of a 101 round, four ghosts at the four ends
// and the fit over them, as the table view does when a running game is rebuilt.

#include "server/data/Tile.h"
#include "ui/table/TableLayout.h"

#include "bench/TableRound.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Server::Data::Tile;
using Tessary::Gameplay::GameSide;
using namespace Tessary::UI;

using benchtable::Step;
using namespace benchtable::sides;
const std::vector<Step>& ROUND = benchtable::Domino101Round();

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
