#pragma once

#include <functional>
#include <map>
#include <string>

namespace testserver {

// One HTTP request as a route handler sees it.
struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string target;  // the path with its query
    std::string path;    // the path alone
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    // The header's value, or "" when absent. `name` in any case.
    std::string Header(const std::string& name) const;
};

// The answer of a route handler.
struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    // Milliseconds to wait before answering (bounded by the server to one minute).
    int delayMs = 0;

    static HttpResponse Json(std::string body, int status = 200) { return {status, "application/json", std::move(body)}; }
    static HttpResponse Text(std::string body, int status = 200) { return {status, "text/plain; charset=utf-8", std::move(body)}; }
};

// A route: called on the server's I/O thread; must not block for long.
using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

}  // namespace testserver
