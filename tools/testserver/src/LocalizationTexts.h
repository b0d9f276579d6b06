#pragma once

#include "tools/testserver/src/TestServer.h"

#include <memory>
#include <mutex>
#include <string>

namespace testserver {

// What the admin port answers on GET "/api/admin/localization".
struct LocalizationReply {
    std::string csv;           // the served table
    int status = 200;          // any other status answers with a short error text instead
    bool neverAnswer = false;  // holds the request as long as the server allows (one minute)
};

// The interface texts the administration server hands out. Owns the reply; the routes it installs
// share it, so it lives as long as the server. Thread-safe (the routes run on the server's thread).
class LocalizationTexts {
public:
    // Serves the texts on the admin port of `server`: GET "/api/admin/localization", and
    // POST "/admin/localization" with a JSON object {"csv", "status", "neverAnswer"} (each key
    // optional) that changes the reply. Starts with the project's built-in table. Every TestServer
    // installs one when it is made; installing again replaces it (and its reply).
    static std::shared_ptr<LocalizationTexts> Install(TestServer& server);

    void Set(const LocalizationReply& reply);
    LocalizationReply Get() const;

    // The project's built-in table (assets/LocalizationCSV.csv), or a minimal one without it.
    static std::string DefaultCsv();

private:
    HttpResponse Answer() const;

    mutable std::mutex mutex;
    LocalizationReply reply;
};

}  // namespace testserver
