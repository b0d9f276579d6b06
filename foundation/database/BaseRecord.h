#pragma once

#include "foundation/database/IRecord.h"
#include "foundation/serialization/Record.h"

namespace Vantel::KilnDatabase::Records {

// The base of every content record: its id (INVALID_ID until the content sets one). Read-only
// at run time; shared by reference.
class BaseRecord : public IRecord {
public:
    int id = IdGenerator::INVALID_ID;

    int Id() const override { return id; }

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<BaseRecord>(Field("id", &BaseRecord::id));
    }
};

}  // namespace Vantel::KilnDatabase::Records
