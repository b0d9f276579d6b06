#pragma once

#include <filesystem>

struct SDL_Surface;

namespace engine {

// How a written PNG weighs its size against the time to read it back.
enum class PngEncoding {
    // libpng's own defaults (zlib level 6, filters chosen per row): the smaller file.
    Compact,
    // No row filters (zlib's default level): a little larger, and read back in about half the
    // time (pictures read at start-up).
    QuickToRead,
};

// Reading PNG files into SDL surfaces and writing surfaces to PNG files, over libpng. Every
// picture is read as RGBA32, whatever the file holds (grey, palette and colour-keyed files get
// their transparency as alpha; 16-bit files keep the high byte of each sample), the format the
// sprites keep their pixels in. A failure gives null or false and the reason in SDL_GetError,
// never a crash. Holds no state; any thread (SDL keeps its error text per thread).
class PngFile {
public:
    // Neither side of a picture read may exceed this, and its pixels not MAX_PIXELS: a file
    // claiming more is refused before anything is allocated.
    static constexpr int MAX_SIDE = 16384;
    static constexpr long long MAX_PIXELS = 64LL * 1024 * 1024;

    // The file's pixels in a new RGBA32 surface the caller frees, or null (reason in SDL_GetError).
    static SDL_Surface* Read(const std::filesystem::path& file);
    // Writes `surface` (RGB24 as RGB, anything else as 8-bit RGBA); false (reason in
    // SDL_GetError) when it could not, leaving no partial file behind.
    static bool Write(SDL_Surface* surface, const std::filesystem::path& file,
                      PngEncoding encoding = PngEncoding::Compact);
};

}  // namespace engine
