/*
 * Defines the statistics filters and the table that ties each to its name. The numbers run by game
 * type, then by player count: TELEPHONE with 3 players is 3 + (3 - 2) = 4.
 */
#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Server::Data {

// The statistics filter by game type and number of players; its name travels in
// StatsData::statsFilter.
enum class FilterType : int {
    Type_101_2p = 0,
    Type_101_3p = 1,
    Type_101_4p = 2,
    Type_TELEPHONE_2p = 3,
    Type_TELEPHONE_3p = 4,
    Type_TELEPHONE_4p = 5,
};

// The unnamed parameter only selects this overload by type. A new enumerator needs its own pair in
// this table as well.
constexpr auto EnumNames(FilterType) {
    using enum FilterType;
    return Common::Serialization::Names<FilterType>({{Type_101_2p, "Type_101_2p"},
                                                     {Type_101_3p, "Type_101_3p"},
                                                     {Type_101_4p, "Type_101_4p"},
                                                     {Type_TELEPHONE_2p, "Type_TELEPHONE_2p"},
                                                     {Type_TELEPHONE_3p, "Type_TELEPHONE_3p"},
                                                     {Type_TELEPHONE_4p, "Type_TELEPHONE_4p"}});
}

}  // namespace Server::Data
