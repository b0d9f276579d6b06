/*
 * Converts between UTF-8 bytes and code points, and edits UTF-8 text by code-point index. Next is
 * the shared decoder: Decode, Length and ByteOffset all step through the text with it, so they
 * agree on what counts as one character even where bytes are malformed. Substring, Erase and
 * Insert turn indexes into byte offsets through ByteOffset and then copy raw bytes, so what they
 * keep is not re-encoded. Case mapping takes a separate path, through ICU and UTF-16.
 */
#include "engine/text/Unicode.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

namespace engine {
namespace {

// Goes from UTF-8 to UTF-16, maps the case, and goes back. Each step calls ICU twice, first to
// measure and then to fill a buffer of that size. If a filling call fails, the input comes back
// unchanged.
std::string MapCase(std::string_view utf8, bool upper) {
    if (utf8.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length16 = 0;
    // With no destination ICU only reports the length, and flags a buffer overflow that is
    // expected here. Malformed input is replaced by U+FFFD instead of failing the conversion.
    u_strFromUTF8WithSub(nullptr, 0, &length16, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                         &status);
    // ICU functions return at once when the status they are given already holds a failure, so the
    // expected overflow must be cleared before the next call.
    status = U_ZERO_ERROR;
    std::u16string source(static_cast<std::size_t>(length16), u'\0');
    // The buffer has no room for a terminator. ICU answers that with a warning, which U_FAILURE
    // does not count as a failure.
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(source.data()), length16, nullptr, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return std::string(utf8);

    // Case mapping may change the length (German sharp s becomes "SS"): measure, then map.
    auto map = [&](UChar* dest, int32_t capacity, UErrorCode* err) {
        return upper ? u_strToUpper(dest, capacity, reinterpret_cast<const UChar*>(source.data()), length16, "", err)
                     : u_strToLower(dest, capacity, reinterpret_cast<const UChar*>(source.data()), length16, "", err);
    };
    status = U_ZERO_ERROR;
    int32_t mappedLength = map(nullptr, 0, &status);
    std::u16string mapped(static_cast<std::size_t>(mappedLength), u'\0');
    status = U_ZERO_ERROR;
    map(reinterpret_cast<UChar*>(mapped.data()), mappedLength, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::string(utf8);

    status = U_ZERO_ERROR;
    // The byte count is measured afresh, since mapping can change it in either direction.
    int32_t length8 = 0;
    u_strToUTF8(nullptr, 0, &length8, reinterpret_cast<const UChar*>(mapped.data()), mappedLength, &status);
    std::string out(static_cast<std::size_t>(length8), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length8, nullptr, reinterpret_cast<const UChar*>(mapped.data()), mappedLength, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::string(utf8);
    return out;
}

}  // namespace

std::string Unicode::ToUpper(std::string_view utf8) { return MapCase(utf8, true); }
std::string Unicode::ToLower(std::string_view utf8) { return MapCase(utf8, false); }

// Needs i < s.size(), as the first byte is read unchecked. It moves i forward by at least one byte
// on every path, which is what ends the callers' loops.
char32_t Unicode::Next(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    // The leading one bits of the first byte tell how many continuation bytes follow; its
    // remaining low bits are the top of the code point.
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        // A sequence that breaks off gives up only its first byte, so the next call looks at the
        // following byte afresh: E2 41 reads as U+FFFD and then 'A'.
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::u32string Unicode::Decode(std::string_view utf8) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out.push_back(Next(utf8, i));
    return out;
}

// Picks the shortest form by range and splits the value into groups of six bits from the top:
// 0x20AC gives 0x2, 0x02 and 0x2C, written as E2 82 AC.
void Unicode::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Unicode::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

std::size_t Unicode::Length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n) Next(utf8, i);
    return n;
}

// Stops at the end of the text, so the result never exceeds its size and the substr calls built on
// it cannot throw. In "aéb" index 2 gives byte 3, as é takes two bytes.
std::size_t Unicode::ByteOffset(std::string_view utf8, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < index && i < utf8.size(); ++n) Next(utf8, i);
    return i;
}

std::string Unicode::Substring(std::string_view utf8, std::size_t start, std::size_t count) {
    std::size_t from = ByteOffset(utf8, start);
    if (count == std::string::npos) return std::string(utf8.substr(from));
    // Counts on from the start offset instead of adding start and count, which could overflow for
    // a large count.
    std::size_t to = from + ByteOffset(utf8.substr(from), count);
    return std::string(utf8.substr(from, to - from));
}

std::string Unicode::Erase(std::string_view utf8, std::size_t start, std::size_t count) {
    std::size_t from = ByteOffset(utf8, start);
    std::size_t to = from + ByteOffset(utf8.substr(from), count);
    std::string out(utf8.substr(0, from));
    out.append(utf8.substr(to));
    return out;
}

std::string Unicode::Insert(std::string_view utf8, std::size_t index, std::string_view insert) {
    std::size_t at = ByteOffset(utf8, index);
    std::string out(utf8.substr(0, at));
    out.append(insert);
    out.append(utf8.substr(at));
    return out;
}

}  // namespace engine
