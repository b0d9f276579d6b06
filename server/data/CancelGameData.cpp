/*
 * Formats a cancel vote as one line of text, spelling flags as words because std::to_string would
 * print them as 1 or 0.
 */
#include "server/data/CancelGameData.h"

namespace InternalAssets::Scripts::Server::Data {

namespace {
const char* Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

std::string CancelGameData::ToString() const {
    return "userId:" + std::to_string(userId) + ", cancelGame:" + Flag(cancelGame) + ", approved:" + Flag(approved) +
           ", holded:" + Flag(holded);
}

}  // namespace InternalAssets::Scripts::Server::Data
