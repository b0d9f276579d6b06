/*
 * Looks up a country code over HTTP and remembers the whole answer. CountryCode goes to the cache
 * first and calls Fetch only when it is empty; Fetch checks the address, sends one blocking
 * request and parses the body. The cache and the address live together in one State, which the
 * public accessors hand out by reference.
 */
#include "application/localization/LocationDetector.h"

#include "application/localization/ServiceAddress.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "foundation/serialization/JsonSerializer.h"
#include "platform/net/HttpClient.h"

namespace Tessary::Localization {
namespace {

struct State {
    std::shared_ptr<LocationData> cached;
    std::string url;
};

// The first call registers the reset hook and makes the state; a reset then swaps in a fresh
// State, which drops the cached answer and the address together.
State& GetState() {
    static State state = [] {
        engine::ProcessState::AddResetHook("LocationDetector", [] { GetState() = State{}; });
        return State{};
    }();
    return state;
}

std::shared_ptr<LocationData> Fetch() {
    namespace json = Common::Serialization;
    const std::string& setting = GetState().url;
    if (setting.empty()) return nullptr;
    auto root = ServiceAddress::Root(setting, "http");
    if (!root) {
        engine::Log::Warning(engine::Format("Location: the service address \"{0}\" is no host[:port]", setting));
        return nullptr;
    }
    auto response = platform::HttpClient::Get(*root + "/");
    if (!response.error.empty() || response.status < 200 || response.status > 299) {
        engine::Log::Warning(engine::Format("Location: the look-up failed: {0}",
                                            response.error.empty() ? "status " + std::to_string(response.status)
                                                                   : response.error));
        return nullptr;
    }
    try {
        auto data = json::JsonSerializer::Deserialize<std::shared_ptr<LocationData>>(response.body);
        if (!data) engine::Log::Warning("Location: the service answered nothing");
        return data;
    } catch (const json::JsonException& e) {
        engine::Log::Warning(engine::Format("Location: the answer is not readable: {0}", e.what()));
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<LocationData>& LocationDetector::locationData() { return GetState().cached; }

std::string& LocationDetector::LOCATION_SERVICE_URL() { return GetState().url; }

std::string LocationDetector::CountryCode() {
    // A reference into the state, so the assignment below fills the cache. An answer without a
    // country is cached as well and gives the empty text without another request.
    auto& cached = locationData();
    if (!cached) cached = Fetch();
    if (!cached) return "";
    return cached->country.value_or("");
}

}  // namespace Tessary::Localization
