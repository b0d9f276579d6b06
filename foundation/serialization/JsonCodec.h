/*
 * Turns C++ values into JSON text and back, with the codec for each value picked at compile time
 * from its declared type. A record codec walks the member table of its class and calls the codec
 * of each member, which may be another record, a list, an enumeration or a plain value, so the
 * recursion follows the object graph. The context passed along carries the shared state: the
 * output text or the reader, the path for messages, the recorded errors and the objects known by
 * id. Where a member is declared as a base class, TypeRegistry supplies the functions for the real
 * class, so the JsonType objects that fill it must exist before the first such read or write.
 */
#pragma once

// How each kind of C++ value is written and read. JsonCodec<T> has
//   static void Write(WriteContext&, const T&);
//   static void Read(ReadContext&, T&);   // reads into the existing value (in place)
// A member's failure is recorded in the context and its value skipped, so the other members
// are still read; the call fails at the end.

#include "foundation/serialization/EnumNames.h"
#include "foundation/serialization/JsonContext.h"
#include "foundation/serialization/JsonText.h"
#include "foundation/serialization/Record.h"

#include <array>
#include <cmath>
#include <cstring>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Common::Serialization {

// Declared without a body, so a member type that matches none of the specializations below stops
// the build instead of failing at run time.
template <typename T>
struct JsonCodec;

// ---- names for messages ----

template <typename T>
std::string TypeName() {
    // The chain compares exact types. A nullable text shares the name of a plain one, and whatever
    // is not listed, records and enumerations included, gets its name from TypeNameOf.
    if constexpr (std::is_same_v<T, bool>) return "Boolean";
    else if constexpr (std::is_same_v<T, std::int8_t>) return "SByte";
    else if constexpr (std::is_same_v<T, std::uint8_t>) return "Byte";
    else if constexpr (std::is_same_v<T, std::int16_t>) return "Int16";
    else if constexpr (std::is_same_v<T, std::uint16_t>) return "UInt16";
    else if constexpr (std::is_same_v<T, std::int32_t>) return "Int32";
    else if constexpr (std::is_same_v<T, std::uint32_t>) return "UInt32";
    else if constexpr (std::is_same_v<T, std::int64_t>) return "Int64";
    else if constexpr (std::is_same_v<T, std::uint64_t>) return "UInt64";
    else if constexpr (std::is_same_v<T, float>) return "Single";
    else if constexpr (std::is_same_v<T, double>) return "Double";
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) return "String";
    else return TypeNameOf(typeid(T));
}

// ---- "$type" registry ----

// One class that a "$type" may name, as seen from one of its bases.
template <typename Base>
struct TypeEntry {
    // A view, not a copy: the characters must outlive the registry.
    std::string_view name;
    // The exact class the entry stands for. The other fields act on that class although their
    // signatures mention only Base.
    std::type_index type;
    // Makes a default-constructed object of the registered class, already converted to Base.
    std::shared_ptr<Base> (*create)();
    // Reads members by the table of the registered class, so the object passed in must really be
    // of that class.
    void (*read)(ReadContext&, Base&, ObjectExtras&);
    void (*write)(WriteContext&, const Base&, bool& first);
    // Expects the address of the complete object, as MostDerived gives it, because the pointer is
    // cast straight from void to the registered class.
    std::shared_ptr<Base> (*fromVoid)(const std::shared_ptr<void>&);
};

// The classes registered under `Base` (the closed set a "$type" may name for that declared type).
template <typename Base>
class TypeRegistry {
public:
    // Duplicates are not refused; Find returns the earliest entry. Adding can move the vector's
    // storage, so pointers obtained from Find do not survive a later registration.
    static void Add(const TypeEntry<Base>& entry) { Entries().push_back(entry); }
    static const TypeEntry<Base>* Find(std::string_view name) {
        for (const auto& e : Entries())
            if (e.name == name) return &e;
        return nullptr;
    }
    static const TypeEntry<Base>* Find(std::type_index type) {
        for (const auto& e : Entries())
            if (e.type == type) return &e;
        return nullptr;
    }

private:
    static std::vector<TypeEntry<Base>>& Entries() {
        // Created on first use, so JsonType objects in different source files can register during
        // static initialization in whatever order they are built.
        static std::vector<TypeEntry<Base>> entries;
        return entries;
    }
};

// ---- records ----

namespace detail {

// The name is copied without escaping, so member names must not contain quotes, backslashes or
// control characters. `first` is cleared here, which is how the next key learns that it needs a
// comma.
inline void AppendKey(std::string& out, std::string_view name, bool& first) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    out.append(name);
    out.append("\":", 2);
}

template <typename R, typename M>
inline void WriteMember(WriteContext& context, const R& object, const M& member, bool& first) {
    AppendKey(context.out, member.name, first);
    JsonCodec<typename M::ValueType>::Write(context, object.*(member.pointer));
}

// Builds, at compile time, one plain function per member, so that a key found at run time can be
// dispatched through an array although every member has a different type.
template <Record R>
struct MemberReaders {
    using Reader = void (*)(ReadContext&, R&);
    struct Entry {
        std::string_view name;
        Reader read;
    };

    template <std::size_t I>
    static void ReadAt(ReadContext& context, R& object) {
        // The index is a template argument, so the member's type is known here and selects the
        // codec.
        constexpr auto& member = std::get<I>(RecordMembers<R>);
        using V = typename std::remove_cvref_t<decltype(member)>::ValueType;
        JsonCodec<V>::Read(context, object.*(member.pointer));
    }
    template <std::size_t... I>
    static constexpr std::array<Entry, sizeof...(I)> Make(std::index_sequence<I...>) {
        // Entry i belongs to member i of the record's table, the order ReadObject relies on for
        // its search hint.
        return {{Entry{std::get<I>(RecordMembers<R>).name, &ReadAt<I>}...}};
    }
    static constexpr auto entries = Make(std::make_index_sequence<RecordMemberCount<R>>{});
};

}  // namespace detail

// Writes the members of `object` (its class's table), after `first` tells whether a key precedes.
template <Record R>
void WriteMembers(WriteContext& context, const R& object, bool& first) {
    // The fold over the comma operator runs from left to right, so members appear in table order,
    // with `first` passed from one to the next.
    std::apply([&](const auto&... member) { (detail::WriteMember(context, object, member, first), ...); },
               RecordMembers<R>);
}

// Reads one JSON object (the next value must be one) into `object`: keys matched to members
// case-sensitively, unknown keys ignored, missing members left as they are.
template <Record R>
void ReadObject(ReadContext& context, R& object, ObjectExtras& extras) {
    JsonReader& reader = context.reader;
    // With no member to read, the object keeps all its values.
    if (!reader.BeginObject()) return;
    constexpr auto& entries = detail::MemberReaders<R>::entries;
    constexpr std::size_t count = entries.size();
    std::size_t hint = 0;  // keys usually come in table order
    do {
        std::string_view key = reader.ReadKey();
        std::size_t found = count;
        for (std::size_t k = 0; k < count; ++k) {
            // The search starts at the hint and wraps round: with 4 members and hint 2 it tests 2,
            // 3, 0, 1. Keys in table order thus match at the first comparison, and other orders
            // still find every member.
            std::size_t i = hint + k < count ? hint + k : hint + k - count;
            if (entries[i].name == key) {
                found = i;
                break;
            }
        }
        if (found < count) {
            // The path entry exists only while the member is being read, so an error recorded
            // inside names this key. The push and the pop must stay paired.
            context.path.push_back({reader.LastRawKey(), 0});
            entries[found].read(context, object);
            context.path.pop_back();
            // After the last member the hint returns to 0. A repeated key is simply read again
            // into the same member, so for plain values the later one wins.
            hint = found + 1 < count ? found + 1 : 0;
        } else if (!key.empty() && key[0] == '$') {
            // Reached only when no member has this name, so a record may own a member starting
            // with a dollar sign.
            context.SpecialKey(key, extras, typeid(R));
        } else {
            reader.SkipValue();
        }
    } while (reader.NextMember());
}

// Writes a record object: members of its run-time class, "$type" when that class differs from
// the declared `R`, "$id" when a later occurrence refers to it. `shared` asks for tracking.
template <Record R>
void WriteRecord(WriteContext& context, const R& object, bool shared) {
    std::size_t track = WriteContext::npos;
    if (shared) {
        const void* key;
        // The same object can be reached through different bases at different addresses. The cast
        // to void gives the address of the complete object, so all of these count as one instance.
        if constexpr (std::is_polymorphic_v<R>)
            key = dynamic_cast<const void*>(&object);
        else
            key = &object;
        auto result = context.Track(key, false);
        // The object's text is already in the output or still being written further up, so a
        // reference replaces it; this also ends cycles.
        if (result.seen) {
            context.WriteReference(result.index);
            return;
        }
        track = result.index;
    }
    // A refused Enter still has to leave valid JSON behind, since the key before it is already
    // written. Only a successful Enter is matched by Leave.
    if (!context.Enter()) {
        context.out.append("null");
        return;
    }
    context.out.push_back('{');
    bool first = true;
    bool written = false;
    if constexpr (std::is_polymorphic_v<R>) {
        if (typeid(object) != typeid(R)) {
            if (const auto* entry = TypeRegistry<R>::Find(std::type_index(typeid(object)))) {
                entry->write(context, object, first);
                // The type name follows the members, so a reader has to look ahead for it before
                // it can create the object.
                context.AppendType(entry->name, first);
                written = true;
            } else {
                // The error is recorded, and the code then falls back to the members known to the
                // declared class, which keeps the text well formed.
                context.Error("Type '" + TypeNameOf(typeid(object)) + "' has no \"$type\" registration under '" +
                              TypeName<R>() + "'");
            }
        }
    }
    if (!written) WriteMembers(context, object, first);
    context.EndObject(track, first);
    context.Leave();
}

namespace detail {

template <typename R>
std::shared_ptr<void> MostDerived(const std::shared_ptr<R>& object) {
    // The returned pointer shares ownership with `object` but points at the start of the complete
    // object. With several bases the address of an R part can differ from it, and a later cast
    // from void to the real class would then be wrong.
    if constexpr (std::is_polymorphic_v<R>)
        return std::shared_ptr<void>(object, dynamic_cast<void*>(object.get()));
    else
        return std::static_pointer_cast<void>(object);
}

template <typename R>
void ResolveReference(ReadContext& context, const std::string& id, std::shared_ptr<R>& slot, std::size_t offset) {
    const auto* reference = context.FindReference(id);
    if (!reference) {
        context.UnresolvedReference(id, offset);
        return;
    }
    // A void pointer may only be cast back to the class it was stored as, so the recorded type is
    // compared before any cast. On success the slot shares the earlier object rather than copying
    // it.
    if (reference->type == std::type_index(typeid(R))) {
        slot = std::static_pointer_cast<R>(reference->object);
        return;
    }
    if constexpr (std::is_polymorphic_v<R>) {
        // The stored class differs from R but may be registered under it; its entry casts to the
        // real class first and then converts to R, which adjusts the address where needed.
        if (const auto* entry = TypeRegistry<R>::Find(reference->type)) {
            slot = entry->fromVoid(reference->object);
            return;
        }
    }
    context.WrongReference(id, TypeName<R>(), offset);
}

}  // namespace detail

// A record held by value.
template <Record R>
struct JsonCodec<R> {
    // Passing false leaves the object untracked: it gets no id and is written in full wherever it
    // occurs.
    static void Write(WriteContext& context, const R& value) { WriteRecord(context, value, false); }
    static void Read(ReadContext& context, R& value) {
        // JSON null is a mismatch here too, since a record held by value has no null state; the
        // value then stays unchanged.
        if (context.reader.Peek() != JsonReader::Token::ObjectStart) {
            context.Mismatch(TypeName<R>());
            return;
        }
        ObjectExtras extras;
        ReadObject(context, value, extras);
    }
};

// A record held by reference: null, the object, or a "$ref" to an earlier one.
template <Record R>
struct JsonCodec<std::shared_ptr<R>> {
    static void Write(WriteContext& context, const std::shared_ptr<R>& value) {
        if (!value) {
            context.out.append("null", 4);
            return;
        }
        // An instance held once cannot occur twice in the graph: only shared ones are tracked.
        WriteRecord(context, *value, value.use_count() > 1);
    }

    static void Read(ReadContext& context, std::shared_ptr<R>& slot) {
        JsonReader& reader = context.reader;
        auto token = reader.Peek();
        if (token == JsonReader::Token::Null) {
            reader.ReadNull();
            slot.reset();
            return;
        }
        if (token != JsonReader::Token::ObjectStart) {
            context.Mismatch(TypeName<R>());
            return;
        }
        // Kept for the messages below, which should point at the start of the object even after
        // the reader has moved on.
        std::size_t offset = reader.Offset();
        std::string id;
        // A reference is checked before anything is created or filled, because it replaces the
        // slot as a whole.
        switch (context.TryReadReference(id)) {
        case ReadContext::RefKind::Ref: detail::ResolveReference(context, id, slot, offset); return;
        case ReadContext::RefKind::Bad: return;
        case ReadContext::RefKind::None: break;
        }
        if constexpr (std::is_polymorphic_v<R>) {
            std::string name;
            // The type must be known before the first member is read, yet its key may stand last,
            // as WriteRecord puts it. The lookahead leaves the object itself still to be read.
            switch (context.LookaheadType(name)) {
            case ReadContext::TypeKey::Invalid:
                context.Error("\"$type\" must be a string", offset);
                reader.SkipValue();
                return;
            case ReadContext::TypeKey::Name: {
                // Looks only among classes registered under R. A name known elsewhere is therefore
                // rejected too, with a message that tells it apart from an unknown one.
                const auto* entry = TypeRegistry<R>::Find(name);
                // A creatable declared class may be named by "$type" without being registered.
                if (!entry && !std::is_abstract_v<R> && name == TypeName<R>()) break;
                if (!entry) {
                    if (FindTypeByName(name))
                        context.Error("Type specified in JSON '" + name + "' is not compatible with '" +
                                          TypeName<R>() + "'",
                                      offset);
                    else
                        context.Error("Could not resolve type '" + name + "' named by \"$type\"", offset);
                    // Steps over the whole object, so that reading can go on with the next member.
                    reader.SkipValue();
                    return;
                }
                // An existing object of the same class is filled in place and keeps members the
                // JSON does not mention. One of another class is replaced by a new object, and its
                // values are lost to this slot.
                if (!slot || std::type_index(typeid(*slot)) != entry->type) slot = entry->create();
                ObjectExtras extras;
                // Set before the members are read, because ReadObject hands `extras` to SpecialKey
                // in the middle of the object.
                extras.typeChecked = true;
                extras.self = detail::MostDerived(slot);
                extras.selfType = entry->type;
                entry->read(context, *slot, extras);
                // The address and the type are recorded as a pair: ResolveReference picks its cast
                // by the type, so both must describe the complete object.
                if (extras.hasId) context.AddReference(extras.id, detail::MostDerived(slot), entry->type);
                return;
            }
            case ReadContext::TypeKey::None: break;
            }
        }
        // Decided at compile time, so make_shared is not even instantiated for a class that cannot
        // be created.
        if constexpr (std::is_abstract_v<R> || !std::is_default_constructible_v<R>) {
            context.Error("Could not create an instance of type " + TypeName<R>() +
                              ": it is an interface or abstract class, and the object names no \"$type\"",
                          offset);
            reader.SkipValue();
        } else {
            // The slot's object is reused only when its run-time class is exactly R. A derived
            // object is replaced when the JSON does not name its class.
            bool fresh = !slot;
            if constexpr (std::is_polymorphic_v<R>)
                fresh = fresh || std::type_index(typeid(*slot)) != std::type_index(typeid(R));
            if (fresh) slot = std::make_shared<R>();
            ObjectExtras extras;
            // True exactly when the lookahead above has run, which it does only for polymorphic
            // classes.
            extras.typeChecked = std::is_polymorphic_v<R>;
            extras.self = detail::MostDerived(slot);
            extras.selfType = typeid(R);
            ReadObject(context, *slot, extras);
            if (extras.hasId) context.AddReference(extras.id, detail::MostDerived(slot), typeid(R));
        }
    }
};

// Registers `D` as a class that "$type" may name, for `D` itself and for each of `Bases`
// (the declared types under which it may appear). Declare one next to the class:
//
//   inline const Common::Serialization::JsonType<SoftCurrency, Currency, ICurrency>
//       softCurrencyJsonType{"Common.Economics.SoftCurrency"};
//
// `name` must be a literal (it is kept as a view).
template <typename D, typename... Bases>
struct JsonType {
    // Entries create the class by default construction, which an abstract class does not allow.
    static_assert(!std::is_abstract_v<D>, "only a creatable class can be named by \"$type\"");
    static_assert((std::is_base_of_v<Bases, D> && ...), "each base must be a base class of the type");

    // Enters the name once in the general name list and once in the registry of D and of each
    // base. A declared base left out of the list cannot hold this class in JSON, on writing or on
    // reading.
    explicit JsonType(std::string_view name) {
        RegisterTypeName(name, typeid(D));
        Add<D>(name);
        (Add<Bases>(name), ...);
    }

private:
    // dynamic_cast also works from a virtual base, where static_cast would not compile. On an
    // object of another class the reference form throws std::bad_cast.
    template <typename B>
    static const D& Down(const B& object) {
        if constexpr (std::is_same_v<B, D>)
            return object;
        else
            return dynamic_cast<const D&>(object);
    }
    template <typename B>
    static void Add(std::string_view name) {
        // The lambdas capture nothing, so they convert to the plain function pointers of
        // TypeEntry; D and B are fixed by the template arguments.
        TypeRegistry<B>::Add(TypeEntry<B>{
            name,
            std::type_index(typeid(D)),
            []() -> std::shared_ptr<B> { return std::make_shared<D>(); },
            [](ReadContext& context, B& object, ObjectExtras& extras) {
                // Down takes and returns const references so that it serves writing as well.
                // Casting const away is allowed here because the object came in as non-const.
                ReadObject(context, const_cast<D&>(Down<B>(object)), extras);
            },
            [](WriteContext& context, const B& object, bool& first) { WriteMembers(context, Down<B>(object), first); },
            [](const std::shared_ptr<void>& object) -> std::shared_ptr<B> { return std::static_pointer_cast<D>(object); },
        });
    }
};

// ---- plain values ----

template <>
struct JsonCodec<bool> {
    static void Write(WriteContext& context, bool value) {
        if (value)
            context.out.append("true", 4);
        else
            context.out.append("false", 5);
    }
    // Accepts only the two JSON literals; a number such as 1 or a text such as "true" is a
    // mismatch and leaves the value unchanged.
    static void Read(ReadContext& context, bool& value) {
        auto token = context.reader.Peek();
        if (token == JsonReader::Token::True || token == JsonReader::Token::False)
            value = context.reader.ReadBool();
        else
            context.Mismatch(TypeName<bool>());
    }
};

// bool has its own codec, and the character types are left out, so a member of such a type does
// not build. The 8-bit integers still qualify, because they are signed char and unsigned char
// rather than char.
template <typename T>
concept JsonInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                      !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
                      !std::same_as<T, wchar_t>;

namespace detail {
// Rounds to the nearest whole number, ties to the even one (2.5 gives 2, 3.5 gives 4).
inline double RoundHalfToEven(double value) {
    // std::round moves ties away from zero, so 2.5 first becomes 3.
    double rounded = std::round(value);
    // A fraction of exactly one half marks a tie, which is redone on half the value: 2.5 gives 2 *
    // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4. Half of a tie is never a tie itself, so
    // this second rounding is unambiguous.
    if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
    return rounded;
}
}  // namespace detail

template <JsonInteger T>
struct JsonCodec<T> {
    static void Write(WriteContext& context, T value) { AppendJsonInteger(context.out, value); }
    static void Read(ReadContext& context, T& value) {
        JsonReader& reader = context.reader;
        if (reader.Peek() != JsonReader::Token::Number) {
            context.Mismatch(TypeName<T>());
            return;
        }
        // Saved before the number is consumed, so the messages can quote its text exactly as it
        // stood.
        std::size_t offset = reader.Offset();
        // A short path for plain unsigned numbers of up to 32 bits. The range of T is still
        // checked: 300 for a Byte is an error and leaves the old value.
        if (std::uint32_t plain = 0; reader.ReadPlainUnsigned(plain)) {
            if (std::in_range<T>(plain)) {
                value = static_cast<T>(plain);
                return;
            }
            context.Error("Value " + std::string(reader.Text().substr(offset, reader.Offset() - offset)) +
                              " is outside the range of " + TypeName<T>(),
                          offset);
            return;
        }
        auto number = reader.ReadNumber();
        // Whole numbers are tested as integers, without passing through double, which could not
        // hold every 64-bit value exactly.
        if (!number.floating) {
            if (number.FitsInteger<T>()) {
                value = number.IntegerAs<T>();
                return;
            }
        } else if (std::isfinite(number.value)) {
            double rounded = detail::RoundHalfToEven(number.value);
            // The upper bound is exclusive at max + 1, because the largest 64-bit values have no
            // exact double. For a Byte, 255.4 rounds to 255 and passes, while 255.5 rounds to the
            // even 256 and fails 256 < 256.
            if (rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
                rounded < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
                value = static_cast<T>(rounded);
                return;
            }
        }
        // Reached by whole numbers that do not fit, by rounded ones out of range and by values
        // that are not finite.
        context.Error("Value " + std::string(reader.Text().substr(offset, reader.Offset() - offset)) +
                          " is outside the range of " + TypeName<T>(),
                      offset);
    }
};

template <std::floating_point T>
struct JsonCodec<T> {
    static void Write(WriteContext& context, T value) { AppendJsonDouble(context.out, static_cast<double>(value)); }
    static void Read(ReadContext& context, T& value) {
        JsonReader& reader = context.reader;
        if (reader.Peek() != JsonReader::Token::Number) {
            context.Mismatch(TypeName<T>());
            return;
        }
        auto number = reader.ReadNumber();
        // A number written without fraction or exponent is held as an integer and converted from
        // there.
        value = number.floating ? static_cast<T>(number.value) : number.IntegerAs<T>();
    }
};

// A text that is never null; JSON null reads as the empty text.
template <>
struct JsonCodec<std::string> {
    static void Write(WriteContext& context, const std::string& value) { AppendJsonString(context.out, value); }
    static void Read(ReadContext& context, std::string& value) {
        switch (context.reader.Peek()) {
        // The text is copied into the existing string, which must own its characters; the reader
        // only hands out a view.
        case JsonReader::Token::String: value.assign(context.reader.ReadString()); return;
        case JsonReader::Token::Null:
            context.reader.ReadNull();
            value.clear();
            return;
        default: context.Mismatch("String");
        }
    }
};

// A nullable value: a text that may be null, or a nullable number, boolean or enumeration.
template <typename T>
struct JsonCodec<std::optional<T>> {
    static void Write(WriteContext& context, const std::optional<T>& value) {
        if (value)
            JsonCodec<T>::Write(context, *value);
        else
            context.out.append("null", 4);
    }
    static void Read(ReadContext& context, std::optional<T>& value) {
        // Null is handled before the inner codec sees it, since the one for std::string would turn
        // it into an empty text and lose the difference.
        if (context.reader.Peek() == JsonReader::Token::Null) {
            context.reader.ReadNull();
            value.reset();
            return;
        }
        // An empty slot gets a default value to read into, so it is no longer null even when the
        // read then fails; a present value is read in place.
        if (!value) value.emplace();
        JsonCodec<T>::Read(context, *value);
    }
};

// An enumeration: written by name; read from a name, names joined by ",", or any integer.
template <NamedEnum E>
struct JsonCodec<E> {
    using U = std::underlying_type_t<E>;
    static void Write(WriteContext& context, E value) {
        if (auto name = EnumNameOf(value)) {
            context.out.push_back('"');
            context.out.append(*name);
            context.out.push_back('"');
            return;
        }
        // Recorded as an error, so the call fails; the number is still appended to keep the text
        // well formed.
        context.Error("Enum value " + std::to_string(static_cast<long long>(static_cast<U>(value))) + " of type " +
                      TypeName<E>() + " has no name to be written");
        AppendJsonInteger(context.out, static_cast<U>(value));
    }
    static void Read(ReadContext& context, E& value) {
        JsonReader& reader = context.reader;
        std::size_t offset = reader.Offset();
        switch (reader.Peek()) {
        case JsonReader::Token::String: {
            std::string_view text = reader.ReadString();
            // Parts are combined by bitwise or: names for 1 and 2 joined by a comma give 3. They
            // are matched as they stand, so a space after the comma makes the name unknown.
            U combined = 0;
            std::size_t start = 0;
            for (;;) {
                std::size_t comma = text.find(',', start);
                std::string_view part = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
                auto named = EnumFromName<E>(part);
                // An empty text or a trailing comma yields an empty part, which ends here unless
                // the table has an empty name. The target is assigned only after all parts
                // matched, so it keeps its old value.
                if (!named) {
                    context.Error("Cannot find enum name \"" + std::string(text) + "\" on type " + TypeName<E>(), offset);
                    return;
                }
                combined = static_cast<U>(combined | static_cast<U>(*named));
                if (comma == std::string_view::npos) break;
                start = comma + 1;
            }
            value = static_cast<E>(combined);
            return;
        }
        case JsonReader::Token::Number: {
            auto number = reader.ReadNumber();
            // Only the range of the underlying type is checked, not the name table, so a number
            // without a name can be read but cannot be written back without an error.
            if (number.FitsInteger<U>()) {
                value = static_cast<E>(number.IntegerAs<U>());
                return;
            }
            context.Error("Value " + std::string(reader.Text().substr(offset, reader.Offset() - offset)) +
                              " is not a value of " + TypeName<E>(),
                          offset);
            return;
        }
        default: context.Mismatch(TypeName<E>());
        }
    }
};

// ---- lists and arrays ----

namespace detail {

template <typename E, typename V>
void ReadElements(ReadContext& context, V& items) {
    JsonReader& reader = context.reader;
    // An empty array changes nothing: elements already in the container stay.
    if (!reader.BeginArray()) return;
    std::size_t i = 0;
    // One path entry serves all elements; only its index changes from one to the next.
    context.path.push_back({{}, 0});
    do {
        context.path.back().index = i;
        // A vector of bool hands out proxies instead of references to bool, so the element goes
        // through a local variable.
        if constexpr (std::is_same_v<E, bool>) {
            bool item = i < items.size() ? static_cast<bool>(items[i]) : false;
            JsonCodec<bool>::Read(context, item);
            if (i < items.size())
                items[i] = item;
            else
                items.push_back(item);
        } else {
            // Existing elements are read in place: [1, 2, 3] with the JSON [9] becomes [9, 2, 3].
            // An element that fails keeps its old or default value, and the index still advances,
            // so positions match the JSON.
            if (i >= items.size()) items.emplace_back();
            JsonCodec<E>::Read(context, items[i]);
        }
        ++i;
    } while (reader.NextElement());
    context.path.pop_back();
}

// The decimal texts of every byte value, each followed by a comma.
struct ByteTexts {
    std::array<std::array<char, 4>, 256> text{};
    std::array<std::uint8_t, 256> length{};
    // Builds the table at compile time. 7 becomes "7," with length 2, and 105 becomes "105," with
    // length 4, its inner zero kept because the tens digit is written for every value from 10 up.
    constexpr ByteTexts() {
        for (int v = 0; v < 256; ++v) {
            int n = 0;
            if (v >= 100) text[v][n++] = static_cast<char>('0' + v / 100);
            if (v >= 10) text[v][n++] = static_cast<char>('0' + v / 10 % 10);
            text[v][n++] = static_cast<char>('0' + v % 10);
            text[v][n++] = ',';
            length[v] = static_cast<std::uint8_t>(n);
        }
    }
};

// A byte array (a voice message holds hundreds of thousands) written straight into the text.
template <typename V>
void WriteBytes(std::string& out, const V& items) {
    static constexpr ByteTexts texts;
    std::size_t start = out.size();
    // Reserves the worst case, three digits and a comma per byte plus two brackets; the surplus is
    // cut off at the end.
    out.resize(start + items.size() * 4 + 2);
    char* at = out.data() + start;
    *at++ = '[';
    for (std::uint8_t b : items) {
        // Copies four bytes whatever the length, which is faster than a variable count. The next
        // text overwrites the unused tail, and the reserved four per item keep the last copy
        // inside the buffer.
        std::memcpy(at, texts.text[b].data(), 4);
        at += texts.length[b];
    }
    // For the bytes 7 and 42 the text is now "[7,42,"; stepping back lets the bracket replace the
    // last comma, and 6 of the 10 reserved characters remain. An empty array has no comma, so
    // stepping back would overwrite its opening bracket.
    if (!items.empty()) --at;  // the last comma
    *at++ = ']';
    out.resize(static_cast<std::size_t>(at - out.data()));
}

template <typename E, typename V>
void WriteElements(WriteContext& context, const V& items) {
    // Bytes come out as the same list of decimal numbers that the general branch would write, only
    // faster.
    if constexpr (std::is_same_v<E, std::uint8_t>) {
        WriteBytes(context.out, items);
    } else {
        context.out.push_back('[');
        bool first = true;
        for (const auto& item : items) {
            if (!first) context.out.push_back(',');
            first = false;
            JsonCodec<E>::Write(context, item);
        }
        context.out.push_back(']');
    }
}

}  // namespace detail

// A list: shared by "$ref" like records, filled in place on reading (the i-th element read into
// the existing i-th one, extra JSON elements appended, extra existing elements kept).
template <typename E>
struct JsonCodec<std::shared_ptr<std::vector<E>>> {
    using L = std::vector<E>;

    static void Write(WriteContext& context, const std::shared_ptr<L>& value) {
        if (!value) {
            context.out.append("null", 4);
            return;
        }
        std::size_t track = WriteContext::npos;
        // As with records, a list with a single owner is not tracked. A second owner outside the
        // graph merely causes tracking.
        if (value.use_count() > 1) {
            auto result = context.Track(value.get(), true);
            if (result.seen) {
                context.WriteReference(result.index);
                return;
            }
            track = result.index;
        }
        if (!context.Enter()) {
            context.out.append("null", 4);
            return;
        }
        detail::WriteElements<E>(context, *value);
        // Gets the tracking index, or npos for an untracked list, to finish what Track began for
        // this list.
        context.EndList(track);
        context.Leave();
    }

    static void Read(ReadContext& context, std::shared_ptr<L>& slot) {
        JsonReader& reader = context.reader;
        switch (reader.Peek()) {
        case JsonReader::Token::Null:
            reader.ReadNull();
            slot.reset();
            return;
        case JsonReader::Token::ArrayStart:
            // A list already in the slot is filled rather than replaced, so other holders of the
            // same pointer see the new elements.
            if (!slot) slot = std::make_shared<L>();
            detail::ReadElements<E>(context, *slot);
            return;
        case JsonReader::Token::ObjectStart: ReadWrapped(context, slot); return;
        default: context.Mismatch("List of " + TypeName<E>());
        }
    }

private:
    // {"$ref":"n"} or {"$content":[...],"$id":"n"}
    static void ReadWrapped(ReadContext& context, std::shared_ptr<L>& slot) {
        JsonReader& reader = context.reader;
        std::size_t offset = reader.Offset();
        std::string id;
        switch (context.TryReadReference(id)) {
        case ReadContext::RefKind::Ref: {
            const auto* reference = context.FindReference(id);
            // Lists have no registry of derived types, so the stored type must be exactly this
            // vector type before the cast from void is allowed.
            if (!reference)
                context.UnresolvedReference(id, offset);
            else if (reference->type != std::type_index(typeid(L)))
                context.WrongReference(id, "List of " + TypeName<E>(), offset);
            else
                slot = std::static_pointer_cast<L>(reference->object);
            return;
        }
        case ReadContext::RefKind::Bad: return;
        case ReadContext::RefKind::None: break;
        }
        ObjectExtras extras;
        // "$type" is dealt with in the loop below, where a list rejects it.
        extras.typeChecked = true;
        bool content = false;
        // The keys may come in either order, and an object without members goes straight to the
        // missing content error.
        if (reader.BeginObject()) do {
                std::string_view key = reader.ReadKey();
                if (key == "$content") {
                    // Set even when the content is of the wrong kind, so that one fault is not
                    // reported a second time after the loop.
                    content = true;
                    if (reader.Peek() == JsonReader::Token::ArrayStart) {
                        if (!slot) slot = std::make_shared<L>();
                        detail::ReadElements<E>(context, *slot);
                    } else {
                        context.Mismatch("List of " + TypeName<E>());
                    }
                } else if (key == "$type") {
                    context.Error("A list cannot be named by \"$type\"", offset);
                    reader.SkipValue();
                } else if (key == "$id") {
                    context.SpecialKey(key, extras, typeid(L));
                } else {
                    reader.SkipValue();
                }
            } while (reader.NextMember());
        if (!content) {
            context.Error("Unexpected StartObject when reading List of " + TypeName<E>(), offset);
            return;
        }
        // Done after the loop because the id may stand before or after the content. The slot is
        // still null when the content was no array and no list existed, and then there is nothing
        // to register.
        if (extras.hasId && slot) context.AddReference(extras.id, std::static_pointer_cast<void>(slot), typeid(L));
    }
};

// An array: written in element order; always read into a new array of the JSON length.
template <typename E>
struct JsonCodec<std::shared_ptr<ArrayOf<E>>> {
    static void Write(WriteContext& context, const std::shared_ptr<ArrayOf<E>>& value) {
        if (!value) {
            context.out.append("null", 4);
            return;
        }
        // Arrays are not tracked: one held in several places is written in full each time, and the
        // reader below accepts no object in their place.
        if (!context.Enter()) {
            context.out.append("null", 4);
            return;
        }
        detail::WriteElements<E>(context, *value);
        context.Leave();
    }
    static void Read(ReadContext& context, std::shared_ptr<ArrayOf<E>>& slot) {
        JsonReader& reader = context.reader;
        switch (reader.Peek()) {
        case JsonReader::Token::Null:
            reader.ReadNull();
            slot.reset();
            return;
        case JsonReader::Token::ArrayStart: {
            // Filled separately and then swapped into the slot, so other holders of the old array
            // keep it unchanged. An element that fails to read stays at its default in the new
            // array.
            auto fresh = std::make_shared<ArrayOf<E>>();
            detail::ReadElements<E>(context, *fresh);
            slot = std::move(fresh);
            return;
        }
        default: context.Mismatch("Array of " + TypeName<E>());
        }
    }
};

}  // namespace Common::Serialization
