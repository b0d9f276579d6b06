#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Common::Serialization {

// Kind of the next value of a JSON text.
enum class JsonToken : std::uint8_t { End, Invalid, ObjectStart, ArrayStart, String, Number, True, False, Null };

namespace detail {
constexpr std::array<JsonToken, 256> MakeTokens() {
    std::array<JsonToken, 256> t{};
    for (auto& x : t) x = JsonToken::Invalid;
    t['{'] = JsonToken::ObjectStart;
    t['['] = JsonToken::ArrayStart;
    t['"'] = JsonToken::String;
    t['-'] = JsonToken::Number;
    for (int c = '0'; c <= '9'; ++c) t[c] = JsonToken::Number;
    t['N'] = JsonToken::Number;  // NaN
    t['I'] = JsonToken::Number;  // Infinity
    t['t'] = JsonToken::True;
    t['f'] = JsonToken::False;
    t['n'] = JsonToken::Null;
    return t;
}
}  // namespace detail

// Raised inside the reader for text that is not JSON; the codec turns it into a JsonException.
struct JsonSyntaxError {
    std::string message;
};

// A pull reader over one JSON text held by the caller: the codec asks for the token it expects
// and reads values straight into members, with no document in between. Accepts JSON plus the
// bare words NaN, Infinity and -Infinity. Nesting is limited to MaxDepth so hostile text cannot
// exhaust the stack. One call's worth of state; not shared between threads.
class JsonReader {
public:
    using Token = JsonToken;

    struct Number {
        bool floating = false;      // written with '.', an exponent that is not whole, or a word
        std::int64_t integer = 0;   // the value when not floating and not beyond int64
        double value = 0;           // the value when floating
        // A whole token above the largest int64 that still fits uint64: exact in `unsignedInteger`
        // (a double would round it), `integer` then unused.
        bool beyondInt64 = false;
        std::uint64_t unsignedInteger = 0;
        // A whole token beyond every 64-bit integer: no integer member takes it; `value` holds
        // it for a floating one.
        bool beyondIntegers = false;

        // Whether the integer token fits T exactly.
        template <typename T>
        bool FitsInteger() const {
            if (floating || beyondIntegers) return false;
            return beyondInt64 ? std::in_range<T>(unsignedInteger) : std::in_range<T>(integer);
        }
        // The integer token as T; call only when FitsInteger<T>() or T is floating.
        template <typename T>
        T IntegerAs() const {
            if (beyondIntegers) return static_cast<T>(value);
            return beyondInt64 ? static_cast<T>(unsignedInteger) : static_cast<T>(integer);
        }
    };

    static constexpr int MaxDepth = 128;

    explicit JsonReader(std::string_view text)
        : begin(text.data()), p(text.data()), end(text.data() + text.size()) {}

    // Kind of the next value (skips whitespace).
    Token Peek() {
        SkipSpace();
        if (p == end) return Token::End;
        return kTokens[static_cast<unsigned char>(*p)];
    }

    // Consumes '{'; false (with the '}' consumed) when the object has no members.
    bool BeginObject() {
        ++p;
        Enter();
        SkipSpace();
        if (p != end && *p == '}') {
            ++p;
            --depth;
            return false;
        }
        return true;
    }
    // Reads a member's key and its ':'. The view is valid until the next ReadKey.
    std::string_view ReadKey();
    // After a member's value: true at ',', false at the closing '}'.
    bool NextMember() {
        SkipSpace();
        if (p != end) {
            if (*p == ',') {
                ++p;
                return true;
            }
            if (*p == '}') {
                ++p;
                --depth;
                return false;
            }
        }
        Fail("After parsing a property value, expected ',' or '}'");
    }

    // Consumes '['; false (with the ']' consumed) when the array is empty.
    bool BeginArray() {
        ++p;
        Enter();
        SkipSpace();
        if (p != end && *p == ']') {
            ++p;
            --depth;
            return false;
        }
        return true;
    }
    // After an element: true at ',', false at the closing ']'.
    bool NextElement() {
        SkipSpace();
        if (p != end) {
            if (*p == ',') {
                ++p;
                return true;
            }
            if (*p == ']') {
                ++p;
                --depth;
                return false;
            }
        }
        Fail("After parsing an array element, expected ',' or ']'");
    }

    // Reads a string (the next token must be one). The view is valid until the next ReadString.
    std::string_view ReadString();
    Number ReadNumber();
    // Reads a plain whole number of at most nine digits (no sign, fraction or exponent), the
    // common case of the long number arrays of voice messages; false, with nothing read, for
    // any other number, which ReadNumber then takes.
    bool ReadPlainUnsigned(std::uint32_t& value) {
        SkipSpace();
        const char* q = p;
        if (q == end || !IsAsciiDigit(*q) || (*q == '0' && q + 1 != end && IsAsciiDigit(q[1]))) return false;
        std::uint32_t v = 0;
        int digits = 0;
        while (q != end && IsAsciiDigit(*q)) {
            if (++digits > 9) return false;
            v = v * 10 + static_cast<std::uint32_t>(*q - '0');
            ++q;
        }
        if (q != end && (*q == '.' || *q == 'e' || *q == 'E')) return false;
        p = q;
        value = v;
        return true;
    }
    bool ReadBool();
    void ReadNull();
    // Skips the next value whatever it is.
    void SkipValue();
    // Fails unless only whitespace is left.
    void ExpectEnd();

    // The raw text of the last key read (between its quotes, escapes not decoded).
    std::string_view LastRawKey() const { return lastRawKey; }

    // Position bookkeeping, for looking ahead and for messages.
    struct Mark {
        const char* at;
        int depth;
    };
    Mark Save() const { return {p, depth}; }
    void Restore(Mark mark) {
        p = mark.at;
        depth = mark.depth;
    }
    std::size_t Offset() const { return static_cast<std::size_t>(p - begin); }
    std::string_view Text() const { return {begin, static_cast<std::size_t>(end - begin)}; }
    // 1-based line and position within the line of a text offset.
    std::pair<std::size_t, std::size_t> LineAndPosition(std::size_t offset) const;
    // A short excerpt of the text around an offset, for messages.
    std::string Excerpt(std::size_t offset) const;

    [[noreturn]] void Fail(std::string_view reason) const;

private:
    static constexpr std::array<Token, 256> kTokens = detail::MakeTokens();

    static bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }
    void Enter() {
        if (++depth > MaxDepth) Fail("The maximum nesting depth of 128 was exceeded");
    }
    std::string_view ReadStringInto(std::string& scratch);
    void ExpectWord(std::string_view word);

    const char* begin;
    const char* p;
    const char* end;
    int depth = 0;
    std::string keyScratch;
    std::string valueScratch;
    std::string_view lastRawKey;
};

}  // namespace Common::Serialization
