#pragma once

#include "foundation/serialization/Record.h"

#include <memory>
#include <optional>
#include <string>

namespace Server::Data {

// A player's identity as the server and the REST calls know it. A message record; plain data.
class User {
public:
    int id = 0;
    std::optional<std::string> userType;
    int coins = 0;
    std::optional<std::string> userName;
    std::optional<std::string> email;
    std::optional<std::string> password;
    int score = 0;
    std::optional<std::string> accessToken;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<User>(Field("id", &User::id), Field("userType", &User::userType), Field("coins", &User::coins),
                             Field("userName", &User::userName), Field("email", &User::email),
                             Field("password", &User::password), Field("score", &User::score),
                             Field("accessToken", &User::accessToken));
    }
};

}  // namespace Server::Data
