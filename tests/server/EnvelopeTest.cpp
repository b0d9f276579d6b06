/*
 * Checks the envelope that client and server exchange: an action name and a data text, written and
 * read as JSON. A package takes its action from the name of a request code, so the first test pins
 * that table before the others build, serialize and read envelopes. A structured payload travels
 * as JSON text inside the data string, so getting it back takes a second Deserialize.
 */
#include "foundation/serialization/JsonSerializer.h"
#include "server/data/JoinRoomData.h"
#include "server/link/Package.h"
#include "server/link/RequestCode.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using namespace Common::Serialization;
using Tessary::Server::Package;
using Tessary::Server::RequestCode;

TEST(RequestCode, FiftyTwoValuesWithUniqueWireNames) {
    ASSERT_EQ(EnumCount<RequestCode>(), 52u);
    std::set<std::string_view> names;
    // Counting up from 0 in table order proves there are no gaps: 52 entries must run from 0 to
    // 51.
    int expectedValue = 0;
    for (const auto& entry : EnumTable<RequestCode>()) {
        EXPECT_EQ(static_cast<int>(entry.value), expectedValue++);
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    }
    struct Case {
        RequestCode code;
        int value;
        const char* name;
    };
    // Fixed pairs catch what the count above would accept, such as two codes that traded places.
    for (const Case& c : {Case{RequestCode::createUser, 0, "createUser"}, Case{RequestCode::joinRoom, 5, "joinRoom"},
                          Case{RequestCode::error, 21, "error"}, Case{RequestCode::gameProgress, 26, "gameProgress"},
                          Case{RequestCode::additionTimer, 44, "additionTimer"},
                          Case{RequestCode::setGameProgress, 46, "setGameProgress"}, Case{RequestCode::ping, 47, "ping"},
                          Case{RequestCode::reconnect, 51, "reconnect"}}) {
        EXPECT_EQ(static_cast<int>(c.code), c.value);
        EXPECT_EQ(EnumNameOf(c.code), c.name);
    }
    // "pong" comes from the server but is no request code.
    EXPECT_FALSE(EnumFromName<RequestCode>("pong"));
}

TEST(Package, CarriesTheActionNameAndTheDataUnchanged) {
    auto join = std::make_shared<Server::Data::JoinRoomData>();
    join->forceCreate = true;
    Package package(RequestCode::joinRoom, JsonSerializer::Serialize(join));
    EXPECT_EQ(package.action, "joinRoom");
    std::string text = JsonSerializer::Serialize(package);
    // The whole text is compared, so the field order counts too, and unset members must be written
    // as null rather than left out.
    EXPECT_EQ(text, R"({"action":"joinRoom","data":"{\"forceCreate\":true,\"user\":null,\"room\":null}"})");

    auto back = JsonSerializer::Deserialize<Package>(text);
    EXPECT_EQ(back.action, "joinRoom");
    auto payload = JsonSerializer::Deserialize<std::shared_ptr<Server::Data::JoinRoomData>>(back.data.Text());
    EXPECT_TRUE(payload->forceCreate);

    EXPECT_EQ(JsonSerializer::Serialize(Package(RequestCode::ping, "")), R"({"action":"ping","data":""})");
    EXPECT_EQ(JsonSerializer::Serialize(Package(RequestCode::logoutUser, "17")), R"({"action":"logoutUser","data":"17"})");
}

TEST(Package, TheUnusedCodeIsNeverSent) {
    EXPECT_THROW(Package(RequestCode::unused45, ""), std::invalid_argument);
    // 60 lies beyond the last value, 51, so this cast gives a code without a name, which the
    // constructor must refuse as well.
    EXPECT_THROW(Package(static_cast<RequestCode>(60), ""), std::invalid_argument);
}

TEST(Package, ReadsWhatTheServerSends) {
    // An action that is no request code is still read, since the action is plain text, and an
    // unknown field is skipped.
    auto pong = JsonSerializer::Deserialize<Package>(R"({"action":"pong","data":null,"extra":1})");
    EXPECT_EQ(pong.action, "pong");
    // Null and missing data stay apart from the empty text, which listeners taking a text see.
    EXPECT_TRUE(pong.data.IsNull());
    EXPECT_EQ(static_cast<const std::string&>(pong.data), "");
    EXPECT_TRUE(JsonSerializer::Deserialize<Package>(R"({"action":"x"})").data.IsNull());
    auto empty = JsonSerializer::Deserialize<Package>(R"({"action":"x","data":""})");
    EXPECT_FALSE(empty.data.IsNull());
    EXPECT_EQ(empty.data, "");
    // A number is not turned into text, and the next line's missing closing brace is an error, not
    // a partial result.
    EXPECT_THROW(JsonSerializer::Deserialize<Package>(R"({"action":"x","data":5})"), JsonException);
    EXPECT_THROW(JsonSerializer::Deserialize<Package>(R"({"action":"pong")"), JsonException);
}

}  // namespace
