#pragma once

namespace Vantel::KilnDatabase {

// Holds the id a record has before the content gives it one.
class IdGenerator {
public:
    static constexpr int INVALID_ID = -1;
};

// A record of the content database.
class IRecord {
public:
    virtual ~IRecord() = default;
    virtual int Id() const = 0;
};

}  // namespace Vantel::KilnDatabase
