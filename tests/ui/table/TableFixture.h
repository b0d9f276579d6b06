#pragma once

#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/Record.h"
#include "platform/files/Files.h"
#include "server/data/StepData.h"
#include "server/data/Tile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The recorded rounds in tests/fixtures/table: the seats with their dealt hands and, for every
// finishStep the server sent, where its tile lies and how the table is fitted after it.
namespace testsupport::table {

// The pose of one step's tile and the table's fit after it, with the template's default settings.
class FixturePose {
public:
    Common::Serialization::Array<float> grid;  // grid units
    float rotation = 0.0f;                       // local degrees
    float tableScale = 0.0f;
    Common::Serialization::Array<float> tablePosition;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<FixturePose>(Field("grid", &FixturePose::grid), Field("rotation", &FixturePose::rotation),
                                    Field("tableScale", &FixturePose::tableScale),
                                    Field("tablePosition", &FixturePose::tablePosition));
    }
};

// One seat: its user id and the seven tiles dealt to it.
class FixturePlayer {
public:
    int playerId = 0;
    Common::Serialization::List<std::shared_ptr<Server::Data::Tile>> hand;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<FixturePlayer>(Field("playerId", &FixturePlayer::playerId), Field("hand", &FixturePlayer::hand));
    }
};

// One finishStep record and the pose it must produce.
class FixtureStep {
public:
    std::shared_ptr<Server::Data::StepData> finishStep;
    std::shared_ptr<FixturePose> pose;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<FixtureStep>(Field("finishStep", &FixtureStep::finishStep), Field("pose", &FixtureStep::pose));
    }
};

// A whole recorded round.
class TableFixture {
public:
    std::optional<std::string> gameType;
    Common::Serialization::List<std::shared_ptr<FixturePlayer>> players;
    Common::Serialization::List<std::shared_ptr<FixtureStep>> steps;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<TableFixture>(Field("gameType", &TableFixture::gameType),
                                     Field("players", &TableFixture::players), Field("steps", &TableFixture::steps));
    }
};

// The two recorded rounds: every tile of a 101 round, and a telephone round whose T and B arms turn.
inline const char* const DOMINO101_ROUND = "domino101_round.json";
inline const char* const TELEPHONE_ROUND = "telephone_round.json";

// Reads a fixture of tests/fixtures/table by file name; throws the codec's exception on bad text.
inline std::shared_ptr<TableFixture> LoadTableFixture(const std::string& fileName) {
    std::filesystem::path file = std::filesystem::path(DOMINOES_SOURCE_DIR) / "tests" / "fixtures" / "table" / fileName;
    return Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<TableFixture>>(
        platform::Files::ReadAllText(file));
}

}  // namespace testsupport::table
