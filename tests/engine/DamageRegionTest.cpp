#include "engine/render/DamageRegion.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using engine::DamageRegion;
using engine::PixelRect;

// Whether every pixel of `rect` lies in one of `rects`.
bool Covered(const PixelRect& rect, std::span<const PixelRect> rects) {
    for (int y = rect.y; y < rect.Bottom(); ++y)
        for (int x = rect.x; x < rect.Right(); ++x) {
            bool in = false;
            for (const PixelRect& r : rects) in = in || r.Overlaps({x, y, 1, 1});
            if (!in) return false;
        }
    return true;
}

TEST(DamageRegion, ManyChangesFarApartStayApartCoveredAndDisjoint) {
    // A row of turning tiles and an icon spinning in a corner, more than MAX_RECTS in all.
    DamageRegion region;
    region.Reset({1280, 720});
    std::vector<PixelRect> added{{50, 28, 50, 50}};
    for (int i = 0; i < 12; ++i) added.push_back({100 + 90 * i, 200, 60, 80});
    for (const PixelRect& r : added) region.Add(r);

    auto rects = region.Rects();
    EXPECT_LE(rects.size(), DamageRegion::MAX_RECTS);
    for (const PixelRect& r : added) EXPECT_TRUE(Covered(r, rects)) << r.x << "," << r.y;
    long long area = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        area += rects[i].Area();
        for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j]));
    }
    // The row's gaps may be drawn again; the space between the row and the icon is not.
    EXPECT_LT(area, 2 * (12 * 60 * 80 + 50 * 50));
    EXPECT_FALSE(region.Whole());
}

TEST(DamageRegion, OverlappingChangesAreJoinedAndMostOfTheFrameIsWhole) {
    DamageRegion region;
    region.Reset({100, 100});
    region.Add({10, 10, 20, 20});
    region.Add({20, 20, 20, 20});
    ASSERT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Rects()[0], (PixelRect{10, 10, 30, 30}));
    region.Add({-50, -50, 80, 80});
    region.Add({0, 50, 100, 50});
    EXPECT_FALSE(region.Whole());
    region.Add({40, 0, 60, 50});
    EXPECT_TRUE(region.Whole());
}

}  // namespace
