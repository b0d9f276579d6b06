/*
 * Checks PNG writing and reading through engine::PngFile against independent evidence: files made
 * by calling libpng directly, headers assembled by hand and pixel values listed in tables.
 * Pictures are compared as lists of 0xRRGGBBAA numbers, which hides row padding and byte order.
 * Failures are reported as null or false with the reason in SDL's error text, so the tests clear
 * that text before a call whose message they inspect. Surfaces made or read by a test are freed by
 * it, and files go into a temporary folder of its own.
 */
#include "engine/render/PngFile.h"

#include "tests/support/TempFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::vector<std::uint32_t>;  // 0xRRGGBBAA per pixel, row by row

// Shared by WriteWithLibpng and the table of colour types, where each case lists 4 x 3 = 12
// expected pixels. Changing either size means rewriting the table.
constexpr int WIDTH = 4;
constexpr int HEIGHT = 3;

// A file as libpng writes it, described by plain data only (libpng may longjmp out of the calls).
struct Layout {
    // The defaults describe plain 8-bit RGBA without interlacing, which is what Layout{} stands
    // for. The table of cases fills the fields by position, so their order matters.
    int depth = 8;
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int interlace = PNG_INTERLACE_NONE;
    // Borrowed, like the other pointers here: the arrays must live until the file is written.
    const png_color* palette = nullptr;
    int paletteSize = 0;
    // Alpha for the first paletteAlphaSize palette entries; entries beyond that count are opaque.
    const png_byte* paletteAlpha = nullptr;
    int paletteAlphaSize = 0;
    // The one grey or RGB value that counts as transparent, for layouts without an alpha channel.
    const png_color_16* keyColour = nullptr;
};

// Expects HEIGHT rows of rowBytes bytes with no padding between them. True means that both the
// libpng calls and the closing of the file succeeded.
bool WriteWithLibpng(const char* path, const Layout& layout, const png_byte* samples, std::size_t rowBytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    // With null handlers libpng uses its own, which jump back to the setjmp below on an error.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_bytep rows[HEIGHT];
    // Set to true only after the last write call, so it is unchanged when libpng jumps and can
    // still be read as false afterwards.
    bool written = false;
    // Zero on the first pass; an error in any call of the block comes back here with a nonzero
    // value and skips to the clean-up.
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, WIDTH, HEIGHT, layout.depth, layout.colourType, layout.interlace,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (layout.palette) png_set_PLTE(png, info, layout.palette, layout.paletteSize);
        // One chunk serves both kinds of transparency: alpha per palette entry or a single key
        // colour. The kind not in use is passed as null. It has to follow the palette and precede
        // the pixels.
        if (layout.paletteAlpha || layout.keyColour)
            png_set_tRNS(png, info, layout.paletteAlpha, layout.paletteAlphaSize,
                         const_cast<png_color_16*>(layout.keyColour));
        png_write_info(png, info);
        for (int y = 0; y < HEIGHT; ++y) rows[y] = const_cast<png_bytep>(samples + y * rowBytes);
        png_write_image(png, rows);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed even when writing failed. Its result counts
    // too, since buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

// Reads four bytes a pixel in memory order, so the surface must be RGBA32. Bytes 12 00 FF 80 give
// 0x1200FF80 on any machine.
Rgba PixelsOf(SDL_Surface* surface) {
    Rgba pixels;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            // Rows are stepped by pitch, not by w * 4, because a surface may pad its rows.
            const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            pixels.push_back(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]);
        }
    return pixels;
}

Bytes FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators hand over raw bytes without skipping whitespace. A file that cannot
    // be opened gives an empty list.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller reads it. An earlier file of the same name is replaced.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// CRC-32 as PNG chunks use it, worked out bit by bit without a table: start with all ones, shift
// right, invert at the end.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction turns the lowest bit into a mask: 1 becomes 0xFFFFFFFF and applies the
        // polynomial, 0 becomes 0 and leaves a plain shift.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the highest byte first, the order PNG uses: 13 becomes 00 00 00 0D.
void PutWord(Bytes& bytes, std::uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

// A PNG signature and a well-formed header (right CRC) claiming `width` x `height`, then `rest`.
Bytes HeaderClaiming(std::uint32_t width, std::uint32_t height, const Bytes& rest) {
    Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The chunk length counts the data alone, 4 + 4 + 5 bytes, and not the type or the CRC.
    PutWord(bytes, 13);
    // Type and data are gathered in one buffer because the CRC covers both, but not the length
    // before them.
    Bytes chunk = {'I', 'H', 'D', 'R'};
    PutWord(chunk, width);
    PutWord(chunk, height);
    // Bit depth and colour type, then compression, filter and interlace methods, all zero.
    chunk.insert(chunk.end(), {8, PNG_COLOR_TYPE_RGB_ALPHA, 0, 0, 0});
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    PutWord(bytes, Crc(chunk.data(), chunk.size()));
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// An RGBA32 surface with a different colour and alpha at every pixel.
SDL_Surface* Gradient(int width, int height) {
    // The caller owns the surface and frees it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            // Values past 255 wrap: x = 7, y = 0 gives 259, stored as 3.
            p[0] = static_cast<std::uint8_t>(x * 37 + y);
            p[1] = static_cast<std::uint8_t>(255 - x * 11);
            p[2] = static_cast<std::uint8_t>(y * 53);
            // Pixel (0, 0) gets alpha 0 while its green is 255, so a round trip also has to keep
            // the colour of a fully transparent pixel.
            p[3] = static_cast<std::uint8_t>((x + y) * 29);
        }
    return surface;
}

TEST(PngFileTest, PicturesWrittenReadBackWithTheSamePixels) {
    testsupport::TempFolder folder;
    for (engine::PngEncoding encoding : {engine::PngEncoding::Compact, engine::PngEncoding::QuickToRead}) {
        SCOPED_TRACE(encoding == engine::PngEncoding::Compact ? "compact" : "quick to read");
        // The odd width matters for the RGB copy below: 37 * 3 = 111 bytes a row, which SDL pads
        // to 112. A writer that ignored the pitch would shift every row after the first.
        SDL_Surface* rgba = Gradient(37, 23);
        ASSERT_TRUE(engine::PngFile::Write(rgba, folder.Path() / "rgba.png", encoding)) << SDL_GetError();
        SDL_Surface* read = engine::PngFile::Read(folder.Path() / "rgba.png");
        ASSERT_NE(read, nullptr) << SDL_GetError();
        EXPECT_EQ(read->format->format, SDL_PIXELFORMAT_RGBA32);
        EXPECT_EQ(PixelsOf(read), PixelsOf(rgba));
        SDL_FreeSurface(read);

        // RGB (its rows padded in memory) comes back opaque; another 32-bit layout is written as
        // the colours it shows.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_TRUE(engine::PngFile::Write(rgb, folder.Path() / "rgb.png", encoding)) << SDL_GetError();
        ASSERT_TRUE(engine::PngFile::Write(argb, folder.Path() / "argb.png", encoding)) << SDL_GetError();
        Rgba opaque = PixelsOf(rgba);
        // Alpha is the low byte, so this makes each pixel opaque and keeps its colour: 0x00FF0000
        // becomes 0x00FF00FF.
        for (auto& pixel : opaque) pixel |= 0xFF;
        read = engine::PngFile::Read(folder.Path() / "rgb.png");
        ASSERT_NE(read, nullptr) << SDL_GetError();
        EXPECT_EQ(PixelsOf(read), opaque);
        SDL_FreeSurface(read);
        read = engine::PngFile::Read(folder.Path() / "argb.png");
        ASSERT_NE(read, nullptr) << SDL_GetError();
        // Compared with the RGBA original: copying the ARGB bytes unconverted would put the
        // channels in the wrong places.
        EXPECT_EQ(PixelsOf(read), PixelsOf(rgba));
        SDL_FreeSurface(read);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(rgba);
    }
}

TEST(PngFileTest, TheCompactEncodingIsLibpngsOwnAndTheQuickOneLarger) {
    testsupport::TempFolder folder;
    // Byte for byte what libpng's defaults write, as pictures were always written.
    SDL_Surface* small = Gradient(WIDTH, HEIGHT);
    // The rows are packed without the surface's padding, since WriteWithLibpng finds row y at y *
    // rowBytes.
    Bytes rows;
    for (int y = 0; y < HEIGHT; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(small->pixels) + y * small->pitch;
        rows.insert(rows.end(), row, row + WIDTH * 4);
    }
    // No encoding is named, so the default argument is compared with libpng's default settings.
    ASSERT_TRUE(engine::PngFile::Write(small, folder.Path() / "ours.png"));
    SDL_FreeSurface(small);
    ASSERT_TRUE(WriteWithLibpng((folder.Path() / "libpng.png").c_str(), Layout{}, rows.data(), WIDTH * 4));
    EXPECT_EQ(FileBytes(folder.Path() / "ours.png"), FileBytes(folder.Path() / "libpng.png"));

    SDL_Surface* picture = Gradient(64, 64);
    ASSERT_TRUE(engine::PngFile::Write(picture, folder.Path() / "compact.png"));
    ASSERT_TRUE(engine::PngFile::Write(picture, folder.Path() / "quick.png", engine::PngEncoding::QuickToRead));
    SDL_FreeSurface(picture);
    // Only the order of the sizes is checked, so the quick encoding may change its settings as
    // long as it stays larger here.
    EXPECT_GT(FileBytes(folder.Path() / "quick.png").size(), FileBytes(folder.Path() / "compact.png").size());
}

TEST(PngFileTest, EveryColourTypeIsReadAsRgba) {
    const png_color palette[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Covers entries 0 and 1 of the three; entry 2 has no alpha of its own and is expected opaque.
    // The same holds for halfClear.
    const png_byte oneClear[2] = {255, 0};
    const png_byte halfClear[2] = {0, 128};
    // Braces zero the fields that grey pictures do not use. The value 30 is 0x1E, so matching
    // pixels are expected as 0x1E1E1E00: the colour stays and the alpha goes to 0.
    png_color_16 greyKey{};
    greyKey.gray = 30;
    png_color_16 rgbKey{};
    rgbKey.red = 10;
    rgbKey.green = 20;
    rgbKey.blue = 30;

    struct Case {
        const char* name;
        Layout layout;
        Bytes samples;  // as the file holds them, row by row
        Rgba expected;
    };
    // Pixels of less than a byte are packed from the high bit down, and each row starts on a new
    // byte. With one bit, 0b10100000 is white, black, white, black and four unused bits; with two
    // bits, 0b00011000 is the entries 0, 1, 2, 0.
    const Case cases[] = {
        {"grey",
         {8, PNG_COLOR_TYPE_GRAY},
         {0, 30, 60, 90, 120, 150, 180, 210, 240, 255, 1, 2},
         {0x000000FF, 0x1E1E1EFF, 0x3C3C3CFF, 0x5A5A5AFF, 0x787878FF, 0x969696FF, 0xB4B4B4FF, 0xD2D2D2FF,
          0xF0F0F0FF, 0xFFFFFFFF, 0x010101FF, 0x020202FF}},
        {"grey with alpha",
         {8, PNG_COLOR_TYPE_GRAY_ALPHA},
         {10, 0, 20, 50, 30, 100, 40, 255, 50, 0, 60, 50, 70, 100, 80, 255, 90, 0, 100, 50, 110, 100, 120, 255},
         {0x0A0A0A00, 0x14141432, 0x1E1E1E64, 0x282828FF, 0x32323200, 0x3C3C3C32, 0x46464664, 0x505050FF,
          0x5A5A5A00, 0x64646432, 0x6E6E6E64, 0x787878FF}},
        {"grey, one value transparent",
         {8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, nullptr, 0, nullptr, 0, &greyKey},
         {30, 31, 30, 31, 30, 31, 30, 31, 30, 31, 30, 31},
         {0x1E1E1E00, 0x1F1F1FFF, 0x1E1E1E00, 0x1F1F1FFF, 0x1E1E1E00, 0x1F1F1FFF, 0x1E1E1E00, 0x1F1F1FFF,
          0x1E1E1E00, 0x1F1F1FFF, 0x1E1E1E00, 0x1F1F1FFF}},
        {"grey, one bit a pixel",
         {1, PNG_COLOR_TYPE_GRAY},
         {0b10100000, 0b01010000, 0b11110000},
         {0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0x000000FF, 0x000000FF, 0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF,
          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
        {"palette",
         {8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, palette, 3},
         {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2},
         {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFF0000FF, 0x00FF00FF,
          0x0000FFFF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF}},
        {"palette, one entry transparent",
         {8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, palette, 3, oneClear, 2},
         {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2},
         {0xFF0000FF, 0x00FF0000, 0x0000FFFF, 0xFF0000FF, 0x00FF0000, 0x0000FFFF, 0xFF0000FF, 0x00FF0000,
          0x0000FFFF, 0xFF0000FF, 0x00FF0000, 0x0000FFFF}},
        {"palette, two bits a pixel, entries translucent",
         {2, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, palette, 3, halfClear, 2},
         {0b00011000, 0b10010000, 0b00000000},
         {0xFF000000, 0x00FF0080, 0x0000FFFF, 0xFF000000, 0x0000FFFF, 0x00FF0080, 0xFF000000, 0xFF000000,
          0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}},
        {"RGB, one colour transparent",
         {8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, nullptr, 0, nullptr, 0, &rgbKey},
         {10, 20, 30, 10, 20, 31, 10, 20, 30, 1, 2, 3, 10, 20, 30, 10, 20, 30,
          4, 5, 6, 7, 8, 9, 10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30},
         {0x0A141E00, 0x0A141FFF, 0x0A141E00, 0x010203FF, 0x0A141E00, 0x0A141E00, 0x040506FF, 0x070809FF,
          0x0A141E00, 0x0A141E00, 0x0A141E00, 0x0A141E00}},
        // Sixteen-bit samples keep their high byte (0x12FF is 0x12, not the rounded 0x13).
        {"RGBA, sixteen bits a sample",
         {16, PNG_COLOR_TYPE_RGB_ALPHA},
         {0x12, 0xFF, 0x00, 0x80, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
          0x7F, 0x80, 0x01, 0x00, 0xAB, 0xCD, 0x40, 0x40, 0x12, 0xFF, 0x00, 0x80, 0xFF, 0xFF, 0x80, 0x00,
          0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x01, 0x00, 0xAB, 0xCD, 0x40, 0x40,
          0x12, 0xFF, 0x00, 0x80, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
          0x7F, 0x80, 0x01, 0x00, 0xAB, 0xCD, 0x40, 0x40, 0x12, 0xFF, 0x00, 0x80, 0xFF, 0xFF, 0x80, 0x00,
          0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x01, 0x00, 0xAB, 0xCD, 0x40, 0x40},
         {0x1200FF80, 0x0000FFFF, 0x7F01AB40, 0x1200FF80, 0x0000FFFF, 0x7F01AB40, 0x1200FF80, 0x0000FFFF,
          0x7F01AB40, 0x1200FF80, 0x0000FFFF, 0x7F01AB40}},
        {"RGBA, interlaced",
         {8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
          25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48},
         {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10, 0x11121314, 0x15161718, 0x191A1B1C, 0x1D1E1F20,
          0x21222324, 0x25262728, 0x292A2B2C, 0x2D2E2F30}},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = folder.Path() / "picture.png";
        // Each case holds exactly HEIGHT rows, so the division gives the row size: 3 / 3 = 1 byte
        // for packed pixels, 96 / 3 = 32 for sixteen-bit RGBA. The file of the previous case is
        // overwritten.
        ASSERT_TRUE(WriteWithLibpng(file.c_str(), c.layout, c.samples.data(), c.samples.size() / HEIGHT));
        SDL_Surface* read = engine::PngFile::Read(file);
        ASSERT_NE(read, nullptr) << SDL_GetError();
        // Checked ahead of PixelsOf, which takes the RGBA32 byte order for granted.
        EXPECT_EQ(read->format->format, SDL_PIXELFORMAT_RGBA32);
        EXPECT_EQ(read->w, WIDTH);
        EXPECT_EQ(read->h, HEIGHT);
        EXPECT_EQ(PixelsOf(read), c.expected);
        SDL_FreeSurface(read);
    }
}

TEST(PngFileTest, AFileThatIsNoSoundPictureGivesNullAndTheReason) {
    testsupport::TempFolder folder;
    SDL_Surface* picture = Gradient(40, 30);
    ASSERT_TRUE(engine::PngFile::Write(picture, folder.Path() / "good.png"));
    SDL_FreeSurface(picture);
    const Bytes good = FileBytes(folder.Path() / "good.png");
    // Guards the fixed offsets used below, such as the 33 bytes before afterHeader and the 12
    // taken off the end.
    ASSERT_GT(good.size(), 100u);
    // Copies the first `size` bytes of the good file, as if writing had broken off there.
    auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
    Bytes badCrc = good;
    // Flips a single bit and leaves the stored CRC as it was, so the two no longer agree.
    badCrc[good.size() / 2] ^= 0x40;  // inside the pixel data
    Bytes garbage;
    // Starts with 7, not the 0x89 of a PNG signature, and is the same on every run.
    for (int i = 0; i < 500; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 131 + 7));
    const Bytes afterHeader(good.begin() + 33, good.end());  // signature 8, header chunk 25
    // Passes the signature check, so the failure has to come from reading the chunks.
    Bytes signatureThenGarbage = cut(8);
    signatureThenGarbage.insert(signatureThenGarbage.end(), garbage.begin(), garbage.end());

    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;  // a part of the text SDL_GetError gives
    };
    // The reason depends on the signature: without it the file is "Not a PNG", with it the file is
    // "Damaged". Taking off 12 bytes removes just the end chunk (length 4, type 4, CRC 4), so all
    // pixel data is there and the file is still refused. 16384 x 16384 at 4 bytes is 1 GiB, which
    // fits a 32-bit int, so that refusal does not hinge on overflow.
    const Case cases[] = {
        {"empty", {}, "Not a PNG"},
        {"the signature only", cut(8), "Damaged"},
        {"cut in the header", cut(20), "Damaged"},
        {"cut in the pixel data", cut(good.size() / 2), "Damaged"},
        {"cut before its end chunk", cut(good.size() - 12), "Damaged"},
        {"a changed byte in the pixel data", badCrc, "Damaged"},
        {"garbage", garbage, "Not a PNG"},
        {"a signature and garbage", signatureThenGarbage, "Damaged"},
        // Refused from the header alone, before any pixel memory is asked for.
        {"100000 x 100000", HeaderClaiming(100000, 100000, afterHeader), "Too large"},
        {"16384 x 16384", HeaderClaiming(16384, 16384, afterHeader), "Too large"},
        {"a zero width", HeaderClaiming(0, 10, afterHeader), "Damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(folder.Path() / "bad.png", c.bytes);
        // SDL keeps its last error text until it is replaced or cleared; without this, a Read that
        // set none could pass on the text of the case before.
        SDL_ClearError();
        EXPECT_EQ(engine::PngFile::Read(folder.Path() / "bad.png"), nullptr);
        std::string reason = SDL_GetError();
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    SDL_ClearError();
    EXPECT_EQ(engine::PngFile::Read(folder.Path() / "missing.png"), nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find("No such file"), std::string::npos) << SDL_GetError();
}

TEST(PngFileTest, AFileThatCannotBeWrittenGivesFalseAndTheReason) {
    testsupport::TempFolder folder;
    SDL_Surface* picture = Gradient(8, 8);
    SDL_ClearError();
    // The parent folder does not exist, and Write is expected to fail rather than create it.
    EXPECT_FALSE(engine::PngFile::Write(picture, folder.Path() / "no such folder" / "picture.png"));
    EXPECT_NE(std::string(SDL_GetError()).find("No such file"), std::string::npos) << SDL_GetError();
    // A full disk: the end of the file cannot be flushed, and nothing is left behind.
    if (std::filesystem::exists("/dev/full")) {
        SDL_ClearError();
        // This device opens normally and refuses the data. A picture this small can sit in the
        // output buffer until the end, so the error may first show at the final flush.
        EXPECT_FALSE(engine::PngFile::Write(picture, "/dev/full"));
        EXPECT_FALSE(std::string(SDL_GetError()).empty());
    }
    SDL_FreeSurface(picture);
    // A null surface is an ordinary failure, not a crash; no text is checked for it.
    EXPECT_FALSE(engine::PngFile::Write(nullptr, folder.Path() / "nothing.png"));
}

}  // namespace
