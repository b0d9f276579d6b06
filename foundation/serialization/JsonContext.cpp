/*
 * Keeps the object identity, type names and error list that JSON writing and reading need to carry
 * shared and looping references as "$id" and "$ref". Writing puts objects straight into the output
 * and gives one an id only when something refers to it again, by inserting text at recorded
 * indexes. Reading checks for a "$ref", can look ahead for a "$type", and takes the special keys
 * as they come up, filing objects by id so that later references find them. Failures are collected
 * with path and line so that reading can go on. A mutex-guarded registry maps type names to types.
 */
#include "foundation/serialization/JsonContext.h"

#include "foundation/serialization/JsonException.h"
#include "foundation/serialization/JsonText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace Common::Serialization {

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A name that can't be demangled stays in its mangled form.
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle hands back a malloc'ed buffer, so it goes to free, which also accepts the
    // null of a failure.
    std::free(demangled);
    // Game namespaces read with dots, as the "$type" names do.
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Both colons give one dot, so Game::Item becomes Game.Item; a single colon is kept.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}

// ---- writing ----

WriteContext::TrackResult WriteContext::Track(const void* instance, bool list) {
    // Identity is the address alone, so an instance must stay alive for the whole write, or
    // another could be taken for it. The start is the output size at this moment, so the call has
    // to come before the opening brace or bracket is written.
    auto [it, inserted] = trackedIndex.try_emplace(instance, tracked.size());
    if (!inserted) return {it->second, true};
    Tracked entry;
    entry.start = out.size();
    entry.list = list;
    tracked.push_back(entry);
    return {it->second, false};
}

void WriteContext::WriteReference(std::size_t index) {
    Tracked& entry = tracked[index];
    // Id 0 means that nothing has referred to this entry yet. Ids are spent only on entries met
    // again, and later references reuse the one given here.
    if (entry.id == 0) {
        entry.id = nextId++;
        if (entry.done) {
            GiveId(entry);
        } else if (!entry.list) {
            // An object still being written refers to itself (a loop). Its "$id" goes in as its
            // first key: the reader must know the id before it meets the "$ref" inside. The
            // object already holds the key of the member being written, so a comma follows.
            entry.idFirst = true;
            Insert(entry.start + 1, "\"$id\":\"" + std::to_string(entry.id) + "\",");
        }
        // A list still being written gets its "$id" when it closes.
    }
    out.append("{\"$ref\":\"");
    AppendJsonInteger(out, tracked[index].id);
    out.append("\"}");
}

// Must run before the closing brace is written, since the recorded end is the index that brace is
// about to take. An index of npos marks an untracked object, which still gets its brace.
void WriteContext::EndObject(std::size_t index, bool empty) {
    if (index != npos) {
        Tracked& entry = tracked[index];
        entry.done = true;
        // Kept for a reference that comes after the object is closed: it decides whether the late
        // "$id" needs a comma.
        entry.empty = empty;
        entry.end = out.size();
        if (entry.id != 0 && !entry.idFirst) {
            out.append(empty ? "\"$id\":\"" : ",\"$id\":\"");
            AppendJsonInteger(out, entry.id);
            out.push_back('"');
            entry.end = out.size();
        }
    }
    out.push_back('}');
}

// Unlike an object, a list has its closing bracket in the output already, so its end is the last
// index. If a reference came while the list was open, the wrapper is added now that both ends are
// known.
void WriteContext::EndList(std::size_t index) {
    if (index == npos) return;
    Tracked& entry = tracked[index];
    entry.done = true;
    entry.end = out.size() - 1;
    if (entry.id != 0) GiveId(entry);
}

void WriteContext::AppendType(std::string_view name, bool& first) {
    if (!first) out.push_back(',');
    first = false;
    out.append("\"$type\":");
    AppendJsonString(out, name);
}

void WriteContext::GiveId(Tracked& entry) {
    std::string id = std::to_string(entry.id);
    if (entry.list) {
        // A list with an "$id" travels as {"$content":[...],"$id":"n"}.
        std::size_t start = entry.start, end = entry.end;
        // The tail goes in first so that the start still holds for the second insertion. With
        // [1,2] at start 0, end 4 and id 1, the tail lands at 5 and the head at 0, giving
        // {"$content":[1,2],"$id":"1"}; the entry then has start 12 and end 16.
        Insert(end + 1, ",\"$id\":\"" + id + "\"}");
        Insert(start, "{\"$content\":");
    } else {
        // For {"a":1} the end is 6: ten characters go in there for id 1 and the end becomes 16,
        // still the index of the closing brace.
        Insert(entry.end, (entry.empty ? "\"$id\":\"" : ",\"$id\":\"") + id + "\"");
    }
}

void WriteContext::Insert(std::size_t at, std::string_view text) {
    out.insert(at, text);
    // Every recorded character index at or after the insertion moves with the text.
    for (Tracked& t : tracked) {
        if (t.start >= at) t.start += text.size();
        // An open entry has no end yet, so only finished ones move theirs.
        if (t.done && t.end >= at) t.end += text.size();
    }
}

// ---- reading ----

std::string ReadContext::Path() const {
    std::string text;
    for (const Segment& s : path) {
        // An empty key marks an array index: the segments "items", 2 and "name" give
        // items[2].name.
        if (s.key.empty()) {
            text += '[' + std::to_string(s.index) + ']';
        } else {
            if (!text.empty()) text += '.';
            text.append(s.key);
        }
    }
    return text;
}

void ReadContext::Error(std::string_view message, std::size_t offset) {
    // Finding the line costs a scan from the start: past the limit neither that nor the text is
    // spent on further messages.
    if (errors.size() >= JsonException::MaxMessages) {
        // The notice takes the list one past the limit, so this test holds once and later failures
        // add nothing.
        if (errors.size() == JsonException::MaxMessages)
            errors.push_back("More failures follow; only the first " + std::to_string(JsonException::MaxMessages) +
                             " are listed");
        return;
    }
    auto [line, position] = reader.LineAndPosition(offset);
    std::string text(message);
    text += ". Path '" + Path() + "', line " + std::to_string(line) + ", position " + std::to_string(position) + ".";
    errors.push_back(std::move(text));
}

// Consumes the offending value as well as reporting it, so that reading can go on after it. The
// offset is taken first, to point the message at the value and not past it.
void ReadContext::Mismatch(std::string_view typeName) {
    using Token = JsonReader::Token;
    Token token = reader.Peek();
    std::size_t offset = reader.Offset();
    std::string found;
    switch (token) {
    case Token::ObjectStart:
        found = "StartObject";
        reader.SkipValue();
        break;
    case Token::ArrayStart:
        found = "StartArray";
        reader.SkipValue();
        break;
    case Token::String:
        // The text itself is left out: it may be a secret.
        reader.ReadString();
        found = "String";
        break;
    case Token::Number: {
        auto number = reader.ReadNumber();
        // The number is quoted as the text spells it, so 12 gives "Integer 12".
        found = (number.floating ? "Float " : "Integer ") +
                std::string(reader.Text().substr(offset, reader.Offset() - offset));
        break;
    }
    case Token::True:
    case Token::False: found = reader.ReadBool() ? "Boolean true" : "Boolean false"; break;
    case Token::Null:
        reader.ReadNull();
        found = "Null";
        break;
    case Token::End: reader.Fail("Unexpected end of text");
    case Token::Invalid: reader.Fail("Unexpected character encountered while parsing value");
    }
    Error("Unexpected " + found + " when reading " + std::string(typeName), offset);
}

// Looks at the first key only, so "$ref" must lead its object. None puts the reader back where it
// was, for the value to be read normally. Ref and Bad have both consumed the object, and Bad has
// already recorded its error.
ReadContext::RefKind ReadContext::TryReadReference(std::string& id) {
    auto mark = reader.Save();
    std::size_t offset = reader.Offset();
    if (!reader.BeginObject()) {
        reader.Restore(mark);
        return RefKind::None;
    }
    if (reader.ReadKey() != "$ref") {
        reader.Restore(mark);
        return RefKind::None;
    }
    if (reader.Peek() != JsonReader::Token::String) {
        Error("A \"$ref\" must be a string", offset);
        reader.SkipValue();
        while (reader.NextMember()) {
            reader.ReadKey();
            reader.SkipValue();
        }
        return RefKind::Bad;
    }
    id = reader.ReadString();
    if (reader.NextMember()) {
        Error("Additional content found in a \"$ref\" object", offset);
        do {
            reader.ReadKey();
            reader.SkipValue();
        } while (reader.NextMember());
        return RefKind::Bad;
    }
    return RefKind::Ref;
}

// Searches the object's own members for "$type" at any position, skipping nested values whole. The
// reader is restored on every outcome, so the same key is met again in the normal read; name is
// set only for TypeKey::Name.
ReadContext::TypeKey ReadContext::LookaheadType(std::string& name) {
    auto mark = reader.Save();
    TypeKey result = TypeKey::None;
    if (reader.BeginObject()) do {
            if (reader.ReadKey() == "$type") {
                if (reader.Peek() == JsonReader::Token::String) {
                    name = reader.ReadString();
                    result = TypeKey::Name;
                } else {
                    result = TypeKey::Invalid;
                }
                break;
            }
            reader.SkipValue();
        } while (reader.NextMember());
    reader.Restore(mark);
    return result;
}

void ReadContext::SpecialKey(std::string_view key, ObjectExtras& extras, const std::type_info& self) {
    if (key == "$id") {
        if (reader.Peek() == JsonReader::Token::String) {
            extras.id = reader.ReadString();
            extras.hasId = true;
            // Filing the object as soon as its id is known lets a "$ref" inside its remaining
            // members resolve, as loops need. Without an object yet, the id is just kept in
            // extras.
            if (extras.self) AddReference(extras.id, extras.self, extras.selfType);
        } else {
            Mismatch("String");
        }
        return;
    }
    // Once typeChecked is set, "$type" falls through to the skip at the end, like other keys not
    // handled here.
    if (key == "$type" && !extras.typeChecked) {
        std::size_t offset = reader.Offset();
        if (reader.Peek() != JsonReader::Token::String) {
            Mismatch("String");
            return;
        }
        std::string name(reader.ReadString());
        // Naming the declared class itself always fits, registered or not.
        if (name == TypeNameOf(self)) return;
        auto type = FindTypeByName(name);
        if (!type)
            Error("Could not resolve type '" + name + "' named by \"$type\"", offset);
        else if (*type != std::type_index(self))
            Error("Type specified in JSON '" + name + "' is not compatible with '" + TypeNameOf(self) + "'", offset);
        return;
    }
    reader.SkipValue();
}

void ReadContext::AddReference(const std::string& id, std::shared_ptr<void> object, std::type_index type) {
    // The type is stored beside the pointer because shared_ptr<void> no longer tells it. A
    // repeated id replaces the earlier object.
    references.insert_or_assign(id, Reference{std::move(object), type});
}

const ReadContext::Reference* ReadContext::FindReference(const std::string& id) const {
    auto it = references.find(id);
    return it == references.end() ? nullptr : &it->second;
}

void ReadContext::UnresolvedReference(const std::string& id, std::size_t offset) {
    Error("Unresolved reference \"$ref\":\"" + id + "\": no earlier object carries that \"$id\"", offset);
}

void ReadContext::WrongReference(const std::string& id, std::string_view typeName, std::size_t offset) {
    Error("The object of \"$ref\":\"" + id + "\" is not a " + std::string(typeName), offset);
}

// ---- "$type" names ----

namespace {
struct TypeNames {
    std::mutex mutex;
    std::map<std::string, std::type_index, std::less<>> byName;
};
TypeNames& Names() {
    // Built on first use, so registration from static initialisers works in whatever order they
    // run.
    static TypeNames names;
    return names;
}
}  // namespace

void RegisterTypeName(std::string_view name, std::type_index type) {
    auto& names = Names();
    std::lock_guard lock(names.mutex);
    // Registering a name again replaces its type.
    names.byName.insert_or_assign(std::string(name), type);
}

std::optional<std::type_index> FindTypeByName(std::string_view name) {
    auto& names = Names();
    std::lock_guard lock(names.mutex);
    // The transparent std::less<> allows a lookup by string_view without building a string.
    auto it = names.byName.find(name);
    if (it == names.byName.end()) return std::nullopt;
    // Returned as a copy, so the caller holds nothing that depends on the lock.
    return it->second;
}

}  // namespace Common::Serialization
