#pragma once

#include "tools/testserver/src/Record.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The client envelopes of one action in a test server's record, as "user id: data". Each accepted
// upgrade opens the next client, so the n-th open belongs to the n-th accepted token.
inline std::vector<std::string> ClientEnvelopesByUser(const std::vector<testserver::RecordEntry>& record,
                                                      const std::string& action) {
    std::vector<int> users;
    std::map<std::uint64_t, int> userOf;
    for (const auto& e : record)
        if (e.kind == "upgrade" && e.status == 101) users.push_back(e.userId);
    std::size_t opened = 0;
    for (const auto& e : record)
        if (e.kind == "open" && opened < users.size()) userOf[e.client] = users[opened++];
    std::vector<std::string> out;
    for (const auto& e : record)
        if (e.kind == "in" && e.action == action) out.push_back(std::to_string(userOf[e.client]) + ": " + e.data);
    return out;
}

}  // namespace testsupport
