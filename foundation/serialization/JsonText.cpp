#include "foundation/serialization/JsonText.h"

#include <array>
#include <cmath>

namespace Common::Serialization {

namespace {

// Bytes copied as they are: printable ASCII other than '"' and '\', and DEL.
constexpr std::array<bool, 256> MakePlain() {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = true;
    plain['"'] = false;
    plain['\\'] = false;
    return plain;
}
constexpr std::array<bool, 256> kPlain = MakePlain();

constexpr char kHex[] = "0123456789abcdef";

void AppendUnit(std::string& out, std::uint32_t unit) {
    char escape[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                      kHex[unit & 0xF]};
    out.append(escape, 6);
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one UTF-8 sequence at p; returns its length, or 0 when it is not valid UTF-8.
std::size_t DecodeUtf8(const unsigned char* p, const unsigned char* end, std::uint32_t& cp) {
    // Leading bytes 80 to C1 and F5 to FF match no branch: they are continuations, could only
    // start overlong forms, or lie beyond U+10FFFF.
    unsigned char c = p[0];
    std::size_t left = static_cast<std::size_t>(end - p);
    if (c >= 0xC2 && c <= 0xDF) {
        if (left < 2 || !IsContinuation(p[1])) return 0;
        cp = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2])) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (c == 0xED && p[1] > 0x9F) return 0;  // a surrogate
        cp = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3])) return 0;
        if (c == 0xF0 && p[1] < 0x90) return 0;  // overlong
        if (c == 0xF4 && p[1] > 0x8F) return 0;  // beyond U+10FFFF
        cp = ((c & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
        return 4;
    }
    return 0;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    auto end = p + text.size();
    while (p < end) {
        auto run = p;
        while (p < end && kPlain[*p]) ++p;
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        if (p == end) break;
        unsigned char c = *p;
        if (c < 0x80) {
            switch (c) {
            case '"': out.append("\\\"", 2); break;
            case '\\': out.append("\\\\", 2); break;
            case '\b': out.append("\\b", 2); break;
            case '\t': out.append("\\t", 2); break;
            case '\n': out.append("\\n", 2); break;
            case '\f': out.append("\\f", 2); break;
            case '\r': out.append("\\r", 2); break;
            default: AppendUnit(out, c); break;
            }
            ++p;
            continue;
        }
        std::uint32_t cp = 0;
        std::size_t length = DecodeUtf8(p, end, cp);
        if (length == 0) {
            AppendUnit(out, 0xFFFD);
            ++p;
            continue;
        }
        p += length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUnit(out, 0xD800 + (cp >> 10));
            AppendUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    out.push_back('"');
}

void AppendJsonDouble(std::string& out, double value) {
    // to_chars would write nan or inf, which the reader does not accept, so the words it knows are
    // written here.
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(value)) {
        out.append(value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    // The general format with 15 significant digits: fixed for exponents -5 < e < 15, else
    // scientific with a sign and at least two exponent digits, trailing zeros dropped.
    char buffer[40];
    // The longest results, such as -1.23456789012345e-308, are well within the buffer, so the
    // error code is not looked at. The sum 0.1 + 0.2 comes out as 0.3.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    if (e == std::string_view::npos) {
        out.append(text);
        // 100 becomes 100.0; without the dot ReadNumber would return an integer token.
        if (text.find('.') == std::string_view::npos) out.append(".0", 2);
        return;
    }
    // A mantissa with a '.' keeps the text a floating value for every reader, ours included.
    std::string_view mantissa = text.substr(0, e);
    out.append(mantissa);
    if (mantissa.find('.') == std::string_view::npos) out.append(".0", 2);
    out.push_back('E');
    // The exponent's sign and digits are kept as they are: 1e+15 ends up as 1.0E+15.
    out.append(text.substr(e + 1));
}

}  // namespace Common::Serialization
