// The candidate search behind the ghosts, the move a touched ghost sends, and what the table
// says is left to draw: tables of cases over lines written as "T|B" tiles.
#include "gameplay/TableMirror.h"
#include "gameplay/TileCandidates.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/Tile.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::Server::Data::Tile;
using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::PlayerList;
using Tessary::Gameplay::TileList;
namespace TableMirror = Tessary::Gameplay::TableMirror;
namespace TileCandidates = Tessary::Gameplay::TileCandidates;

// Reads "T|B" with an optional ":side". For "5|0:L" the bar is at 1, so T is 5, B is the one digit
// after it, and since the text is longer than 3 characters the side name starts at position 4. The
// text must contain a bar, and the side must be a name that GameSide has, because the lookup
// result is dereferenced unchecked.
std::shared_ptr<Tile> Parse(const std::string& text) {
    auto bar = text.find('|');
    auto tile = std::make_shared<Tile>(std::stoi(text.substr(0, bar)), std::stoi(text.substr(bar + 1, 1)));
    if (text.size() > bar + 2) tile->side = *Common::Serialization::EnumFromName<GameSide>(text.substr(bar + 3));
    return tile;
}

// Tiles written "T|B", each with the side it may carry: "5|0:L".
TileList Tiles(const std::string& text) {
    // Words are split at white space, so an empty text gives an empty list and not a null pointer.
    auto line = std::make_shared<TileList::element_type>();
    std::istringstream in(text);
    for (std::string word; in >> word;) line->push_back(Parse(word));
    return line;
}

// A line of play as it reads, left to right or top to bottom: "2-4 4-6" is the tile with B 2 and
// T 4, then the one with B 4 and T 6 (each tile's B faces the start of the line).
TileList Line(const std::string& text) {
    // The Tile constructor takes T first, so the two digits change places: "2-4" becomes Tile(4,
    // 2). Each pip must be a single digit, as the characters are picked by position.
    auto line = std::make_shared<TileList::element_type>();
    std::istringstream in(text);
    for (std::string word; in >> word;)
        line->push_back(std::make_shared<Tile>(std::stoi(word.substr(2, 1)), std::stoi(word.substr(0, 1))));
    return line;
}

// Keeps the order of the list, so comparing the text also checks the order in which the candidates
// were found. No tiles give an empty text, which is what the cases without a match expect.
std::string Describe(const std::vector<std::shared_ptr<Tile>>& tiles) {
    std::string out;
    for (const auto& t : tiles) {
        if (!out.empty()) out += " ";
        out += t->ToString() + ":" + Common::Serialization::EnumToString(t->side);
    }
    return out;
}

// In exposed only the side of each tile matters: "3|3:R" opens the right end for 6|1 although 3|3
// fits nothing there.
struct SearchCase {
    const char* name;
    const char* tile;
    const char* horizontal;
    const char* vertical;
    const char* exposed;
    const char* candidates;  // "T|B:side ..." in the order found
};

class CandidateSearch : public testing::TestWithParam<SearchCase> {};

// A candidate is turned so that its matching pip meets the line: T at the left and top ends, B at
// the right and bottom. With left pip 2 the tile 1|2 becomes 2|1:L, and with right pip 6 the tile
// 6|1 becomes 1|6:R. Top and bottom are offered only once the vertical line has tiles. On an empty
// table the exposed list is ignored and the tile comes back once, at F, with its pips exchanged.
TEST_P(CandidateSearch, OffersOneTurnedCandidatePerExposedMatchingEnd) {
    const SearchCase& c = GetParam();
    auto tile = Parse(c.tile);
    // Owner and isMine are set on the searched tile so that the loop below can tell whether each
    // candidate carries them over.
    tile->ownerId = 7;
    tile->isMine = true;
    auto found = TileCandidates::Find(*tile, Line(c.horizontal), Line(c.vertical), Tiles(c.exposed));
    EXPECT_EQ(Describe(found), c.candidates);
    for (const auto& candidate : found) {
        EXPECT_EQ(candidate->ownerId, 7);
        EXPECT_TRUE(candidate->isMine);
        EXPECT_NE(candidate.get(), tile.get()) << "a new tile";
    }
}

// Horizontal "2-4 4-6": left pip 2, right pip 6. Vertical "4-4 4-5": top pip 4, bottom pip 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CandidateSearch,
    testing::Values(
        SearchCase{"FirstTileOneGhostAtFPipsExchanged", "5|3", "", "", "5|3:C", "3|5:F"},
        SearchCase{"FirstTileIgnoresWhatIsExposed", "6|6", "", "", "", "6|6:F"},
        SearchCase{"BothEndsExposedTwoGhosts", "2|6", "2-4 4-6", "", "2|6:L 2|6:R", "2|6:L 2|6:R"},
        SearchCase{"OnlyLeftExposedOneGhost", "2|6", "2-4 4-6", "", "2|6:L", "2|6:L"},
        SearchCase{"OnlyRightExposedOneGhost", "6|2", "2-4 4-6", "", "0|0:R", "2|6:R"},
        SearchCase{"LeftTurnsATileWhoseBMatches", "1|2", "2-4 4-6", "", "1|2:L", "2|1:L"},
        SearchCase{"RightTurnsATileWhoseTMatches", "6|1", "2-4 4-6", "", "6|1:R", "1|6:R"},
        SearchCase{"ADoubleGivesOneCandidatePerEnd", "2|2", "2-4 4-2", "", "2|2:L 2|2:R", "2|2:L 2|2:R"},
        SearchCase{"ADoubleOnOneEnd", "6|6", "2-4 4-6", "", "6|6:L 6|6:R", "6|6:R"},
        SearchCase{"NoMatchNoCandidate", "0|1", "2-4 4-6", "", "0|1:L 0|1:R", ""},
        SearchCase{"UnexposedEndsNone", "2|6", "2-4 4-6", "", "", ""},
        SearchCase{"TAndBNotBeforeTheSpinner", "4|5", "2-4 4-6", "", "4|5:T 4|5:B", ""},
        SearchCase{"TopTurnsATileWhoseBMatches", "3|4", "2-4 4-4 4-6", "4-4 4-5", "3|4:T", "4|3:T"},
        SearchCase{"TopTakesATileWhoseTMatches", "4|3", "2-4 4-4 4-6", "4-4 4-5", "4|3:T", "4|3:T"},
        SearchCase{"BottomTurnsATileWhoseTMatches", "5|0", "2-4 4-4 4-6", "4-4 4-5", "5|0:B", "0|5:B"},
        SearchCase{"BottomTakesATileWhoseBMatches", "0|5", "2-4 4-4 4-6", "4-4 4-5", "0|5:B", "0|5:B"},
        SearchCase{"AllFourEnds", "4|2", "2-4 4-4 4-2", "4-4 4-2", "4|2:L 4|2:R 4|2:T 4|2:B",
                   "2|4:L 4|2:R 4|2:T 4|2:B"},
        SearchCase{"OneExposedEntryOpensItsEndForAnyTile", "6|1", "2-4 4-6", "", "3|3:R", "1|6:R"}),
    [](const auto& info) { return std::string(info.param.name); });

// There is no vertical line here because Place does not take one: it turns tiles only at the left
// and right ends.
struct PlaceCase {
    const char* name;
    const char* candidate;
    GameSide side;
    const char* horizontal;
    const char* sent;  // "T|B:side"
};

class GhostPlacement : public testing::TestWithParam<PlaceCase> {};

// The pip that has to meet the line decides whether the tile is turned. With right pip 6, 1|6
// already has its B there and stays, while 6|1 is sent as 1|6. Tiles for T, B or F go out as
// given, except that F on an empty table is sent as C.
TEST_P(GhostPlacement, SendsTheTileAsItMeetsItsEnd) {
    const PlaceCase& c = GetParam();
    auto move = TileCandidates::Place(*Parse(c.candidate), c.side, Line(c.horizontal));
    // Written in the same form as Describe, so that both suites state their expectations alike.
    EXPECT_EQ(std::to_string(move.T) + "|" + std::to_string(move.B) + ":" + Common::Serialization::EnumToString(move.side),
              c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GhostPlacement,
    testing::Values(PlaceCase{"FirstTileGoesAsC", "3|5", GameSide::F, "", "3|5:C"},
                    PlaceCase{"RightAsItMeets", "1|6", GameSide::R, "2-4 4-6", "1|6:R"},
                    PlaceCase{"RightTurned", "6|1", GameSide::R, "2-4 4-6", "1|6:R"},
                    PlaceCase{"LeftAsItMeets", "2|1", GameSide::L, "2-4 4-6", "2|1:L"},
                    PlaceCase{"LeftTurned", "1|2", GameSide::L, "2-4 4-6", "2|1:L"},
                    PlaceCase{"TopNotTurned", "4|3", GameSide::T, "2-4 4-4 4-6", "4|3:T"},
                    PlaceCase{"BottomNotTurned", "0|5", GameSide::B, "2-4 4-4 4-6", "0|5:B"},
                    PlaceCase{"FOnATableWithTilesNotTurned", "1|2", GameSide::F, "2-4", "1|2:F"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GhostPlacement, EveryCandidateGoesBackAsItsGhostShowsIt) {
    // The search and the move agree: a touched ghost sends the tile turned as the ghost lies.
    auto horizontal = Line("2-4 4-4 4-6"), vertical = Line("4-4 4-5"), exposed = Tiles("0|0:L 0|0:R 0|0:T 0|0:B");
    // The open pips are 2 left, 6 right, 4 top and 5 bottom. Between them these tiles reach all
    // four ends, some as they are and some turned: 2|6 fits left and right unturned, while 6|0
    // fits the right end only as 0|6.
    for (const char* pips : {"2|6", "6|2", "4|5", "5|4", "1|2", "6|0"}) {
        for (const auto& candidate : TileCandidates::Find(*Parse(pips), horizontal, vertical, exposed)) {
            auto move = TileCandidates::Place(*candidate, candidate->side, horizontal);
            EXPECT_EQ(move.T, candidate->T) << pips;
            EXPECT_EQ(move.B, candidate->B) << pips;
            EXPECT_EQ(move.side, candidate->side) << pips;
        }
    }
}

// Only the number of tiles matters to the callers. i % 7 keeps T within the pips 0 to 6, and two
// players may hold the same tile without affecting the count.
std::shared_ptr<::Server::Data::Player> Holding(int tiles) {
    auto player = std::make_shared<::Server::Data::Player>();
    player->hand = std::make_shared<::Server::Data::Hand>();
    player->hand->tiles = std::make_shared<std::vector<std::shared_ptr<Tile>>>();
    for (int i = 0; i < tiles; ++i) player->hand->tiles->push_back(std::make_shared<Tile>(i % 7, 0));
    return player;
}

TEST(TilesToDraw, TheSetLessHandsTableOnceAndClosedNeverBelowZero) {
    auto handless = std::make_shared<::Server::Data::Player>();
    auto listless = std::make_shared<::Server::Data::Player>();
    listless->hand = std::make_shared<::Server::Data::Hand>();
    // Three of the five entries hold nothing, each in its own way: no hand, a hand without a list,
    // and a null player. What remains is 7 + 6 = 13.
    PlayerList players = std::make_shared<PlayerList::element_type>(
        PlayerList::element_type{Holding(7), Holding(6), handless, listless, nullptr});
    EXPECT_EQ(TableMirror::TilesInHands(players), 13) << "a missing hand or list holds nothing";

    // The spinner 4|4 lies in both lines and counts once: 5 tiles on the table.
    auto horizontal = Line("2-4 4-4 4-6"), vertical = Line("4-4 4-5 5-1");
    // Three tiles in each line less the shared spinner: 3 + 3 - 1 = 5.
    EXPECT_EQ(TableMirror::TilesOnTable(horizontal, vertical), 5);
    EXPECT_EQ(TableMirror::TilesToDraw(players, horizontal, vertical, 0), 28 - 13 - 5);
    // The last argument is the number of closed tiles, taken off the 10 that are left: 9 leaves 1
    // and 10 leaves 0, while 14 would give -4 and is held at 0.
    EXPECT_EQ(TableMirror::TilesToDraw(players, horizontal, vertical, 9), 1) << "one tile left to draw";
    EXPECT_EQ(TableMirror::TilesToDraw(players, horizontal, vertical, 10), 0);
    EXPECT_EQ(TableMirror::TilesToDraw(players, horizontal, vertical, 14), 0) << "never below 0";
    // Null players and null lines count as nothing, so the whole set of 28 remains.
    EXPECT_EQ(TableMirror::TilesToDraw(nullptr, nullptr, nullptr, 0), 28);
}

TEST(TableMirror, OpenPipsOfBothLinesAndNoneWhenEmpty) {
    auto horizontal = Line("2-4 4-6"), vertical = Line("4-4 4-5");
    // The start of a line shows the B of its first tile and the end the T of its last one. "2-4
    // 4-6" is stored as 4|2 and 6|4, which gives 2 on the left and 6 on the right; top and bottom
    // are read the same way from the vertical line.
    EXPECT_EQ(TableMirror::LeftPip(horizontal), 2);
    EXPECT_EQ(TableMirror::RightPip(horizontal), 6);
    EXPECT_EQ(TableMirror::TopPip(vertical), 4);
    EXPECT_EQ(TableMirror::BottomPip(vertical), 5);
    // An empty line and a null one are treated alike: neither has an open pip.
    EXPECT_FALSE(TableMirror::LeftPip(Line("")));
    EXPECT_FALSE(TableMirror::BottomPip(nullptr));
    EXPECT_TRUE(TableMirror::Holds(horizontal, Tile(6, 4))) << "either way round";
    EXPECT_FALSE(TableMirror::Holds(horizontal, Tile(6, 6)));
}

}  // namespace
