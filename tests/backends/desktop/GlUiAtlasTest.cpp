#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "GlTestWindow.h"
#include "backends/desktop/DrawStats.h"
#include "backends/desktop/GlUiAtlas.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiTextureRegistry.h"

namespace sb {
namespace {

using GlUiAtlasTest = test::GlTest;

// What the atlas costs is whole layers (the driver keeps every layer of the array): fonts' glyph
// pages must share a layer four to one, frames included, and a full atlas grows by one layer.
TEST_F(GlUiAtlasTest, GlyphPagesShareLayersAndTheAtlasGrowsOneLayerAtATime) {
    UiTextureRegistry registry;
    GlUiAtlas atlas;
    DrawStats stats;
    std::vector<UiTexturePtr> pages;
    std::set<std::pair<float, float>> corners;
    for (int i = 0; i < 8; ++i) {
        pages.push_back(std::make_shared<UiTexture>(Font::kPageSize, Font::kPageSize, UiPixelFormat::Alpha8,
                                                    "page" + std::to_string(i)));
        const GlUiAtlas::Place* place =
            atlas.Find(registry.IdOf(pages.back()), *pages.back(), registry, stats);
        ASSERT_NE(place, nullptr) << "page " << i;
        EXPECT_EQ(place->layer, i / 4) << "page " << i;
        if (place->layer == 0) corners.insert({place->u0, place->v0});
    }
    EXPECT_EQ(atlas.Layers(), 2) << "four glyph pages to a layer";
    EXPECT_EQ(corners.size(), 4u) << "each in a place of its own";

    pages.push_back(std::make_shared<UiTexture>(64, 64, UiPixelFormat::Rgba8, "icon"));
    const GlUiAtlas::Place* icon = atlas.Find(registry.IdOf(pages.back()), *pages.back(), registry, stats);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->layer, 2);
    EXPECT_EQ(atlas.Layers(), 3) << "grown by one layer, not doubled";
}

// The layer `layer` of the atlas's array as the driver holds it, `channels` bytes a texel.
std::vector<uint8_t> ReadLayer(const GlUiAtlas& atlas, int layer, int channels) {
    const size_t side = GlUiAtlas::kLayerSize;
    std::vector<uint8_t> all(side * side * size_t(atlas.Layers()) * size_t(channels));
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas.Texture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, channels == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    const auto first = all.begin() + std::ptrdiff_t(side * side * size_t(layer) * size_t(channels));
    return {first, first + std::ptrdiff_t(side * side * size_t(channels))};
}

// Glyph pages go to an alpha-only atlas, a byte a texel (a quarter of an RGBA layer), still four to a
// layer; it takes no colour picture. A picture larger than the upload buffer is copied band by band:
// every row of it, and of its repeated frame, lands where it belongs, in both kinds of atlas.
TEST_F(GlUiAtlasTest, AlphaAtlasHoldsGlyphPagesAndLargePicturesArriveWhole) {
    UiTextureRegistry registry;
    GlUiAtlas alpha(UiPixelFormat::Alpha8);
    GlUiAtlas rgba;
    DrawStats stats;
    std::vector<UiTexturePtr> keep;
    auto add = [&](int w, int h, UiPixelFormat format, const char* name) {
        keep.push_back(std::make_shared<UiTexture>(w, h, format, name));
        return keep.back();
    };
    for (int i = 0; i < 4; ++i) {
        const UiTexturePtr page = add(Font::kPageSize, Font::kPageSize, UiPixelFormat::Alpha8, "page");
        const GlUiAtlas::Place* place = alpha.Find(registry.IdOf(page), *page, registry, stats);
        ASSERT_NE(place, nullptr) << "page " << i;
        EXPECT_EQ(place->layer, 0) << "page " << i;
    }
    const UiTexturePtr icon = add(64, 64, UiPixelFormat::Rgba8, "icon");
    EXPECT_EQ(alpha.Find(registry.IdOf(icon), *icon, registry, stats), nullptr)
        << "a colour picture has no place in the alpha-only atlas";
    EXPECT_EQ(alpha.Layers(), 1);

    // Taller than one band in either atlas: each texel tells its own row and column.
    constexpr int kW = 900, kH = 400;
    static_assert(size_t(kW) * kH > GlUiAtlas::kUploadBytes);
    auto value = [](int x, int y) { return uint8_t((x * 7 + y * 13) & 255); };
    const UiTexturePtr big = add(kW, kH, UiPixelFormat::Alpha8, "big");
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            big->MutablePixels()[size_t(y) * kW + size_t(x)] = value(x, y);
    big->MarkChanged();
    const uint32_t id = registry.IdOf(big);
    for (GlUiAtlas* atlas : {&alpha, &rgba}) {
        const bool alphaOnly = atlas->Texels() == UiPixelFormat::Alpha8;
        SCOPED_TRACE(alphaOnly ? "alpha-only atlas" : "RGBA atlas");
        const GlUiAtlas::Place* place = atlas->Find(id, *big, registry, stats);
        ASSERT_NE(place, nullptr);
        const int channels = alphaOnly ? 1 : 4;
        const std::vector<uint8_t> texels = ReadLayer(*atlas, place->layer, channels);
        const int x0 = int(std::lround(place->u0 * GlUiAtlas::kLayerSize));
        const int y0 = int(std::lround(place->v0 * GlUiAtlas::kLayerSize));
        int wrong = 0;
        // The picture and its one-texel frame, which repeats the nearest edge texel.
        for (int y = -1; y <= kH; ++y)
            for (int x = -1; x <= kW; ++x) {
                const size_t at =
                    (size_t(y0 + y) * GlUiAtlas::kLayerSize + size_t(x0 + x)) * size_t(channels);
                const uint8_t want = value(std::clamp(x, 0, kW - 1), std::clamp(y, 0, kH - 1));
                const uint8_t got = texels[at + size_t(channels - 1)];
                const bool white =
                    alphaOnly || (texels[at] == 255 && texels[at + 1] == 255 && texels[at + 2] == 255);
                if (got != want || !white) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "texels of the picture and its frame not where they belong";
    }
}

}  // namespace
}  // namespace sb
