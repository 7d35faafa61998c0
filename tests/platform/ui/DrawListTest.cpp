// Draw lists as the desktop backend receives them: one list per canvas in drawing order, quads in screen
// pixels, fill methods and nine-slice applied, group alpha multiplied in, text as glyph quads from the
// font atlas, and no heap allocation once a screen is steady.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClipRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLibrary.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRenderer.h"

namespace sb::test {
namespace {

// Small UI scenes are turned into draw lists by UiRenderer::BuildDrawLists, and the tests check
// the resulting vertices, indices and commands as plain numbers. Area and bounding box measure a
// shape however it is split into triangles. Positions are pixels with y growing upwards, and on
// the 1080 x 1920 screen one canvas unit is one pixel. A list is a snapshot, so a change to the
// scene shows up only after the next build. The last test also taps the scene, because clipping
// has to limit touches as well as drawing.
float TriangleArea(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

// Follows the indices, not the vertices, so corners shared by two triangles are handled correctly.
// Overlapping triangles count twice, and an empty list gives 0.
float ListArea(const UiDrawList& l) {
    float area = 0;
    // Adding 2 to i rather than subtracting it from size() keeps the unsigned arithmetic from
    // wrapping on an empty list.
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3)
        area += TriangleArea(l.vertices[l.indices[i]], l.vertices[l.indices[i + 1]],
                             l.vertices[l.indices[i + 2]]);
    return area;
}

// Takes in every vertex, even one no index uses, so a cut shape matches only if no vertex stays
// outside the cut. Without vertices the start values remain and the width comes out as -2e9.
Rect Bounds(const UiDrawList& l) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const UiVertex& v : l.vertices) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

TEST(UiDrawList, CanvasesAreListedInDrawingOrder) {
    UiTestScene scene;
    // Created after the canvas with order 30, so listing by creation order would fail the checks
    // below.
    Canvas& top = MakeCanvas(scene.world, "Top", 30);
    Canvas& middle = MakeCanvas(scene.world, "Middle", 10);
    (void)top, (void)middle;
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    // The scene's own canvas has order 0 and comes on top of the two made here. Canvases with
    // nothing to draw still get a list.
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].sortingOrder, 0);
    EXPECT_EQ(lists[1].sortingOrder, 10);
    EXPECT_EQ(lists[2].sortingOrder, 30);
}

TEST(UiDrawList, AnImageIsOneQuadInScreenPixels) {
    UiTestScene scene(720, 1280);
    Image& img = MakeImage(scene.world, "img", &scene.Root(), {0, 0}, {300, 150}, Color{1, 0, 0, 0.5f});
    (void)img;
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(scene.world, 720, 1280, lists);
    ASSERT_EQ(lists.size(), 1u);
    const UiDrawList& l = lists[0];
    ASSERT_EQ(l.QuadCount(), 1u);
    ASSERT_EQ(l.commands.size(), 1u);
    // The image has no sprite, so it uses the shared white texture and takes its colour from the
    // vertices alone.
    EXPECT_EQ(l.commands[0].texture, UiTextureRegistry::kWhiteTexture);
    const Rect b = Bounds(l);
    EXPECT_NEAR(b.x, 360 - 100, 1e-3f);  // 300 units at 2/3 pixel per unit
    EXPECT_NEAR(b.width, 200, 1e-3f);
    EXPECT_NEAR(b.height, 100, 1e-3f);
    EXPECT_EQ(l.vertices[0].r, 255);
    EXPECT_EQ(l.vertices[0].g, 0);
    // 0.5 x 255 = 127.5, which rounds up.
    EXPECT_EQ(l.vertices[0].a, 128);
}

struct FillCase {
    const char* name;
    FillMethod method;
    // For straight fills 0 starts at the left or bottom and 1 at the right or top. The radial
    // cases use only 0, which starts at the top and runs clockwise.
    int origin;
    float amount;
    float areaFraction;
    Rect bounds;  // of the drawn part, in pixels (image 200 x 100 at the screen centre of 1080 x 1920)
};

// The uncut image covers x 440 to 640 and y 910 to 1010. A quarter filled from the right keeps 50
// px, so it starts at 590. The radial sweep is stretched with the image: an eighth ends at the
// top-right corner, not at a true 45 degrees, and its triangle of 100 x 50 / 2 = 2500 px is
// exactly an eighth of 20000.
TEST(UiDrawList, FillMethodsCutTheImage) {
    const FillCase cases[] = {
        {"none ignores the amount", FillMethod::None, 0, 0.3f, 1.0f, {440, 910, 200, 100}},
        {"horizontal from the left", FillMethod::Horizontal, 0, 0.25f, 0.25f, {440, 910, 50, 100}},
        {"horizontal from the right", FillMethod::Horizontal, 1, 0.25f, 0.25f, {590, 910, 50, 100}},
        {"vertical from the bottom", FillMethod::Vertical, 0, 0.6f, 0.6f, {440, 910, 200, 60}},
        {"vertical from the top", FillMethod::Vertical, 1, 0.5f, 0.5f, {440, 960, 200, 50}},
        {"radial quarter from the top", FillMethod::Radial, 0, 0.25f, 0.25f, {540, 960, 100, 50}},
        {"radial half", FillMethod::Radial, 0, 0.5f, 0.5f, {540, 910, 100, 100}},
        {"radial full", FillMethod::Radial, 0, 1.0f, 1.0f, {440, 910, 200, 100}},
        {"radial an eighth reaches the corner", FillMethod::Radial, 0, 0.125f, 0.125f, {540, 960, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the images of earlier cases out of the area and bounds.
        UiTestScene scene;
        Image& img = MakeImage(scene.world, "bar", &scene.Root(), {}, {200, 100});
        img.SetFillMethod(c.method);
        img.SetFillOrigin(c.origin);
        img.SetFillAmount(c.amount);
        std::vector<UiDrawList> lists;
        UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
        // The area catches what the bounds can't: a radial eighth and a radial quarter have the
        // same bounding box.
        EXPECT_NEAR(ListArea(lists[0]), c.areaFraction * 200 * 100, 1.0f);
        const Rect b = Bounds(lists[0]);
        EXPECT_NEAR(b.x, c.bounds.x, 1e-2f);
        EXPECT_NEAR(b.y, c.bounds.y, 1e-2f);
        EXPECT_NEAR(b.width, c.bounds.width, 1e-2f);
        EXPECT_NEAR(b.height, c.bounds.height, 1e-2f);
    }
}

// Cutting only the positions would squeeze the whole picture into the filled part instead of
// revealing it bit by bit.
TEST(UiDrawList, HorizontalFillCutsTheTextureCoordinatesToo) {
    UiTestScene scene;
    auto tex = std::make_shared<UiTexture>(64, 32, UiPixelFormat::Rgba8);
    Image& img = MakeImage(scene.world, "bar", &scene.Root(), {}, {200, 100}, Color::White(),
                           std::make_shared<Sprite>(tex, Rect{0, 0, 32, 32}));
    img.SetFillMethod(FillMethod::Horizontal);
    img.SetFillAmount(0.5f);
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    float umax = 0;
    for (const UiVertex& v : lists[0].vertices)
        umax = std::max(umax, v.u);
    // The sprite spans u 0 to 32 / 64 = 0.5, and a fill of 0.5 ends halfway along that.
    EXPECT_NEAR(umax, 0.25f, 1e-5f);  // half of a sprite that is the left half of its texture
    EXPECT_NE(lists[0].commands[0].texture, UiTextureRegistry::kWhiteTexture);
    // The command carries an id, not a pointer, and the registry must lead it back to this very
    // texture.
    EXPECT_EQ(scene.Ui().Textures().Find(lists[0].commands[0].texture), tex.get());
}

TEST(UiDrawList, NineSliceKeepsTheCornersUnstretched) {
    UiTestScene scene;
    Image& panel = MakeImage(scene.world, "panel", &scene.Root(), {}, {600, 300}, Color::White(),
                             scene.Ui().Shapes().RoundedRect(24));
    // The test never sets the mode itself. Were the image not sliced, the quad count below would
    // make no sense, so this stops the test first.
    ASSERT_EQ(panel.Mode(), ImageMode::Sliced);
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    const UiDrawList& l = lists[0];
    ASSERT_EQ(l.QuadCount(), 9u);
    // The first quad is the lower-left corner: border (25 px) wide and high whatever the panel's size.
    const UiVertex& a = l.vertices[0];
    // Vertices 0 and 2 are opposite corners of the quad, so their difference gives its width and
    // height.
    const UiVertex& c = l.vertices[2];
    EXPECT_NEAR(c.x - a.x, 25, 1e-3f);
    EXPECT_NEAR(c.y - a.y, 25, 1e-3f);
    // The middle row and column take up the rest, 550 x 250 in the centre, and the nine areas must
    // add up to the full panel.
    EXPECT_NEAR(ListArea(l), 600 * 300, 1.0f);
}

// The three extra images each drop out for a different reason: an inactive object, a disabled
// component and a fully transparent colour. None may leave even an invisible quad behind.
TEST(UiDrawList, GroupAlphaMultipliesDownAndHiddenThingsAreNotDrawn) {
    UiTestScene scene;
    GameObject& panel = scene.Element("panel", {}, {400, 400});
    panel.Add<UiGroup>().SetAlpha(0.5f);
    GameObject& inner = scene.Element("inner", {}, {200, 200}, &panel.GetTransform());
    inner.Add<UiGroup>().SetAlpha(0.5f);
    inner.Add<Image>().SetColor(Color{1, 1, 1, 0.8f});
    Image& hidden = MakeImage(scene.world, "hidden", &scene.Root(), {}, {50, 50});
    hidden.Owner().SetActive(false);
    Image& disabled = MakeImage(scene.world, "disabled", &scene.Root(), {}, {50, 50});
    disabled.SetEnabled(false);
    Image& clear = MakeImage(scene.world, "clear", &scene.Root(), {}, {50, 50}, Color::Clear());
    (void)clear;
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    ASSERT_EQ(lists[0].QuadCount(), 1u);
    // Both groups count, the outer one through the hierarchy, and 0.2 x 255 = 51.
    EXPECT_EQ(lists[0].vertices[0].a, 51);  // 0.8 x 0.5 x 0.5 = 0.2
}

TEST(UiDrawList, TextBecomesGlyphQuadsFromTheFontAtlas) {
    UiTestScene scene;
    Label& label = MakeLabel(scene.world, "score", &scene.Root(), "X12 ok", 80, {}, {600, 200});
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    // Building the list must not write the fallback font back into the label, so the getter still
    // reports none.
    ASSERT_TRUE(label.GetFont() == nullptr);  // the default font, resolved by the label
    ASSERT_EQ(lists[0].QuadCount(), 5u);      // the space draws nothing
    ASSERT_EQ(lists[0].commands.size(), 1u);  // one atlas page, one command
    const UiTexture* atlas = scene.Ui().Textures().Find(lists[0].commands[0].texture);
    ASSERT_NE(atlas, nullptr);
    // Glyphs are stored as coverage only, one channel per pixel.
    EXPECT_EQ(atlas->Format(), UiPixelFormat::Alpha8);
    const Rect b = Bounds(lists[0]);
    // Centred in the label: the ink sits around the screen centre and stays within the 80-unit size.
    EXPECT_NEAR(b.x + b.width * 0.5f, 540, 8);
    EXPECT_LT(b.height, 80);
}

TEST(UiDrawList, NestedCanvasDrawsAsItsOwnList) {
    UiTestScene scene;
    MakeImage(scene.world, "below", &scene.Root(), {}, {100, 100});
    // Parented to the root canvas, yet its images must leave the root's list, which keeps just the
    // one quad made above.
    Canvas& popup = MakeCanvas(scene.world, "popup", 500, &scene.Root());
    MakeImage(scene.world, "in popup", &popup.GetTransform(), {}, {100, 100});
    MakeImage(scene.world, "in popup 2", &popup.GetTransform(), {}, {100, 100});
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].QuadCount(), 1u);
    EXPECT_EQ(lists[1].sortingOrder, 500);
    EXPECT_EQ(lists[1].QuadCount(), 2u);
}

TEST(UiDrawList, TexturesNothingDrawsAnyMoreAreReleased) {
    UiTestScene scene;
    Image& img = MakeImage(scene.world, "img", &scene.Root(), {}, {10, 10}, Color::White(),
                           std::make_shared<Sprite>(std::make_shared<UiTexture>(8, 8, UiPixelFormat::Rgba8)));
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    // The id is copied now because the next build refills the lists.
    const uint32_t id = lists[0].commands[0].texture;
    // The test keeps no reference of its own to the sprite or its texture, so this lets go of the
    // image's.
    img.SetSprite(nullptr);
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    std::vector<uint32_t> released;
    scene.Ui().Textures().TakeReleased(released);
    // Exactly one id may be reported, so textures still in use must not turn up here.
    EXPECT_EQ(released, (std::vector<uint32_t>{id}));
    EXPECT_EQ(scene.Ui().Textures().Find(id), nullptr);
}

}  // namespace
}  // namespace sb::test

namespace sb::test {
namespace {

TEST(UiDrawList, AClipRectCutsWhatIsDrawnAndTouchedBelowIt) {
    // Declared before the scene so that it outlives the buttons whose listeners hold a reference
    // to it.
    std::vector<int> clicks;
    UiTestScene scene;
    GameObject& viewport = scene.Element("viewport", {}, {400, 400});
    viewport.Add<ClipRect>();
    // Three 200 x 200 entries in a row: inside, half out to the right, wholly out.
    for (int i = 0; i < 3; ++i) {
        // The centres are at x -100, 200 and 500, so the entries span -200 to 0, 100 to 300 and
        // 400 to 600, against a viewport from -200 to 200.
        Image& e =
            MakeImage(scene.world, "entry", &viewport.GetTransform(), {-100 + 300.0f * float(i), 0},
                      {200, 200}, Color::White(),
                      std::make_shared<Sprite>(std::make_shared<UiTexture>(4, 4, UiPixelFormat::Rgba8)));
        if (i == 0) e.SetColor(Color{1, 0, 0, 1});
        // The index is captured by value because the listener runs after the loop has ended.
        e.Owner().Add<Button>().AddClickListener([&clicks, i] { clicks.push_back(i); });
    }
    std::vector<UiDrawList> lists;
    UiRenderer::BuildDrawLists(scene.world, 1080, 1920, lists);
    const UiDrawList& l = lists[0];
    EXPECT_NEAR(ListArea(l), 200 * 200 + 100 * 200, 1.0f);  // one whole entry, half of the next
    const Rect b = Bounds(l);
    EXPECT_NEAR(b.x, 340, 1e-3f);
    EXPECT_NEAR(b.XMax(), 740, 1e-3f);
    float umax = 0;
    for (const UiVertex& v : l.vertices)
        if (v.x > 700) umax = std::max(umax, v.u);
    EXPECT_NEAR(umax, 0.5f, 1e-4f);  // the half entry shows the left half of its picture

    scene.Tap(scene.Pixel({150, 0}));  // the visible half of entry 1
    scene.Tap(scene.Pixel({250, 0}));  // its clipped half
    // This lands at pixel 1040, still on the screen, so only the clipping can keep the click away.
    scene.Tap(scene.Pixel({500, 0}));  // entry 2, clipped away entirely
    EXPECT_EQ(clicks, (std::vector<int>{1}));
}

}  // namespace
}  // namespace sb::test
