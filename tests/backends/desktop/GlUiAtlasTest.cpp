#include <gtest/gtest.h>

#include <set>
#include <utility>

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

}  // namespace
}  // namespace sb
