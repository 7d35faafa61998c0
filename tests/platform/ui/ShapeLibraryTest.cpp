// Generated sprites: every shape is coverage only (drawn white, tinted by an image's colour), covered
// where the shape is, clear in the corners of its square, smooth at the edges, and shared once made.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/ShapeLibrary.h"

namespace sb {
namespace {

uint8_t AlphaAt(const UiTexture& t, float u, float v) {
    const int x = std::min(t.Width() - 1, int(u * float(t.Width())));
    const int y = std::min(t.Height() - 1, int(v * float(t.Height())));
    return t.Pixels()[size_t(y) * size_t(t.Width()) + size_t(x)];
}

size_t Coverage(const UiTexture& t) {
    size_t n = 0;
    for (uint8_t a : t.Pixels())
        n += a > 127;
    return n;
}

TEST(ShapeLibrary, EveryIconIsADistinctWhiteShapeWithClearCorners) {
    const IconKind all[] = {IconKind::Play,      IconKind::Pause, IconKind::Close, IconKind::Lock,
                            IconKind::Coin,      IconKind::Check, IconKind::Gear,  IconKind::Sound,
                            IconKind::Vibration, IconKind::Arrow};
    std::set<std::vector<uint8_t>> seen;
    for (IconKind k : all) {
        SCOPED_TRACE(ShapeLibrary::IconName(k));
        UiTexturePtr t = ShapeLibrary::DrawIcon(k, 64);
        const size_t covered = Coverage(*t);
        EXPECT_GT(covered, 64u * 64u / 20);  // visibly there
        EXPECT_LT(covered, 64u * 64u * 3 / 4);
        for (auto [u, v] : {std::pair{0.f, 0.f}, {0.99f, 0.f}, {0.f, 0.99f}, {0.99f, 0.99f}})
            EXPECT_EQ(AlphaAt(*t, u, v), 0);
        ASSERT_EQ(t->Format(), UiPixelFormat::Alpha8);  // white with that alpha
        EXPECT_TRUE(seen.insert(t->Pixels()).second);
    }
    // Where the shapes are.
    EXPECT_GT(AlphaAt(*ShapeLibrary::DrawIcon(IconKind::Play, 64), 0.45f, 0.5f), 200);
    EXPECT_EQ(AlphaAt(*ShapeLibrary::DrawIcon(IconKind::Pause, 64), 0.5f, 0.5f), 0);  // the gap between bars
    EXPECT_EQ(AlphaAt(*ShapeLibrary::DrawIcon(IconKind::Gear, 64), 0.5f, 0.5f), 0);   // the hole
}

TEST(ShapeLibrary, EdgesAreSmooth) {
    UiTexturePtr t = ShapeLibrary::DrawCircle(128);
    int partial = 0;
    ASSERT_EQ(t->Format(), UiPixelFormat::Alpha8);
    for (uint8_t a : t->Pixels())
        partial += a > 0 && a < 255;
    EXPECT_GT(partial, 100);  // an anti-aliased rim all round
    EXPECT_EQ(AlphaAt(*t, 0.5f, 0.5f), 255);
    EXPECT_EQ(AlphaAt(*t, 0.02f, 0.02f), 0);
}

TEST(ShapeLibrary, RoundedRectIsANineSliceAndShapesAreShared) {
    ShapeLibrary lib;
    SpritePtr panel = lib.RoundedRect(20);
    EXPECT_EQ(panel->NativeSize(), (Vector2{42, 42}));
    EXPECT_EQ(panel->Border().left, 21);
    EXPECT_EQ(AlphaAt(*panel->Texture(), 0, 0), 0);  // a rounded corner
    EXPECT_EQ(AlphaAt(*panel->Texture(), 0.5f, 0.5f), 255);
    EXPECT_EQ(AlphaAt(*panel->Texture(), 0.5f, 0.0f), 255);  // straight edge, full to the border
    EXPECT_EQ(lib.RoundedRect(20), panel);
    EXPECT_NE(lib.RoundedRect(21), panel);
    EXPECT_EQ(lib.Icon(IconKind::Coin), lib.Icon(IconKind::Coin));
    EXPECT_EQ(lib.RoundedRect(-5)->NativeSize(), (Vector2{4, 4}));  // kept in range
    EXPECT_GT(Coverage(*lib.Star()->Texture()), 0u);
}

}  // namespace
}  // namespace sb
