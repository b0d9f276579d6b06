#include "engine/render/ParallelogramFill.h"

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Corners come from float transforms: a parallelogram's fourth corner matches to within this.
constexpr double CORNER_SLACK = 0.05;
constexpr double UV_SLACK = 1e-4;
// Beyond this a corner is no drawing of ours (and its pixel numbers would not fit an int).
constexpr double MAX_COORDINATE = 1 << 24;
// Texel positions are exact fractions: this keeps one that is a whole texel from landing just
// short of it in floating point.
constexpr double TEXEL_ROUNDING = 1e-6;
// Texel positions step along a row in fixed point with this many fraction bits.
constexpr int FRACTION_BITS = 32;

// Where each channel of a 32-bit pixel sits (its shift); the alpha channel may be missing.
struct ByteLayout {
    unsigned r = 0, g = 0, b = 0, a = 0;
    bool hasAlpha = false;
    std::uint32_t colourBits = 0;
};

bool WholeByte(std::uint32_t mask, std::uint8_t shift) { return shift % 8 == 0 && mask == 0xFFu << shift; }

bool LayoutOf(const SDL_PixelFormat* f, ByteLayout& out) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || f->BytesPerPixel != 4) return false;
    if (!WholeByte(f->Rmask, f->Rshift) || !WholeByte(f->Gmask, f->Gshift) || !WholeByte(f->Bmask, f->Bshift)) return false;
    if (f->Amask != 0 && !WholeByte(f->Amask, f->Ashift)) return false;
    out = {f->Rshift, f->Gshift, f->Bshift, f->Ashift, f->Amask != 0, f->Rmask | f->Gmask | f->Bmask | f->Amask};
    return true;
}

// Narrows [lo, hi) to the whole x for which f0 + df * x >= 0 (or > 0 when not `inclusive`).
void Keep(double f0, double df, bool inclusive, int& lo, int& hi) {
    if (df == 0.0) {
        if (inclusive ? f0 < 0.0 : f0 <= 0.0) hi = lo;
        return;
    }
    // Outside [lo, hi] the bound matters no more; clamping first keeps the conversion in range.
    double at = std::clamp(-f0 / df, static_cast<double>(lo) - 1.0, static_cast<double>(hi) + 1.0);
    if (df > 0) lo = std::max(lo, static_cast<int>(inclusive ? std::ceil(at) : std::floor(at) + 1.0));
    else hi = std::min(hi, static_cast<int>(inclusive ? std::floor(at) + 1.0 : std::ceil(at)));
}

// Which side of the line from `a` through `b` a point lies on, times the line's length.
double Side(glm::dvec2 a, glm::dvec2 b, glm::dvec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The texel position of a pixel inside one triangle: affine in the pixel's position.
struct TexelMap {
    glm::dvec2 origin{0.0}, texelAtOrigin{0.0}, perX{0.0}, perY{0.0};
    bool valid = false;

    TexelMap(glm::dvec2 p0, glm::dvec2 p1, glm::dvec2 p2, glm::dvec2 t0, glm::dvec2 t1, glm::dvec2 t2) {
        glm::dvec2 e1 = p1 - p0, e2 = p2 - p0;
        double d = e1.x * e2.y - e1.y * e2.x;
        if (d == 0.0) return;
        // A point p - p0 = a * e1 + b * e2 takes the texel t0 + a * (t1 - t0) + b * (t2 - t0).
        perX = ((t1 - t0) * e2.y - (t2 - t0) * e1.y) / d;
        perY = ((t2 - t0) * e1.x - (t1 - t0) * e2.x) / d;
        origin = p0;
        texelAtOrigin = t0;
        valid = true;
    }
    glm::dvec2 At(double x, double y) const { return texelAtOrigin + perX * (x - origin.x) + perY * (y - origin.y); }
};

std::int64_t Fixed(double value) {
    constexpr double ONE = static_cast<double>(std::int64_t{1} << FRACTION_BITS);
    return static_cast<std::int64_t>(std::floor(value * ONE + 0.5));
}

// The texels [lo, hi] between the corners' texel positions along one axis of `size` texels.
void TexelSpan(double a, double b, double c, double d, int size, int& lo, int& hi) {
    lo = std::clamp(static_cast<int>(std::min({a, b, c, d})), 0, size - 1);
    hi = std::clamp(static_cast<int>(std::max({a, b, c, d})), lo, size - 1);
}

struct Span {
    std::uint32_t* to;
    int count;
    std::int64_t u, v, du, dv;
};

// The texels a span reads: the quad's own, to which lookups are clamped where rounding at an
// edge could step outside them.
struct TexelWindow {
    const std::uint8_t* pixels;
    std::ptrdiff_t pitch;
    int u0, u1, v0, v1;

    template <bool Clamped>
    std::uint32_t At(std::int64_t u, std::int64_t v) const {
        int tu = static_cast<int>(u >> FRACTION_BITS), tv = static_cast<int>(v >> FRACTION_BITS);
        if constexpr (Clamped) tu = std::clamp(tu, u0, u1), tv = std::clamp(tv, v0, v1);
        return reinterpret_cast<const std::uint32_t*>(pixels + tv * pitch)[tu];
    }
    // Whether a span's texel positions all lie inside (they move in a straight line, so its
    // first and last do).
    bool Holds(const Span& s) const {
        auto inside = [this](std::int64_t u, std::int64_t v) {
            int tu = static_cast<int>(u >> FRACTION_BITS), tv = static_cast<int>(v >> FRACTION_BITS);
            return tu >= u0 && tu <= u1 && tv >= v0 && tv <= v1;
        };
        std::int64_t last = s.count - 1;
        return inside(s.u, s.v) && inside(s.u + s.du * last, s.v + s.dv * last);
    }
};

// What a colour does to each channel of a texel: c * colour / 255, looked up.
struct Modulation {
    std::array<std::uint8_t, 256> r, g, b, a;

    explicit Modulation(Color32 tint) {
        for (unsigned c = 0; c < 256; ++c) {
            r[c] = static_cast<std::uint8_t>(c * tint.r / 255u);
            g[c] = static_cast<std::uint8_t>(c * tint.g / 255u);
            b[c] = static_cast<std::uint8_t>(c * tint.b / 255u);
            a[c] = static_cast<std::uint8_t>(c * tint.a / 255u);
        }
    }
};

// x / 255 in each 16-bit lane of x (each at most 255 * 255), exactly.
std::uint32_t DivideLanes(std::uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }

// Blends one row's pixels as SDL's blend rounds it: each channel becomes
// c * alpha / 255 + frame * (255 - alpha) / 255 (alpha: alpha + frame's * (255 - alpha) / 255),
// with c and alpha the texel's times the colour's, two channels to a 32-bit word. `Modulated`: the corners' colour is not opaque
// white; `Clamped`: texel lookups are clamped.
template <bool Modulated, bool Clamped>
void BlendSpan(const Span& s, const TexelWindow& texels, const Modulation* tint, const ByteLayout& from, const ByteLayout& to) {
    constexpr std::uint32_t LANES = 0x00FF00FFu;
    const unsigned rs = to.r, gs = to.g, bs = to.b, fr = from.r, fg = from.g, fb = from.b, fa = from.a;
    const std::uint32_t colours = (0xFFu << rs) | (0xFFu << gs) | (0xFFu << bs);
    // The frame's alpha lane takes 255 * alpha / 255 from the texel: its own alpha, not squared.
    const std::uint32_t full = to.hasAlpha ? 0xFFu << to.a : 0u;
    const std::uint32_t kept = ~to.colourBits, used = to.colourBits;
    const bool same = fr == rs && fg == gs && fb == bs;
    std::int64_t u = s.u, v = s.v;
    for (int i = 0; i < s.count; ++i, u += s.du, v += s.dv) {
        const std::uint32_t texel = texels.At<Clamped>(u, v);
        std::uint32_t alpha = (texel >> fa) & 0xFF;
        if constexpr (Modulated) alpha = tint->a[alpha];
        if (alpha == 0) continue;
        std::uint32_t source;
        if (!Modulated && same) {
            source = (texel & colours) | full;
        } else {
            std::uint32_t r = (texel >> fr) & 0xFF, g = (texel >> fg) & 0xFF, b = (texel >> fb) & 0xFF;
            if constexpr (Modulated) r = tint->r[r], g = tint->g[g], b = tint->b[b];
            source = r << rs | g << gs | b << bs | full;
        }
        const std::uint32_t under = s.to[i];
        if (alpha == 255) {
            s.to[i] = (source & used) | (under & kept);
            continue;
        }
        const std::uint32_t low = DivideLanes((source & LANES) * alpha) + DivideLanes((under & LANES) * (255u - alpha));
        const std::uint32_t high = DivideLanes(((source >> 8) & LANES) * alpha) + DivideLanes(((under >> 8) & LANES) * (255u - alpha));
        s.to[i] = ((low | high << 8) & used) | (under & kept);
    }
}

// Picks the loop made for the span's kind (`tint` null: opaque white).
void Blend(const Span& s, const TexelWindow& texels, const Modulation* tint, const ByteLayout& from, const ByteLayout& to) {
    const bool clamped = !texels.Holds(s);
    if (tint) (clamped ? BlendSpan<true, true> : BlendSpan<true, false>)(s, texels, tint, from, to);
    else (clamped ? BlendSpan<false, true> : BlendSpan<false, false>)(s, texels, tint, from, to);
}

bool IsPlain(Color32 tint) { return tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255; }

// Whether every corner is a number, within reach of any frame.
bool WithinReach(std::span<const Vertex, 4> c) {
    return std::all_of(c.begin(), c.end(), [](const Vertex& v) {
        return std::abs(v.position.x) <= MAX_COORDINATE && std::abs(v.position.y) <= MAX_COORDINATE && std::isfinite(v.uv.x) &&
               std::isfinite(v.uv.y);
    });
}

}  // namespace

std::optional<std::array<glm::ivec2, 4>> SnapParallelogram(std::span<const Vertex, 4> c) {
    if (!(c[0].color == c[1].color && c[1].color == c[2].color && c[2].color == c[3].color)) return std::nullopt;
    if (!WithinReach(c)) return std::nullopt;
    glm::dvec2 gap = glm::dvec2(c[0].position) + glm::dvec2(c[2].position) - glm::dvec2(c[1].position) - glm::dvec2(c[3].position);
    glm::dvec2 uvGap = glm::dvec2(c[0].uv) + glm::dvec2(c[2].uv) - glm::dvec2(c[1].uv) - glm::dvec2(c[3].uv);
    if (std::abs(gap.x) > CORNER_SLACK || std::abs(gap.y) > CORNER_SLACK) return std::nullopt;
    if (std::abs(uvGap.x) > UV_SLACK || std::abs(uvGap.y) > UV_SLACK) return std::nullopt;
    // Towards zero, as SDL's triangles place corners, so that a turned sprite lands on the pixels
    // it did when they drew it.
    std::array<glm::ivec2, 4> snapped;
    for (int k = 0; k < 4; ++k) snapped[static_cast<std::size_t>(k)] = glm::ivec2(glm::trunc(c[static_cast<std::size_t>(k)].position));
    return snapped;
}

bool FillParallelogram(SDL_Surface* frame, const PixelRect& area, const SDL_Surface* texels,
                       std::span<const Vertex, 4> c) {
    ByteLayout from, to;
    if (!frame || !texels || !frame->pixels || !texels->pixels || texels->w <= 0 || texels->h <= 0) return false;
    if (!LayoutOf(texels->format, from) || !from.hasAlpha || !LayoutOf(frame->format, to)) return false;
    // A corner that is no number, or far beyond any frame, comes of a broken transform: there is
    // nothing sensible to draw.
    if (!WithinReach(c)) return true;
    const std::optional<std::array<glm::ivec2, 4>> snapped = SnapParallelogram(c);
    if (!snapped) return false;
    const glm::dvec2 lowerLeft = (*snapped)[0], upperLeft = (*snapped)[1], upperRight = (*snapped)[2], lowerRight = (*snapped)[3];
    const glm::dvec2 uvLowerLeft = c[0].uv, uvUpperLeft = c[1].uv, uvUpperRight = c[2].uv, uvLowerRight = c[3].uv;

    const Color32 tint = c[0].color;
    const double turn = Side(upperLeft, upperRight, lowerLeft);
    if (tint.a == 0 || turn == 0.0) return true;
    // Every side keeps the pixels on the quad's inner side. A pixel centre on a side counts for
    // the sides that run upwards (or leftwards, level) with the inside on their right, as in
    // SDL's triangles, so that quads meeting edge to edge blend no pixel twice.
    const double inward = turn > 0 ? 1.0 : -1.0;
    struct Edge {
        glm::dvec2 from, to;
        bool inclusive;
    };
    auto edge = [inward](glm::dvec2 from, glm::dvec2 to) {
        glm::dvec2 d = (to - from) * inward;
        return Edge{from, to, d.y < 0 || (d.y == 0 && d.x < 0)};
    };
    const Edge edges[4] = {edge(upperLeft, upperRight), edge(upperRight, lowerRight), edge(lowerRight, lowerLeft), edge(lowerLeft, upperLeft)};

    glm::dvec2 lo = glm::min(glm::min(lowerLeft, upperLeft), glm::min(upperRight, lowerRight));
    glm::dvec2 hi = glm::max(glm::max(lowerLeft, upperLeft), glm::max(upperRight, lowerRight));
    PixelRect box{static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x) + 1, static_cast<int>(hi.y - lo.y) + 1};
    box = box.Intersect(area).Intersect({0, 0, frame->w, frame->h});
    if (box.Empty()) return true;

    // Texel positions are whole texels at the corners, spanning one texel less than the sprite,
    // as SDL's triangles map them, so that a turned sprite looks as it did when they drew it.
    const glm::dvec2 span(texels->w - 1, texels->h - 1);
    const glm::dvec2 tLowerLeft = glm::round(uvLowerLeft * span), tUpperLeft = glm::round(uvUpperLeft * span),
                     tUpperRight = glm::round(uvUpperRight * span), tLowerRight = glm::round(uvLowerRight * span);
    int u0, u1, v0, v1;
    TexelSpan(tLowerLeft.x, tUpperLeft.x, tUpperRight.x, tLowerRight.x, texels->w, u0, u1);
    TexelSpan(tLowerLeft.y, tUpperLeft.y, tUpperRight.y, tLowerRight.y, texels->h, v0, v1);
    // The quad is drawn as two triangles split along the diagonal from the lower-left corner to
    // the upper-right, each with its own map (the snapped corners need not make a parallelogram).
    const TexelMap upperHalf(lowerLeft, upperLeft, upperRight, tLowerLeft, tUpperLeft, tUpperRight);
    const TexelMap lowerHalf(lowerLeft, upperRight, lowerRight, tLowerLeft, tUpperRight, tLowerRight);
    const TexelWindow window{static_cast<const std::uint8_t*>(texels->pixels), texels->pitch, u0, u1, v0, v1};
    const std::optional<Modulation> modulation = IsPlain(tint) ? std::nullopt : std::optional<Modulation>(tint);
    const Modulation* modulated = modulation ? &*modulation : nullptr;
    const double upperSide = Side(lowerLeft, upperRight, upperLeft) > 0 ? 1.0 : -1.0;

    auto draw = [&](std::uint32_t* row, int y, int first, int end, const TexelMap& map) {
        if (first >= end || !map.valid) return;
        glm::dvec2 at = map.At(first + 0.5, y + 0.5) + TEXEL_ROUNDING;
        Blend({row + first, end - first, Fixed(at.x), Fixed(at.y), Fixed(map.perX.x), Fixed(map.perX.y)}, window, modulated, from, to);
    };
    for (int y = box.y; y < box.Bottom(); ++y) {
        const double py = y + 0.5;
        int first = box.x, end = box.Right();
        for (const Edge& e : edges) {
            double f0 = inward * Side(e.from, e.to, {0.5, py});
            double df = inward * -(e.to.y - e.from.y);
            Keep(f0, df, e.inclusive, first, end);
        }
        if (first >= end) continue;
        // Pixels on the upper-left corner's side of the diagonal (or on it) take the upper half's map.
        int upperFirst = first, upperEnd = end;
        Keep(upperSide * Side(lowerLeft, upperRight, {0.5, py}), upperSide * -(upperRight.y - lowerLeft.y), true, upperFirst, upperEnd);
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) + static_cast<std::ptrdiff_t>(y) * frame->pitch);
        draw(row, y, upperFirst, upperEnd, upperHalf);
        if (upperFirst >= upperEnd) {
            draw(row, y, first, end, lowerHalf);
        } else {
            draw(row, y, first, upperFirst, lowerHalf);
            draw(row, y, upperEnd, end, lowerHalf);
        }
    }
    return true;
}

bool FillUpright(SDL_Surface* frame, const PixelRect& area, const SDL_Surface* texels, glm::ivec2 at, Color32 tint) {
    ByteLayout from, to;
    if (!frame || !texels || !frame->pixels || !texels->pixels || texels->w <= 0 || texels->h <= 0) return false;
    if (!LayoutOf(texels->format, from) || !from.hasAlpha || !LayoutOf(frame->format, to)) return false;
    const PixelRect box = PixelRect{at.x, at.y, texels->w, texels->h}.Intersect(area).Intersect({0, 0, frame->w, frame->h});
    if (box.Empty()) return true;
    const TexelWindow window{static_cast<const std::uint8_t*>(texels->pixels), texels->pitch, 0, texels->w - 1, 0, texels->h - 1};
    constexpr std::int64_t ONE = std::int64_t{1} << FRACTION_BITS;
    const std::optional<Modulation> modulation = IsPlain(tint) ? std::nullopt : std::optional<Modulation>(tint);
    const Modulation* modulated = modulation ? &*modulation : nullptr;
    for (int y = box.y; y < box.Bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) + static_cast<std::ptrdiff_t>(y) * frame->pitch);
        Blend({row + box.x, box.width, (box.x - at.x) * ONE, (y - at.y) * ONE, ONE, 0}, window, modulated, from, to);
    }
    return true;
}

}  // namespace engine
