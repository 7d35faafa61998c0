// Materials and textures: copies are independent of their source (colours, offsets) but share the
// texture asset; unknown colour names are reported; textures bound their sizes and refuse wrong pixel
// buffers; version counters move with edits.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace sb {
namespace {

TEST(Material, CopiesAreIndependent) {
    MaterialPtr source = Material::SkyGradient("Sky0", Color(1, 0, 0), Color(0, 0, 1));
    source->SetMainTexture(std::make_shared<Texture>("Tiles", 4, 4));
    source->SetMainTextureOffset({0.25f, 0});

    // The copy is taken after the texture and offset are set, so it starts with both. The edits
    // below then change an existing colour, change the offset and add a new colour, and each is
    // checked against the source.
    MaterialPtr copy = source->Copy();
    EXPECT_EQ(ShaderKind::SkyGradient, copy->Kind());
    EXPECT_EQ(Color(1, 0, 0), copy->GetColor("_Color1"));
    copy->SetColor("_Color1", Color(0, 1, 0));
    copy->SetMainTextureOffset({0.75f, 0});
    copy->SetColor("_Glow", Color(1, 1, 0));

    EXPECT_EQ(Color(1, 0, 0), source->GetColor("_Color1"));
    EXPECT_EQ((Vector2{0.25f, 0}), source->MainTextureOffset());
    EXPECT_FALSE(source->HasColor("_Glow"));
    EXPECT_EQ(Color(0, 1, 0), copy->GetColor("_Color1"));
    // Compares the pointers, not the pixels: both materials refer to the same Texture object.
    EXPECT_EQ(source->MainTexture(), copy->MainTexture());  // the texture asset is shared
}

TEST(Material, UnknownColourIsReportedNotInvented) {
    MaterialPtr m = Material::Create("Platform");
    EXPECT_EQ(Color::White(), m->MainColor());
    LogCapture log;
    // A lookup under an unknown name gives the clear colour and a warning that names both the
    // material and the colour.
    EXPECT_EQ(Color::Clear(), m->GetColor("_Colour1"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Material 'Platform' has no colour '_Colour1'"));
    // Asked after the lookup on purpose: reading a missing colour must not add an entry for it.
    EXPECT_FALSE(m->HasColor("_Colour1"));
}

TEST(Material, VersionMovesWithEveryEdit) {
    MaterialPtr m = Material::Create("M");
    uint64_t v = m->Version();
    // The list covers changing a colour, adding one, and setting the offset, scale, shader kind
    // and texture.
    const std::vector<std::function<void()>> edits = {
        [&] { m->SetColor("_Color", Color::Black()); }, [&] { m->SetColor("_New", Color::Black()); },
        [&] { m->SetMainTextureOffset({1, 1}); },       [&] { m->SetMainTextureScale({2, 2}); },
        [&] { m->SetKind(ShaderKind::Additive); },      [&] { m->SetMainTexture(nullptr); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i]();
        EXPECT_GT(m->Version(), v) << "edit " << i;
        // Moving the baseline on makes each edit raise the version by itself; against the starting
        // value, one early edit would satisfy all the later checks.
        v = m->Version();
    }
}

TEST(Texture, PixelsSizesAndVersions) {
    LogCapture log;
    // Each side is bounded separately: 100000 comes down to kMaxSize and -3 goes up to 1, with one
    // error for each, hence the count of 2.
    Texture huge("Huge", 100000, -3);
    EXPECT_EQ(Texture::kMaxSize, huge.Width());
    EXPECT_EQ(1, huge.Height());
    EXPECT_EQ(2u, log.Count(LogLevel::Error));

    Texture t("T", 2, 2, Color(1, 0, 0, 1));
    // 2 x 2 pixels at four bytes each make 16. Red comes first in a pixel, so byte 0 is 255 and
    // byte 1, green, is 0.
    ASSERT_EQ(16u, t.Pixels().size());
    EXPECT_EQ(255, t.Pixels()[0]);
    EXPECT_EQ(0, t.Pixels()[1]);
    const uint64_t v = t.Version();
    t.SetPixel(1, 1, Color(0, 0, 1, 0.5f));
    EXPECT_GT(t.Version(), v);
    // Channels are stored as bytes: 0.5 x 255 = 127.5 is kept as 128, so the alpha reads back as
    // about 0.502 and not 0.5.
    EXPECT_NEAR(128.0f / 255.0f, t.GetPixel(1, 1).a, 1e-6f);
    t.SetPixel(5, 0, Color::Black());  // outside: ignored
    EXPECT_EQ(Color::Clear(), t.GetPixel(-1, 0));
    // One byte short of the 16 needed, so the whole buffer is refused and no part of it is copied
    // in.
    EXPECT_FALSE(t.SetPixels(std::vector<uint8_t>(15)));
    EXPECT_EQ(255, t.Pixels()[0]);  // unchanged
    EXPECT_TRUE(t.SetPixels(std::vector<uint8_t>(16, 7)));
    // The last byte shows that an accepted buffer replaces the pixels to the very end.
    EXPECT_EQ(7, t.Pixels()[15]);
}

}  // namespace
}  // namespace sb
