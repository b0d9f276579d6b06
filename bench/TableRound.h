/*
 * Gives the benchmarks a fixed round to lay: 28 steps in play order that use each tile of a
 * double-six set exactly once, beside a server whose calls do nothing.
 */
#pragma once
// What the table benchmarks lay: the round of tests/fixtures/table/domino101_round.json (the
// spinner is 2|2), and a server that is there and sends nothing.

#include "server/data/GameSide.h"
#include "server/link/ServerBase.h"

#include <memory>
#include <string>
#include <vector>

namespace benchtable {

class SilentServer : public Tessary::Server::ServerBase {
public:
    void Connect() override {}
    void LeaveRoom() override {}
    void Send(Tessary::Server::RequestCode, const std::string&, std::shared_ptr<const std::vector<std::uint8_t>>) override {}

protected:
    void DoUpdate() override {}
};

// One tile laid: its two halves, the side it goes to, and whether the spinner is on the table,
// which holds from the 2|2 step on.
struct Step {
    int T;
    int B;
    Tessary::Gameplay::GameSide side;
    bool spinnerNamed;
};

namespace sides {
constexpr auto C = Tessary::Gameplay::GameSide::C, L = Tessary::Gameplay::GameSide::L,
               R = Tessary::Gameplay::GameSide::R, T = Tessary::Gameplay::GameSide::T,
               B = Tessary::Gameplay::GameSide::B;
}  // namespace sides

inline const std::vector<Step>& Domino101Round() {
    using namespace sides;
    // On L and T the first number touches the chain, on R and B the second. So after 0|3, the step
    // {5, 0, R} joins 0 to 0 and leaves 5 open for {3, 5, R}.
    static const std::vector<Step> round = {
        {0, 3, C, false}, {5, 0, R, false}, {3, 5, R, false}, {4, 3, R, false}, {3, 1, L, false}, {1, 6, L, false},
        {6, 5, L, false}, {5, 1, L, false}, {6, 4, R, false}, {6, 6, R, false}, {0, 6, R, false}, {2, 0, R, false},
        {1, 0, L, false}, {2, 2, R, true},  {2, 1, T, true},  {3, 2, B, true},  {1, 1, T, true},  {3, 3, B, true},
        {1, 4, T, true},  {6, 3, B, true},  {4, 5, T, true},  {2, 6, B, true},  {0, 0, L, true},  {4, 2, R, true},
        {5, 5, T, true},  {5, 2, B, true},  {0, 4, L, true},  {4, 4, R, true},
    };
    return round;
}

}  // namespace benchtable
