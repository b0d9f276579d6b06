/*
 * Moves one cursor, p, through a JSON text owned by the caller and decodes keys, strings, numbers
 * and words on demand. A caller peeks at the next token and picks the matching Read method, which
 * leaves p just past what it consumed; SkipValue uses the same methods to pass over a value.
 * Strings without escapes come back as views into the text, others as views into a scratch buffer.
 * Malformed text goes to Fail, which turns the cursor's offset into a line, a position and a
 * masked excerpt and throws.
 */
#include "foundation/serialization/JsonReader.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Common::Serialization {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes cp as one to four bytes, leading byte first; U+20AC becomes E2 82 AC. It does not look
// for surrogates, so ReadStringInto replaces lone ones before calling.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::string_view JsonReader::ReadKey() {
    SkipSpace();
    if (p == end || *p != '"') Fail("Invalid property identifier character");
    const char* rawStart = p + 1;
    std::string_view key = ReadStringInto(keyScratch);
    lastRawKey = std::string_view(rawStart, static_cast<std::size_t>(p - 1 - rawStart));
    SkipSpace();
    if (p == end || *p != ':') Fail("Invalid character after parsing property name. Expected ':'");
    ++p;
    return key;
}

std::string_view JsonReader::ReadString() {
    SkipSpace();
    return ReadStringInto(valueScratch);
}

// Expects p on the opening quote and steps over it unchecked. If the closing quote comes before
// any escape, the result is a view into the source text and scratch is left alone.
std::string_view JsonReader::ReadStringInto(std::string& scratch) {
    const char* start = ++p;
    const char* q = p;
    while (q != end && *q != '"' && *q != '\\') ++q;
    if (q == end) Fail("Unterminated string");
    if (*q == '"') {
        p = q + 1;
        return std::string_view(start, static_cast<std::size_t>(q - start));
    }
    // An escape was met: the text before it is copied and the rest appended piece by piece, so the
    // result lives in scratch and lasts until that buffer is reused.
    scratch.assign(start, q);
    p = q;
    for (;;) {
        if (p == end) Fail("Unterminated string");
        char c = *p;
        if (c == '"') {
            ++p;
            return scratch;
        }
        if (c != '\\') {
            const char* r = p;
            while (r != end && *r != '"' && *r != '\\') ++r;
            scratch.append(p, r);
            p = r;
            continue;
        }
        ++p;
        if (p == end) Fail("Unterminated string");
        char e = *p++;
        switch (e) {
        case '"': scratch.push_back('"'); break;
        case '\\': scratch.push_back('\\'); break;
        case '/': scratch.push_back('/'); break;
        case 'b': scratch.push_back('\b'); break;
        case 'f': scratch.push_back('\f'); break;
        case 'n': scratch.push_back('\n'); break;
        case 'r': scratch.push_back('\r'); break;
        case 't': scratch.push_back('\t'); break;
        case 'u': {
            // Reads four hex digits without moving p; -1 means too few characters or a non-hex
            // one.
            auto hex4 = [&](const char* at) -> int {
                if (end - at < 4) return -1;
                int v = 0;
                for (int i = 0; i < 4; ++i) {
                    int h = HexValue(at[i]);
                    if (h < 0) return -1;
                    v = v * 16 + h;
                }
                return v;
            };
            int unit = hex4(p);
            if (unit < 0) Fail("Invalid Unicode escape sequence");
            p += 4;
            std::uint32_t cp = static_cast<std::uint32_t>(unit);
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // The second escape is only looked at here. p passes it just when it is a low
                // surrogate; otherwise it is decoded on its own in the next round.
                int low = (end - p >= 6 && p[0] == '\\' && p[1] == 'u') ? hex4(p + 2) : -1;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
                    p += 6;
                } else {
                    cp = 0xFFFD;  // a lone high surrogate has no UTF-8 form
                }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                cp = 0xFFFD;
            }
            AppendUtf8(scratch, cp);
            break;
        }
        // Steps back so that the reported position is that of the unknown escape character.
        default: --p; Fail("Bad JSON escape sequence");
        }
    }
}

JsonReader::Number JsonReader::ReadNumber() {
    SkipSpace();
    const char* start = p;
    bool negative = false;
    if (p != end && *p == '-') {
        negative = true;
        ++p;
    }
    if (p != end && *p == 'I') {
        ExpectWord("Infinity");
        return {true, 0, negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity()};
    }
    if (!negative && p != end && *p == 'N') {
        ExpectWord("NaN");
        return {true, 0, std::numeric_limits<double>::quiet_NaN()};
    }
    if (p == end || !IsDigit(*p)) Fail("Invalid number");
    std::uint64_t magnitude = 0;
    bool overflow = false;
    if (*p == '0') {
        ++p;
        if (p != end && IsDigit(*p)) Fail("Invalid number: a leading zero");
    } else {
        while (p != end && IsDigit(*p)) {
            unsigned digit = static_cast<unsigned>(*p - '0');
            // Tests before multiplying, since unsigned arithmetic would wrap. With magnitude
            // 1844674407370955161 a digit 5 still fits, giving the uint64 maximum, and a digit 6
            // sets overflow.
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
                overflow = true;
            else
                magnitude = magnitude * 10 + digit;
            ++p;
        }
    }
    bool dot = false, exponent = false;
    if (p != end && *p == '.') {
        dot = true;
        ++p;
        if (p == end || !IsDigit(*p)) Fail("Invalid number: no digit after '.'");
        while (p != end && IsDigit(*p)) ++p;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        exponent = true;
        ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !IsDigit(*p)) Fail("Invalid number: no digit in the exponent");
        while (p != end && IsDigit(*p)) ++p;
    }
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!dot && !exponent && !overflow) {
        if (!negative && magnitude <= maxPositive) return {false, static_cast<std::int64_t>(magnitude), 0};
        if (negative && magnitude <= maxPositive) return {false, -static_cast<std::int64_t>(magnitude), 0};
        // -9223372036854775808 has a magnitude one above the int64 maximum, so it cannot be made
        // by negating an int64.
        if (negative && magnitude == maxPositive + 1) return {false, std::numeric_limits<std::int64_t>::min(), 0};
        if (!negative) return {false, 0, 0, true, magnitude};
    }
    double value = 0;
    auto result = fast_float::from_chars(start, p, value);
    if (result.ptr != p) Fail("Invalid number");
    // Digits alone get here only when beyond both integer forms, such as 18446744073709551616 or
    // -9223372036854775809.
    if (!dot && !exponent) return {false, 0, value, false, 0, true};
    // Exponent notation without a '.' is an integer token when the value is whole.
    if (!dot && std::isfinite(value) && value == std::trunc(value) && value >= -9.2233720368547758e18 &&
        value < 9.2233720368547758e18)
        return {false, static_cast<std::int64_t>(value), 0};
    // 1e3 has already returned as the integer 1000; 1.0, 1e-1 and 1e19 end here as floating.
    return {true, 0, value};
}

bool JsonReader::ReadBool() {
    SkipSpace();
    if (p != end && *p == 't') {
        ExpectWord("true");
        return true;
    }
    ExpectWord("false");
    return false;
}

void JsonReader::ReadNull() {
    SkipSpace();
    ExpectWord("null");
}

// Compares before moving, so a failure is reported where the word should start.
void JsonReader::ExpectWord(std::string_view word) {
    if (static_cast<std::size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word)
        Fail("Unexpected character encountered while parsing value");
    p += word.size();
}

// Nested values recurse, and BeginObject and BeginArray count the depth, so the recursion stops at
// MaxDepth. Keys passed over replace the last key and its raw text.
void JsonReader::SkipValue() {
    switch (Peek()) {
    case Token::ObjectStart:
        if (BeginObject()) do {
                ReadKey();
                SkipValue();
            } while (NextMember());
        return;
    case Token::ArrayStart:
        if (BeginArray()) do {
                SkipValue();
            } while (NextElement());
        return;
    case Token::String: {
        // Nothing is decoded or copied; the character after a backslash is stepped over so that \"
        // does not end the string.
        const char* q = p + 1;
        while (q != end && *q != '"') {
            if (*q == '\\') {
                ++q;
                if (q == end) break;
            }
            ++q;
        }
        if (q == end) Fail("Unterminated string");
        p = q + 1;
        return;
    }
    case Token::Number: ReadNumber(); return;
    case Token::True:
    case Token::False: ReadBool(); return;
    case Token::Null: ReadNull(); return;
    case Token::End: Fail("Unexpected end of text");
    case Token::Invalid: Fail("Unexpected character encountered while parsing value");
    }
}

void JsonReader::ExpectEnd() {
    SkipSpace();
    if (p != end) Fail("Additional text encountered after finished reading JSON content");
}

std::pair<std::size_t, std::size_t> JsonReader::LineAndPosition(std::size_t offset) const {
    std::size_t line = 1, lineStart = 0;
    std::size_t size = static_cast<std::size_t>(end - begin);
    if (offset > size) offset = size;
    for (std::size_t i = 0; i < offset; ++i)
        if (begin[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, offset - lineStart + 1};
}

std::string JsonReader::Excerpt(std::size_t offset) const {
    std::size_t size = static_cast<std::size_t>(end - begin);
    if (offset > size) offset = size;
    std::size_t from = offset > 20 ? offset - 20 : 0;
    std::size_t to = offset + 20 < size ? offset + 20 : size;
    std::string text(begin + from, begin + to);
    // String values are masked (keys are kept), so a secret in a broken text never reaches a log.
    bool inString = false;
    std::size_t start = 0;
    // Starts at the beginning of the text because only a full scan tells whether a quote opens or
    // closes. An open string is followed beyond the excerpt, since what comes after it decides
    // whether it is a key.
    for (std::size_t i = 0; i < size && (i < to || inString); ++i) {
        char c = begin[i];
        if (!inString) {
            if (c == '"') {
                inString = true;
                start = i + 1;
            }
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c != '"') continue;
        inString = false;
        std::size_t next = i + 1;
        while (next < size && (begin[next] == ' ' || begin[next] == '\n' || begin[next] == '\r' ||
                               begin[next] == '\t'))
            ++next;
        // Only a ':' after the closing quote marks a key. The clamps below keep the masking inside
        // the excerpt when the string begins before it or ends after it.
        bool key = next < size && begin[next] == ':';
        if (!key)
            for (std::size_t k = std::max(start, from); k < std::min(i, to); ++k) text[k - from] = '*';
    }
    if (inString)  // unterminated: mask to the end
        for (std::size_t k = std::max(start, from); k < to; ++k) text[k - from] = '*';
    // Turns newlines, tabs and other control characters into spaces so the message stays on one
    // line.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

// Throws the internal error type, which Deserialize catches and adds to the call's messages.
void JsonReader::Fail(std::string_view reason) const {
    std::size_t offset = Offset();
    auto [line, position] = LineAndPosition(offset);
    std::string message = "Error while parsing: ";
    message += reason;
    message += ". Line " + std::to_string(line) + ", position " + std::to_string(position) + ", near: '" +
               Excerpt(offset) + "'";
    throw JsonSyntaxError{std::move(message)};
}

}  // namespace Common::Serialization
