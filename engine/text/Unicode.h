#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 text helpers: case mapping (every script ICU knows, Cyrillic included) and code-point
// positions, so that editing never splits a character. Invalid bytes decode as U+FFFD.
// Thread-safe.
class Unicode {
public:
    static std::string ToUpper(std::string_view utf8);
    static std::string ToLower(std::string_view utf8);

    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t codePoint);
    // Number of code points.
    static std::size_t Length(std::string_view utf8);
    // The byte offset of code point `index` (the size for an index at or past the end).
    static std::size_t ByteOffset(std::string_view utf8, std::size_t index);
    // The code points [start, start + count) as UTF-8.
    static std::string Substring(std::string_view utf8, std::size_t start, std::size_t count = std::string::npos);
    // Removes the code points [start, start + count).
    static std::string Erase(std::string_view utf8, std::size_t start, std::size_t count);
    // Inserts `insert` before code point `index`.
    static std::string Insert(std::string_view utf8, std::size_t index, std::string_view insert);
    // Reads one code point at byte `offset`, advancing it.
    static char32_t Next(std::string_view utf8, std::size_t& offset);
};

}  // namespace engine
