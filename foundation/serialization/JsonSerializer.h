#pragma once

#include "foundation/serialization/JsonCodec.h"
#include "foundation/serialization/JsonException.h"

#include <string>
#include <string_view>

namespace Common::Serialization {

// The program's one JSON encoder and decoder: compact text whose keys, order and value forms
// follow each record's member table (see docs/conventions.md, "Records and JSON"). Stateless
// between calls; each call keeps its own reference tracking, so it may be used from any thread.
class JsonSerializer {
public:
    // The compact JSON text of `value`, written against its declared type `T` (a record, a
    // std::shared_ptr to one, a list, an array, a text, a number, an enumeration).
    // Throws JsonException carrying every message when anything could not be written.
    template <typename T>
    static std::string Serialize(const T& value) {
        WriteContext context;
        JsonCodec<T>::Write(context, value);
        if (!context.errors.empty()) throw JsonException(std::move(context.errors));
        return std::move(context.out);
    }

    // A new `T` read from `json`: a record class is read as std::shared_ptr<Record>, made by its
    // default constructor and then filled, so members its constructor made are filled in place.
    // Throws JsonException carrying every message on any failure; nothing is returned then.
    template <typename T>
    static T Deserialize(std::string_view json) {
        T value{};
        Deserialize(json, value);
        return value;
    }

    // Reads `json` into the existing `target`: members and lists it already holds are filled in
    // place, as the design's reader does with constructor-made members. Throws JsonException on
    // any failure; `target` may then hold the members read before the failure.
    template <typename T>
    static void Deserialize(std::string_view json, T& target) {
        ReadContext context(json);
        try {
            if (context.reader.Peek() == JsonReader::Token::End) context.reader.Fail("No JSON text to read");
            JsonCodec<T>::Read(context, target);
            context.reader.ExpectEnd();
        } catch (JsonSyntaxError& error) {
            context.errors.push_back(std::move(error.message));
        }
        if (!context.errors.empty()) throw JsonException(std::move(context.errors));
    }
};

}  // namespace Common::Serialization
