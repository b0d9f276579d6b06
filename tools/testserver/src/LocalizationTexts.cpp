/*
 * Holds one changeable reply behind a mutex and builds the answer to each GET from it. Install
 * registers the two routes, whose lambdas share ownership of the object; a POST takes a copy with
 * Get, edits it and stores it with Set, so a GET sees either the old reply or the new one, not a
 * mixture.
 */
#include "tools/testserver/src/LocalizationTexts.h"

#include "platform/files/Resources.h"

#include <nlohmann/json.hpp>

namespace testserver {

namespace {

// The longest wait the server grants a reply; a client's own time-out ends it sooner.
constexpr int NEVER_ANSWER_DELAY_MS = 60000;

}  // namespace

std::shared_ptr<LocalizationTexts> LocalizationTexts::Install(TestServer& server) {
    auto texts = std::make_shared<LocalizationTexts>();
    texts->Set({DefaultCsv(), 200, false});
    server.AddAdminRoute("GET", "/api/admin/localization", [texts](const HttpRequest&) { return texts->Answer(); });
    server.AddAdminRoute("POST", "/admin/localization", [texts](const HttpRequest& request) {
        // With exceptions off, broken JSON yields a discarded value, which is no object and so
        // gets the 400 below.
        auto j = nlohmann::json::parse(request.body, nullptr, false);
        if (!j.is_object()) return HttpResponse::Json("{\"error\":\"not a JSON object\"}", 400);
        // Editing a copy makes the change all or nothing: {"csv":"x","status":"bad"} throws at the
        // status, and the table served before stays.
        LocalizationReply changed = texts->Get();
        try {
            if (auto it = j.find("csv"); it != j.end()) changed.csv = it->get<std::string>();
            if (auto it = j.find("status"); it != j.end()) changed.status = it->get<int>();
            if (auto it = j.find("neverAnswer"); it != j.end()) changed.neverAnswer = it->get<bool>();
        } catch (const nlohmann::json::exception& e) {
            return HttpResponse::Json(nlohmann::json{{"error", e.what()}}.dump(), 400);
        }
        texts->Set(changed);
        return HttpResponse::Json("{\"ok\":true}");
    });
    return texts;
}

void LocalizationTexts::Set(const LocalizationReply& newReply) {
    std::lock_guard lock(mutex);
    reply = newReply;
}

LocalizationReply LocalizationTexts::Get() const {
    std::lock_guard lock(mutex);
    return reply;
}

std::string LocalizationTexts::DefaultCsv() {
    if (auto table = platform::Resources::LoadText("LocalizationCSV")) return *table;
    return "id,en,ru,uk\nID_YES,Yes,Да,Так\nID_NO,No,Нет,Ні\n";
}

HttpResponse LocalizationTexts::Answer() const {
    LocalizationReply current = Get();
    HttpResponse response = current.status == 200 ? HttpResponse::Text(current.csv)
                                                   : HttpResponse::Text("localization unavailable", current.status);
    // Applies to error statuses too, so a 503 can also be held back.
    if (current.neverAnswer) response.delayMs = NEVER_ANSWER_DELAY_MS;
    return response;
}

}  // namespace testserver
