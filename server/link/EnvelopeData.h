#pragma once

#include "foundation/serialization/JsonCodec.h"

#include <optional>
#include <string>

namespace Tessary::Server {

// The data text of an envelope (the JSON of a record, a bare value, or ""), or null when the
// envelope's "data" was JSON null or missing. Wherever a text is expected it reads as its text,
// null as "", so listeners that make no difference between the two need not know of it; the
// table's dispatch asks IsNull. A value type.
class EnvelopeData {
public:
    // Null.
    EnvelopeData() = default;
    EnvelopeData(std::nullopt_t) {}
    EnvelopeData(std::string text) : text(std::move(text)) {}
    EnvelopeData(const char* text) : text(std::string(text)) {}

    bool IsNull() const { return !text.has_value(); }
    // The text; "" for null.
    const std::string& Text() const { return text ? *text : Empty(); }
    operator const std::string&() const { return Text(); }
    const std::optional<std::string>& Value() const { return text; }

    // Null equals only null; a text equals the same text.
    friend bool operator==(const EnvelopeData& a, const EnvelopeData& b) { return a.text == b.text; }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    std::optional<std::string> text;
};

}  // namespace Tessary::Server

// Written as a JSON text or null; read from a text or null (any other value is a mismatch).
template <>
struct Common::Serialization::JsonCodec<Tessary::Server::EnvelopeData> {
    static void Write(WriteContext& context, const Tessary::Server::EnvelopeData& value) {
        JsonCodec<std::optional<std::string>>::Write(context, value.Value());
    }
    static void Read(ReadContext& context, Tessary::Server::EnvelopeData& value) {
        std::optional<std::string> text;
        JsonCodec<std::optional<std::string>>::Read(context, text);
        value = text ? Tessary::Server::EnvelopeData(std::move(*text)) : Tessary::Server::EnvelopeData();
    }
};
