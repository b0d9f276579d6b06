#include "engine/render/DamageRegion.h"

namespace engine {

void DamageRegion::Reset(glm::ivec2 value) {
    size = value;
    rects.clear();
}

void DamageRegion::Add(const PixelRect& added) {
    PixelRect rect = added.Intersect({0, 0, size.x, size.y});
    if (rect.Empty()) return;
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
    if (rects.size() > MAX_RECTS) {
        PixelRect all;
        for (const PixelRect& r : rects) all = all.Union(r);
        rects.assign(1, all);
    }
}

bool DamageRegion::Whole() const {
    long long area = 0;
    for (const PixelRect& r : rects) area += r.Area();
    return area * 4 >= static_cast<long long>(size.x) * size.y * 3;
}

}  // namespace engine
