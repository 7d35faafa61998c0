#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestWindow.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sb {
namespace {

using test::Rgb;

std::filesystem::path FontsFolder() {
    const std::filesystem::path shipped = std::filesystem::path(SKYBEAT_TEST_ASSETS) / "fonts";
    if (std::filesystem::exists(shipped / FontLibrary::kRegularFile)) return shipped;
    return "/usr/share/fonts/truetype/dejavu";  // Debian's copy of the same face
}

class GlUiPassTest : public test::GlTest {
protected:
    // A screen-overlay canvas in pixels (scale 1), its origin at the centre of the screen.
    GameObject& AddCanvas(World& world, int sortingOrder = 0) {
        GameObject& go = world.CreateObject("canvas");
        Canvas& canvas = go.Add<Canvas>();
        canvas.SetScaleFactor(1);
        canvas.SetSortingOrder(sortingOrder);
        return go;
    }
    template <class G>
    G& AddGraphic(World& world, GameObject& parent, Vector2 centre, Vector2 size, Color color) {
        GameObject& go = world.CreateObject("graphic", &parent.GetTransform());
        UiRect& rect = UiRect::Of(go);
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta(size);
        G& g = go.Add<G>();
        g.SetColor(color);
        return g;
    }
    static Vector2 ScreenOf(Vector2 canvasPoint) {
        return {kWidth / 2 + canvasPoint.x, kHeight / 2 + canvasPoint.y};
    }
    Rgb PixelAt(Vector2 canvasPoint) const {
        const Vector2 p = ScreenOf(canvasPoint);
        return Pixel(int(p.x), int(p.y));
    }
};

// The scene the CI check asks for: a sky, a box and a label, with pixels at known places.
TEST_F(GlUiPassTest, SkyBoxAndLabel) {
    World world;
    UiSystem::Of(world).Fonts().SetFontsFolder(FontsFolder());
    RenderSettings::Of(world).SetSkybox(Material::SkyGradient("sky", Color(0, 0, 1), Color(0, 0, 1)));
    GameObject& cam = world.CreateObject("camera");
    cam.GetTransform().SetPosition({0, 0, -5});
    cam.Add<Camera>().SetClearMode(CameraClear::Sky);
    GameObject& box = world.CreateObject("box");
    box.Add<MeshFilter>(MakeBox({2, 2, 2}));
    MaterialPtr red = Material::Create("red", ShaderKind::Unlit);
    red->SetMainColor(Color(1, 0, 0));
    box.Add<MeshRenderer>(red);

    GameObject& canvas = AddCanvas(world);
    Label& label = AddGraphic<Label>(world, canvas, {0, 240}, {340, 120}, Color(1, 1, 0));
    label.SetText("SKY");
    label.SetFontSize(100);
    label.SetAlignment(TextAlign::MiddleCenter);
    const DrawStats& stats = Draw(world);

    EXPECT_TRUE(test::Near(Pixel(kWidth / 2, kHeight / 2), {255, 0, 0}, 2))
        << "box: " << Pixel(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(test::Near(Pixel(10, 10), {0, 0, 255}, 2)) << "sky: " << Pixel(10, 10);
    // The label's glyphs: solid yellow inside the strokes, only sky outside its rectangle.
    const Vector2 lo = ScreenOf({-170, 180}), hi = ScreenOf({170, 300});
    const int yellow = CountNear({255, 255, 0}, 12, int(lo.x), int(lo.y), int(hi.x), int(hi.y));
    EXPECT_GT(yellow, 1500) << "the text is drawn";
    EXPECT_LT(yellow, 340 * 120 / 2) << "as glyphs, not as a filled block";
    EXPECT_EQ(CountNear({255, 255, 0}, 12, 0, 0, kWidth, int(lo.y) - 4), 0)
        << "nothing of the text below its rectangle";
    EXPECT_EQ(stats.drawCalls, 3);  // sky, box, one run of glyphs
}

TEST_F(GlUiPassTest, QuadsFillsAlphaAndSortingOrder) {
    World world;
    GameObject& cam = world.CreateObject("camera");
    cam.Add<Camera>().SetClearMode(CameraClear::SolidColor);
    Camera::Main(world)->SetBackgroundColor(Color::Black());

    GameObject& low = AddCanvas(world, 0);
    GameObject& high = AddCanvas(world, 1);
    // Drawn later (higher sorting order) although created earlier in its own canvas.
    AddGraphic<Image>(world, high, {0, 0}, {100, 100}, Color(0, 1, 0));
    AddGraphic<Image>(world, low, {0, 0}, {160, 160}, Color(1, 0, 0));
    // Half filled from the left.
    Image& bar = AddGraphic<Image>(world, low, {0, -200}, {200, 40}, Color(1, 1, 1));
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    // Half transparent through a group.
    GameObject& faded = world.CreateObject("faded", &low.GetTransform());
    faded.Add<UiGroup>().SetAlpha(0.5f);
    UiRect::Of(faded).SetSizeDelta({360, 640});
    AddGraphic<Image>(world, faded, {0, 200}, {100, 100}, Color(1, 1, 1));
    const DrawStats& stats = Draw(world);

    struct Probe {
        const char* what;
        Vector2 at;
        Rgb expected;
    };
    const Probe probes[] = {
        {"higher canvas on top", {0, 0}, {0, 255, 0}}, {"lower canvas around it", {70, 0}, {255, 0, 0}},
        {"filled half", {-50, -200}, {255, 255, 255}}, {"unfilled half", {50, -200}, {0, 0, 0}},
        {"group alpha", {0, 200}, {128, 128, 128}},    {"outside every quad", {150, 300}, {0, 0, 0}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(test::Near(PixelAt(p.at), p.expected, 3)) << p.what << ": " << PixelAt(p.at);
    EXPECT_EQ(stats.drawCalls, 2) << "one call per canvas: untextured quads share the white texture";
    EXPECT_EQ(stats.uiQuads, 4);
}

// Colour sprites come from the RGBA atlas, shapes and glyphs from the alpha-only one: a screen that
// alternates shapes and glyphs is one draw call, and its colour pictures drawn in a row another; each
// picture keeps its own pixels up to its edges (no colour from its neighbours in the atlas), an edited
// picture shows its new pixels, and a picture larger than an atlas layer is drawn from its own texture.
TEST_F(GlUiPassTest, PicturesShareOneAtlasAndKeepTheirOwnPixels) {
    World world;
    UiSystem::Of(world).Fonts().SetFontsFolder(FontsFolder());
    GameObject& cam = world.CreateObject("camera");
    cam.Add<Camera>().SetClearMode(CameraClear::SolidColor);
    Camera::Main(world)->SetBackgroundColor(Color::Black());

    // Four texels, bottom row first: red, green / blue, white.
    auto checker = std::make_shared<UiTexture>(2, 2, UiPixelFormat::Rgba8, "checker");
    checker->SetRgba(0, 0, 255, 0, 0, 255);
    checker->SetRgba(1, 0, 0, 255, 0, 255);
    checker->SetRgba(0, 1, 0, 0, 255, 255);
    checker->SetRgba(1, 1, 255, 255, 255, 255);
    const SpritePtr checkerSprite = std::make_shared<Sprite>(checker);
    GameObject& canvas = AddCanvas(world);
    for (int row = 0; row < 3; ++row) {
        Image& c = AddGraphic<Image>(world, canvas, {-100, 200.0f - float(row) * 130.0f}, {100, 100},
                                     Color::White());
        c.SetSprite(checkerSprite);
    }
    for (int row = 0; row < 3; ++row) {
        const float y = 200.0f - float(row) * 130.0f;
        Image& button = AddGraphic<Image>(world, canvas, {40, y}, {120, 60}, Color(0.2f, 0.6f, 1.0f));
        button.SetSprite(UiSystem::Of(world).Shapes().RoundedRect(12));
        button.SetMode(ImageMode::Sliced);
        Label& text = AddGraphic<Label>(world, button.Owner(), {0, 0}, {120, 60}, Color::White());
        text.SetText("Go " + std::to_string(row));
        text.SetFontSize(30);
        text.SetAlignment(TextAlign::MiddleCenter);
    }
    const DrawStats& stats = Draw(world);
    EXPECT_EQ(stats.drawCalls, 2) << "the checkers from one atlas, rounded buttons and glyphs from the other";

    struct Probe {
        const char* what;
        Vector2 at;  // canvas units
        Rgb expected;
    };
    // The first checker covers [-150, -50] x [150, 250]; its corners are the texels' own colours.
    const Probe probes[] = {
        {"bottom-left corner", {-149, 151}, {255, 0, 0}}, {"bottom-right corner", {-51, 151}, {0, 255, 0}},
        {"top-left corner", {-149, 249}, {0, 0, 255}},    {"top-right corner", {-51, 249}, {255, 255, 255}},
        {"button body", {-10, 200 - 25}, {51, 153, 255}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(test::Near(PixelAt(p.at), p.expected, 3)) << p.what << ": " << PixelAt(p.at);

    checker->SetRgba(0, 0, 255, 255, 0, 255);
    checker->MarkChanged();
    Draw(world);
    EXPECT_TRUE(test::Near(PixelAt({-149, 151}), {255, 255, 0}, 3)) << "edited: " << PixelAt({-149, 151});

    // Wider than an atlas layer: textures of their own. A call that draws from an atlas can also draw
    // from one of them; a second one needs a second call.
    auto strip = [&](Color c, float y) {
        auto wide = std::make_shared<UiTexture>(1100, 4, UiPixelFormat::Rgba8, "wide");
        uint8_t r, g, b, a;
        UiMeshWriter::ToBytes(c, r, g, b, a);
        for (int ty = 0; ty < 4; ++ty)
            for (int tx = 0; tx < 1100; ++tx)
                wide->SetRgba(tx, ty, r, g, b, a);
        AddGraphic<Image>(world, canvas, {0, y - 25}, {300, 20}, Color::White()).SetSprite(checkerSprite);
        AddGraphic<Image>(world, canvas, {0, y}, {300, 20}, Color::White())
            .SetSprite(std::make_shared<Sprite>(wide));
    };
    strip(Color(1, 0.5f, 0), -230);
    world.StepFrames(1);
    EXPECT_EQ(Draw(world).drawCalls, 3)
        << "a checker after the glyphs starts a call; a texture of its own joins it";
    EXPECT_TRUE(test::Near(PixelAt({0, -230}), {255, 128, 0}, 3)) << "wide: " << PixelAt({0, -230});
    strip(Color(0, 0.5f, 1), -290);
    world.StepFrames(1);
    EXPECT_EQ(Draw(world).drawCalls, 4) << "a second texture of its own";
    EXPECT_TRUE(test::Near(PixelAt({0, -290}), {0, 128, 255}, 3)) << "second: " << PixelAt({0, -290});
    EXPECT_TRUE(test::Near(PixelAt({-149, 151}), {255, 255, 0}, 3))
        << "atlas after: " << PixelAt({-149, 151});
}

}  // namespace
}  // namespace sb
