/*
 * Derives a tile's two values from the first and last characters of its text id.
 */
#include "foundation/database/records/TileRecord.h"

namespace Data::Records {
namespace {

// "36" gives 3 and 6, "5" gives 5 twice; a non-digit counts as 0.
int Digit(const std::string& text, bool first) {
    if (text.empty()) return 0;
    char c = first ? text.front() : text.back();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

int TileRecord::UpValue() const { return Digit(tileId, true); }

int TileRecord::DownValue() const { return Digit(tileId, false); }

}  // namespace Data::Records
