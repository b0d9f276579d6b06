#pragma once

#include "foundation/serialization/EnumNames.h"

namespace OfflineServer {

// Which server the statistics page asks: the registered game server, or the offline one of the
// scene's OfflineServerManager. Set from the program's "stats-source" setting.
enum class StatsSource : int {
    server = 0,
    offline = 1,
};

constexpr auto EnumNames(StatsSource) {
    using enum StatsSource;
    return Common::Serialization::Names<StatsSource>({{server, "server"}, {offline, "offline"}});
}

}  // namespace OfflineServer
