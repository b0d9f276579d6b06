#include "engine/render/DamageRegion.h"

namespace engine {

void DamageRegion::Reset(glm::ivec2 value) {
    size = value;
    rects.clear();
}

void DamageRegion::Add(const PixelRect& added) {
    PixelRect rect = added.Intersect({0, 0, size.x, size.y});
    if (rect.Empty()) return;
    Insert(rect);
    // Too many: join the two whose box adds the fewest pixels, again until few enough. Joining
    // all into one box would redraw everything between things changing far apart (a row of
    // turning tiles and an icon in a corner make a box of most of the screen).
    while (rects.size() > MAX_RECTS) {
        std::size_t first = 0, second = 1;
        long long least = -1;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                long long waste = rects[i].Union(rects[j]).Area() - rects[i].Area() - rects[j].Area();
                if (least < 0 || waste < least) least = waste, first = i, second = j;
            }
        PixelRect joined = rects[first].Union(rects[second]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(second));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(first));
        Insert(joined);
    }
}

void DamageRegion::Insert(PixelRect rect) {
    // Swallow every rectangle the new one meets, until it meets none: the rest stay disjoint.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (!rects[i].Overlaps(rect)) continue;
            rect = rect.Union(rects[i]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    rects.push_back(rect);
}

bool DamageRegion::Whole() const {
    long long area = 0;
    for (const PixelRect& r : rects) area += r.Area();
    return area * 4 >= static_cast<long long>(size.x) * size.y * 3;
}

}  // namespace engine
