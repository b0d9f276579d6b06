#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// libpng leaves its calls by longjmp on any fault. Everything the jump may cross is plain data
// below (a handle, a pointer, a text buffer), freed by the caller after the jump lands: no object
// with a destructor is ever live between a setjmp and libpng's call back.
struct Failure {
    const char* context;  // what libpng's own short message is about
    char text[256] = {};
};

void Fail(Failure& failure, const char* text) { std::snprintf(failure.text, sizeof failure.text, "%s", text); }

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    if (auto* failure = static_cast<Failure*>(png_get_error_ptr(png)))
        std::snprintf(failure->text, sizeof failure->text, "%s: %s", failure->context, message);
    png_longjmp(png, 1);
}

// A bad ancillary chunk or an odd colour profile leaves the pixels readable: not worth a word.
void OnWarning(png_structp, png_const_charp) {}

struct Reading {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    SDL_Surface* surface = nullptr;
    png_bytep* rows = nullptr;
    Failure failure{"Damaged or cut short PNG file"};
};

// Asks libpng for 8-bit RGBA whatever the file's colour type, depth and interlacing.
void AskForRgba(png_structp png, png_infop info) {
    png_byte type = png_get_color_type(png, info);
    png_byte depth = png_get_bit_depth(png, info);
    // The high byte of a 16-bit sample, not a rounded one: what pictures read here always had.
    if (depth == 16) png_set_strip_16(png);
    if (depth < 8) png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    else if (!(type & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

bool Decode(Reading& r) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, r.file);
    png_set_sig_bytes(r.png, 8);
    png_read_info(r.png, r.info);
    png_uint_32 width = png_get_image_width(r.png, r.info);
    png_uint_32 height = png_get_image_height(r.png, r.info);
    constexpr auto side = static_cast<png_uint_32>(PngFile::MAX_SIDE);
    if (width > side || height > side ||
        static_cast<long long>(width) * height > PngFile::MAX_PIXELS) {
        std::snprintf(r.failure.text, sizeof r.failure.text, "Too large a picture: %ux%u", width, height);
        return false;
    }
    AskForRgba(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(width) * 4) {
        Fail(r.failure, "Unexpected pixel layout");
        return false;
    }
    r.surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                               SDL_PIXELFORMAT_RGBA32);
    r.rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * height));
    if (!r.surface || !r.rows) {
        Fail(r.failure, "Out of memory");
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y)
        r.rows[y] = static_cast<png_bytep>(r.surface->pixels) + static_cast<std::ptrdiff_t>(y) * r.surface->pitch;
    png_read_image(r.png, r.rows);
    png_read_end(r.png, nullptr);
    return true;
}

// Opens the file and checks its signature, so that a file of another kind is named as such.
bool Open(Reading& r, const char* path) {
    r.file = std::fopen(path, "rb");
    if (!r.file) {
        std::snprintf(r.failure.text, sizeof r.failure.text, "Couldn't open the file: %s", std::strerror(errno));
        return false;
    }
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, r.file) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
        Fail(r.failure, "Not a PNG file");
        return false;
    }
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.failure, OnError, OnWarning);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (!r.info) {
        Fail(r.failure, "Out of memory");
        return false;
    }
    return true;
}

struct Writing {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    Failure failure{"Couldn't write the PNG file"};
};

bool Encode(Writing& w, SDL_Surface* surface, PngEncoding encoding) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, w.file);
    // Undoing the row filters (Paeth above all) is most of the time a read takes; without them
    // zlib still finds the rows' repeats, and a baked table skin grows by about a twentieth.
    if (encoding == PngEncoding::QuickToRead) png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    bool rgb = surface->format->format == SDL_PIXELFORMAT_RGB24;
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    w.rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * static_cast<std::size_t>(surface->h)));
    if (!w.rows) {
        Fail(w.failure, "Out of memory");
        return false;
    }
    for (int y = 0; y < surface->h; ++y)
        w.rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    png_write_image(w.png, w.rows);
    png_write_end(w.png, nullptr);
    return true;
}

bool WriteFile(Writing& w, SDL_Surface* surface, const char* path, PngEncoding encoding) {
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w.failure, OnError, OnWarning);
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    if (!w.info) {
        Fail(w.failure, "Out of memory");
        return false;
    }
    w.file = std::fopen(path, "wb");
    if (!w.file) {
        std::snprintf(w.failure.text, sizeof w.failure.text, "Couldn't create the file: %s", std::strerror(errno));
        return false;
    }
    if (SDL_LockSurface(surface) != 0) {
        Fail(w.failure, SDL_GetError());
        return false;
    }
    bool written = Encode(w, surface, encoding);
    SDL_UnlockSurface(surface);
    return written;
}

}  // namespace

SDL_Surface* PngFile::Read(const std::filesystem::path& file) {
    Reading r;
    bool read = Open(r, file.c_str()) && Decode(r);
    if (r.png) png_destroy_read_struct(&r.png, r.info ? &r.info : nullptr, nullptr);
    if (r.file) std::fclose(r.file);
    SDL_free(r.rows);
    if (read) return r.surface;
    SDL_FreeSurface(r.surface);
    SDL_SetError("%s", r.failure.text);
    return nullptr;
}

bool PngFile::Write(SDL_Surface* surface, const std::filesystem::path& file, PngEncoding encoding) {
    if (!surface) {
        SDL_SetError("No picture to write");
        return false;
    }
    SDL_Surface* converted = nullptr;
    std::uint32_t format = surface->format->format;
    if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_RGB24) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!converted) return false;
    }
    Writing w;
    bool written = WriteFile(w, converted ? converted : surface, file.c_str(), encoding);
    if (w.png) png_destroy_write_struct(&w.png, w.info ? &w.info : nullptr);
    SDL_free(w.rows);
    SDL_FreeSurface(converted);
    // A full disk shows only when the buffered end of the file is flushed.
    if (w.file && std::fclose(w.file) != 0 && written) {
        std::snprintf(w.failure.text, sizeof w.failure.text, "Couldn't write the file: %s", std::strerror(errno));
        written = false;
    }
    if (written) return true;
    std::error_code ec;
    if (w.file && std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    SDL_SetError("%s", w.failure.text);
    return false;
}

}  // namespace engine
