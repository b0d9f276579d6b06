#include "engine/text/Fonts.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <set>
#include <tuple>
#include <unordered_map>

namespace engine {
namespace {

struct FaceKey {
    std::string font;
    int size;
    bool operator<(const FaceKey& o) const { return std::tie(font, size) < std::tie(o.font, o.size); }
};

struct GlyphKey {
    std::uint64_t face;
    char32_t codePoint;
    bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const noexcept { return std::hash<std::uint64_t>()(k.face * 0x110000u + k.codePoint); }
};

struct Face {
    TTF_Font* font = nullptr;
    std::uint64_t id = 0;
};

// A font file mapped into memory. The font library reads a face through a stream that seeks and
// reads a few bytes at a time; through a file each of those is two system calls (opening the
// start-up overlay's faces took some 1800), through the mapping a copy.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& file) {
#if defined(__unix__)
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                data = mapped;
                size = static_cast<std::size_t>(info.st_size);
            }
        }
        ::close(fd);
#else
        (void)file;
#endif
    }
    ~MappedFile() {
#if defined(__unix__)
        if (data) ::munmap(data, size);
#endif
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // A stream over the bytes (null when the file could not be mapped); the caller frees it.
    SDL_RWops* Stream() const { return data ? SDL_RWFromConstMem(data, static_cast<int>(size)) : nullptr; }

private:
    void* data = nullptr;
    std::size_t size = 0;
};

struct State {
    std::filesystem::path folder;
    bool initialised = false;
    std::map<FaceKey, Face> faces;
    // Outlive the faces read from them.
    std::map<std::filesystem::path, std::unique_ptr<MappedFile>> files;
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs;
    std::set<std::string> reported;
    std::uint64_t nextFaceId = 1;

    // The opened faces belong to the font library: closed, and the library stopped, at exit.
    ~State() {
        glyphs.clear();
        for (auto& [_, face] : faces)
            if (face.font) TTF_CloseFont(face.font);
        faces.clear();
        files.clear();
        if (initialised) TTF_Quit();
    }
};

State& GetState() {
    static State state;
    return state;
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

bool EnsureInit() {
    auto& state = GetState();
    if (!state.initialised) {
        if (TTF_Init() != 0) {
            Log::Warning(Format("Couldn't start the font library: {0}", SDL_GetError()));
            return false;
        }
        state.initialised = true;
    }
    return true;
}

// The emoji font has one bitmap size; every request opens that one.
const Face* OpenFace(std::string_view name, int pixelSize) {
    auto& state = GetState();
    if (!EnsureInit()) return nullptr;
    bool emoji = name == Fonts::EMOJI;
    FaceKey key{std::string(name), emoji ? 0 : pixelSize};
    if (auto it = state.faces.find(key); it != state.faces.end()) return it->second.font ? &it->second : nullptr;
    auto file = Fonts::Directory() / (std::string(name) + ".ttf");
    auto& mapped = state.files[file];
    if (!mapped) mapped = std::make_unique<MappedFile>(file);
    int size = emoji ? 109 : std::max(1, pixelSize);
    SDL_RWops* stream = mapped->Stream();
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, size) : TTF_OpenFont(file.string().c_str(), size);
    if (!font && state.reported.insert(file.string()).second)
        Log::Warning(Format("Couldn't open the font '{0}': {1}", file.string(), SDL_GetError()));
    Face& face = state.faces[key];
    face.font = font;
    face.id = state.nextFaceId++;
    return font ? &face : nullptr;
}

bool IsEmoji(char32_t cp) {
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2B00 && cp <= 0x2BFF) ||
           cp == 0x200D || cp == 0xFE0F;
}

// The rendered glyph inside a transparent border of PADDING pixels, so that sampling at a quad's
// edge (the software renderer rounds there) never picks up the glyph's opposite side.
SDL_Surface* PaddedGlyph(TTF_Font* font, char32_t cp) {
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    constexpr int pad = static_cast<int>(Glyph::PADDING);
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, rendered->w + 2 * pad, rendered->h + 2 * pad, 32, SDL_PIXELFORMAT_RGBA32);
    if (!padded) return rendered;
    SDL_FillRect(padded, nullptr, SDL_MapRGBA(padded->format, 255, 255, 255, 0));
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
    SDL_Rect at{pad, pad, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, padded, &at);
    SDL_FreeSurface(rendered);
    return padded;
}

SpriteHandle GlyphSprite(TTF_Font* font, char32_t cp) {
    SDL_Surface* padded = PaddedGlyph(font, cp);
    return padded ? std::make_shared<Sprite>("glyph", padded) : nullptr;
}

// The glyph's picture with its pixels rendered when first drawn: laying a text out (a button
// sized to fit its label in every language) needs only the size. The font library renders a
// glyph as a line of that one character, so the line's measured size is the picture's. The
// face is looked up again then: it may have been closed and opened anew meanwhile. Its clear
// border makes it see-through, which the drawing learns without rendering it.
SpriteHandle LateGlyphSprite(std::string_view fontName, int pixelSize, TTF_Font* font, char32_t cp) {
    std::string text;
    Unicode::Append(text, cp);
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 || w <= 0 || h <= 0) return GlyphSprite(font, cp);
    constexpr int pad = static_cast<int>(Glyph::PADDING);
    return std::make_shared<Sprite>("glyph", w + 2 * pad, h + 2 * pad, glm::vec4(0.0f),
                                    [name = std::string(fontName), pixelSize, cp]() -> SDL_Surface* {
                                        const Face* face = OpenFace(name, pixelSize);
                                        return face ? PaddedGlyph(face->font, cp) : nullptr;
                                    },
                                    false);
}

}  // namespace

std::filesystem::path Fonts::Directory() {
    auto& state = GetState();
    if (!state.folder.empty()) return state.folder;
    std::error_code ec;
    auto beside = ProgramFolder() / "assets" / "fonts";
    if (std::filesystem::exists(beside / (std::string(REGULAR) + ".ttf"), ec)) return beside;
#ifdef DOMINOES_FONTS_DIR
    return DOMINOES_FONTS_DIR;
#else
    return beside;
#endif
}

void Fonts::SetDirectory(const std::filesystem::path& folder) {
    Shutdown();
    GetState().folder = folder;
}

const Glyph* Fonts::GetGlyph(std::string_view fontName, int pixelSize, char32_t cp) {
    pixelSize = std::max(1, pixelSize);
    const Face* face = OpenFace(fontName, pixelSize);
    if (!face) {
        if (fontName == REGULAR) return nullptr;
        if (GetState().reported.insert("font:" + std::string(fontName)).second && fontName != EMOJI)
            Log::Warning(Format("Font '{0}' is missing; the regular font is used", fontName));
        if (fontName == EMOJI) return nullptr;
        return GetGlyph(REGULAR, pixelSize, cp);
    }
    auto& state = GetState();
    GlyphKey key{face->id * 4096u + static_cast<std::uint64_t>(pixelSize), cp};
    if (auto it = state.glyphs.find(key); it != state.glyphs.end()) return &it->second;

    Glyph glyph;
    bool useEmoji = fontName != EMOJI && (IsEmoji(cp) || !TTF_GlyphIsProvided32(face->font, static_cast<Uint32>(cp)));
    const Face* emoji = useEmoji ? OpenFace(EMOJI, 0) : nullptr;
    if (emoji && TTF_GlyphIsProvided32(emoji->font, static_cast<Uint32>(cp))) {
        // Scaled from the emoji font's one bitmap size to the line height of this font.
        float lineHeight = static_cast<float>(TTF_FontHeight(face->font));
        float scale = lineHeight / static_cast<float>(std::max(1, TTF_FontHeight(emoji->font)));
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(emoji->font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance);
        glyph.sprite = GlyphSprite(emoji->font, cp);
        glyph.advance = std::round(advance * scale);
        glyph.width = glyph.sprite ? (glyph.sprite->Width() - 2 * Glyph::PADDING) * scale : 0.0f;
        glyph.padding = Glyph::PADDING * scale;
        glyph.height = lineHeight;
        glyph.coloured = true;
    } else {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(face->font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance);
        bool blank = cp == U' ' || cp == U'\t' || cp == 0xA0;
        if (!blank) glyph.sprite = LateGlyphSprite(fontName, pixelSize, face->font, cp);
        glyph.offsetX = static_cast<float>(std::min(0, minx));
        glyph.advance = static_cast<float>(advance);
        glyph.width = glyph.sprite ? glyph.sprite->Width() - 2 * Glyph::PADDING : 0.0f;
        glyph.height = glyph.sprite ? glyph.sprite->Height() - 2 * Glyph::PADDING : static_cast<float>(TTF_FontHeight(face->font));
        glyph.padding = Glyph::PADDING;
    }
    auto [it, _] = state.glyphs.emplace(key, std::move(glyph));
    return &it->second;
}

FontMetrics Fonts::Metrics(std::string_view fontName, int pixelSize) {
    const Face* face = OpenFace(fontName, std::max(1, pixelSize));
    if (!face && fontName != REGULAR) face = OpenFace(REGULAR, std::max(1, pixelSize));
    if (!face) return {pixelSize * 0.8f, pixelSize * -0.2f, pixelSize * 1.0f, pixelSize * 1.2f};
    return {static_cast<float>(TTF_FontAscent(face->font)), static_cast<float>(TTF_FontDescent(face->font)),
            static_cast<float>(TTF_FontHeight(face->font)), static_cast<float>(TTF_FontLineSkip(face->font))};
}

bool Fonts::Available() { return OpenFace(REGULAR, 16) != nullptr; }

std::size_t Fonts::CachedGlyphs() { return GetState().glyphs.size(); }

void Fonts::Shutdown() {
    auto& state = GetState();
    state.glyphs.clear();
    for (auto& [_, face] : state.faces)
        if (face.font) TTF_CloseFont(face.font);
    state.faces.clear();
    state.files.clear();
    state.reported.clear();
}

}  // namespace engine
