#include "tools/testserver/src/Envelope.h"

#include <nlohmann/json.hpp>

namespace testserver {

std::string WriteEnvelope(const std::string& action, const std::string& data) {
    nlohmann::ordered_json j;
    j["action"] = action;
    j["data"] = data;
    return j.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

bool ReadEnvelope(const std::string& text, std::string& action, std::string& data, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto a = j.find("action");
    if (a == j.end() || !a->is_string()) {
        error = "no action";
        return false;
    }
    action = a->get<std::string>();
    auto d = j.find("data");
    data = (d != j.end() && d->is_string()) ? d->get<std::string>() : "";
    return true;
}

}  // namespace testserver
