#pragma once

// Per-call state of the codec: the text being written or read, the messages collected so far,
// and the "$id"/"$ref" bookkeeping, which starts afresh with every call.

#include "foundation/serialization/JsonReader.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Common::Serialization {

// A readable name of a C++ type for messages ("Server.Data.Tile").
std::string TypeNameOf(const std::type_info& type);

// State of one Serialize call.
class WriteContext {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr int MaxDepth = 256;

    std::string out;
    std::vector<std::string> errors;

    WriteContext() { out.reserve(256); }

    void Error(std::string message) { errors.push_back(std::move(message)); }

    // Nesting guard (a reference loop the tracker cannot see ends here); false when too deep.
    bool Enter() {
        if (++depth <= MaxDepth) return true;
        --depth;
        if (!deepReported) Error("Nesting deeper than 256 levels (a reference loop?) cannot be written");
        deepReported = true;
        return false;
    }
    void Leave() { --depth; }

    struct TrackResult {
        std::size_t index;
        bool seen;
    };
    // Notes a shared instance about to be written at the end of `out`; `seen` when it was
    // written before in this call (the caller then writes a reference instead).
    TrackResult Track(const void* instance, bool list);
    // Writes {"$ref":"n"} for a tracked instance and gives its first occurrence the "$id".
    void WriteReference(std::size_t index);
    // Closes an object that was tracked (or npos), appending its "$id" when it has one already.
    void EndObject(std::size_t index, bool empty);
    // Records where a tracked list's ']' is, after it was written.
    void EndList(std::size_t index);
    // Appends the "$type" key of an object.
    void AppendType(std::string_view name, bool& first);

private:
    struct Tracked {
        std::size_t start = 0;  // index of '{' or '['
        std::size_t end = 0;    // index of '}' or ']' once done
        int id = 0;
        bool list = false;
        bool done = false;
        bool empty = false;
        bool idFirst = false;  // the "$id" went in as the first key (see WriteReference)
    };
    void GiveId(Tracked& entry);
    void Insert(std::size_t at, std::string_view text);

    std::vector<Tracked> tracked;
    std::unordered_map<const void*, std::size_t> trackedIndex;
    int nextId = 1;
    int depth = 0;
    bool deepReported = false;
};

// Keys of an object that are not members: "$id" and "$type".
struct ObjectExtras {
    std::string id;
    bool hasId = false;
    bool typeChecked = false;  // "$type" was already looked at before the object was read
    // The object being read, so that its "$id" is known to the members read after it (a member
    // that refers back to the object holding it).
    std::shared_ptr<void> self;
    std::type_index selfType = typeid(void);
};

// State of one Deserialize call.
class ReadContext {
public:
    explicit ReadContext(std::string_view text) : reader(text) { path.reserve(16); }

    JsonReader reader;
    std::vector<std::string> errors;

    struct Segment {
        std::string_view key;  // empty for a list element
        std::size_t index = 0;
    };
    std::vector<Segment> path;

    // The member path of the value being read ("players[0].Hand.tiles[2]").
    std::string Path() const;
    // Records a failure of the value that starts at `offset`.
    void Error(std::string_view message, std::size_t offset);
    // Records that the next value does not fit `typeName` and skips it.
    void Mismatch(std::string_view typeName);

    enum class RefKind { None, Ref, Bad };
    // Reads {"$ref":"id"} when that is the next value; otherwise leaves the reader where it was.
    RefKind TryReadReference(std::string& id);
    enum class TypeKey { None, Name, Invalid };
    // Looks ahead in the object that follows for a "$type" key; the reader does not move.
    TypeKey LookaheadType(std::string& name);
    // Handles a key starting with '$' that no member has.
    void SpecialKey(std::string_view key, ObjectExtras& extras, const std::type_info& self);

    struct Reference {
        std::shared_ptr<void> object;  // the most-derived object
        std::type_index type;
    };
    void AddReference(const std::string& id, std::shared_ptr<void> object, std::type_index type);
    const Reference* FindReference(const std::string& id) const;
    void UnresolvedReference(const std::string& id, std::size_t offset);
    void WrongReference(const std::string& id, std::string_view typeName, std::size_t offset);

private:
    std::unordered_map<std::string, Reference> references;
};

// The process-wide table of "$type" names, filled by JsonType registrations at start-up.
void RegisterTypeName(std::string_view name, std::type_index type);
std::optional<std::type_index> FindTypeByName(std::string_view name);

}  // namespace Common::Serialization
