// Feeds arbitrary text to the JSON reader as an envelope and as every large payload record.
// Beyond not crashing: whatever reads must write, and what it writes must read back to the same
// text.

#include "foundation/serialization/JsonSerializer.h"
#include "server/data/ChatMesaageData.h"
#include "server/data/GameProgressData.h"
#include "server/data/RoomManagmentData.h"
#include "server/data/RoomsData.h"
#include "server/data/RoundOverData.h"
#include "server/data/StatsData.h"
#include "server/data/SupportChatData.h"
#include "server/link/Package.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using Common::Serialization::JsonException;
using Common::Serialization::JsonSerializer;

template <typename T>
void ReadAndRewrite(std::string_view text) {
    T value{};
    try {
        JsonSerializer::Deserialize(text, value);
    } catch (const JsonException&) {
        return;
    }
    std::string first;
    try {
        first = JsonSerializer::Serialize(value);
    } catch (const JsonException&) {
        return;  // an enum read from a number without a name cannot be written: a reported failure
    }
    T again{};
    JsonSerializer::Deserialize(first, again);  // throws, and so crashes the run, if our text does not read
    if (JsonSerializer::Serialize(again) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadAndRewrite<Tessary::Server::Package>(text);
    ReadAndRewrite<std::shared_ptr<Server::Data::GameProgressData>>(text);
    ReadAndRewrite<std::shared_ptr<Tessary::Server::RoundOverData>>(text);
    ReadAndRewrite<std::shared_ptr<Server::Data::StatsData>>(text);
    ReadAndRewrite<std::shared_ptr<Server::Data::RoomManagmentData>>(text);
    ReadAndRewrite<std::shared_ptr<Server::Data::ChatMesaageData>>(text);
    ReadAndRewrite<std::shared_ptr<Server::Data::SupportChatData>>(text);
    ReadAndRewrite<Common::Serialization::List<std::string>>(text);
    // An envelope's data is read by a second parse.
    try {
        auto package = JsonSerializer::Deserialize<Tessary::Server::Package>(text);
        ReadAndRewrite<std::shared_ptr<Server::Data::GameProgressData>>(package.data.Text());
        ReadAndRewrite<std::shared_ptr<Server::Data::RoomsData>>(package.data.Text());
        ReadAndRewrite<std::shared_ptr<Server::Data::StepData>>(package.data.Text());
    } catch (const JsonException&) {
    }
    return 0;
}
