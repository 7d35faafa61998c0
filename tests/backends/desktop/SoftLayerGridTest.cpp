#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "backends/desktop/SoftLayerGrid.h"

namespace sb {
namespace {

constexpr int kF = SoftLayerGrid::kFloatsPerVertex;
const std::vector<uint8_t> kWhite = {255, 255, 255, 255};

SoftLayerGrid::Picture WhitePicture() {
    return {kWhite, 1, 1, false};
}

SoftLayerGrid::Billboard Rect(float minX, float minY, float maxX, float maxY, Color scale,
                              float depth = 0.5f) {
    SoftLayerGrid::Billboard b;
    b.minX = minX;
    b.minY = minY;
    b.maxX = maxX;
    b.maxY = maxY;
    b.scale = scale;
    b.depth = depth;
    return b;
}

// The vertex of the mesh at a corner given in normalized device coordinates; nullptr if none is there.
const float* VertexAt(const SoftLayerGrid& grid, float x, float y) {
    const std::vector<float>& v = grid.Vertices();
    for (size_t i = 0; i + kF <= v.size(); i += kF)
        if (std::abs(v[i] - x) < 1e-4f && std::abs(v[i + 1] - y) < 1e-4f) return &v[i];
    return nullptr;
}

// Corners inside a billboard take its premultiplied colour and cover, and only the cells around it are
// drawn, each as two triangles. The grid's last row and column lie on the viewport's edge when its size
// is not a whole number of cells.
TEST(SoftLayerGridTest, TheCellsAroundABillboardCarryItsPremultipliedColour) {
    SoftLayerGrid grid;
    grid.Begin(40, 20, 16);  // corners at x 0 16 32 40, y 0 16 20: 3 x 2 cells
    grid.Add(Rect(10, -5, 20, 30, Color(1, 0.5f, 0, 0.5f)), WhitePicture(),
             SoftLayerGrid::Blend::Transparent);
    grid.Finish(0.4f / 255);
    // Corners x 16 (y 0, 16, 20) are inside: the cells of columns 0 and 1, both rows.
    EXPECT_EQ(grid.Indices().size(), 4u * 6u);
    const float* inside = VertexAt(grid, 16.0f / 40 * 2 - 1, -1);
    ASSERT_NE(inside, nullptr);
    EXPECT_FLOAT_EQ(inside[2], 0.5f) << "the billboard's depth";
    EXPECT_FLOAT_EQ(inside[3], 0.5f);
    EXPECT_FLOAT_EQ(inside[4], 0.25f);
    EXPECT_FLOAT_EQ(inside[5], 0);
    EXPECT_FLOAT_EQ(inside[6], 0.5f);
    const float* empty = VertexAt(grid, 32.0f / 40 * 2 - 1, 1);
    ASSERT_NE(empty, nullptr) << "the cells' far corners are part of the mesh";
    EXPECT_FLOAT_EQ(empty[6], 0);
    EXPECT_FLOAT_EQ(empty[2], 0.5f) << "a corner no layer reached takes the nearest layer's depth";
    EXPECT_EQ(VertexAt(grid, 1, 1), nullptr) << "the last column's cells are not drawn";

    grid.Begin(40, 20, 16);
    grid.Add(Rect(0, 0, 40, 20, Color(1, 1, 1, 1)), WhitePicture(), SoftLayerGrid::Blend::Transparent);
    grid.Finish(0.4f / 255);
    EXPECT_EQ(grid.Indices().size(), 6u * 6u);
    ASSERT_NE(VertexAt(grid, 1, 1), nullptr) << "the corner on the viewport's edge";
}

// Layers are laid in their drawing order: a transparent one covers what is under it by its alpha, an
// additive one adds its colour and covers nothing, so a cell that only an additive layer reaches is
// still drawn. The nearest layer that reaches a corner sets its depth.
TEST(SoftLayerGridTest, LayersMeetAsTheirBlendsDoAndTheNearestSetsTheDepth) {
    using Blend = SoftLayerGrid::Blend;
    struct Case {
        const char* name;
        Blend first, second;
        Color expected;  // at a corner both cover: red at 0.5 laid first, green at 0.5 second
    };
    const Case cases[] = {
        {"transparent, transparent", Blend::Transparent, Blend::Transparent, {0.25f, 0.5f, 0, 0.75f}},
        {"transparent, additive", Blend::Transparent, Blend::Additive, {0.5f, 0.5f, 0, 0.5f}},
        {"additive, transparent", Blend::Additive, Blend::Transparent, {0.25f, 0.5f, 0, 0.5f}},
        {"additive, additive", Blend::Additive, Blend::Additive, {0.5f, 0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SoftLayerGrid grid;
        grid.Begin(32, 32, 16);
        grid.Add(Rect(0, 0, 32, 32, Color(1, 0, 0, 0.5f), 0.9f), WhitePicture(), c.first);
        grid.Add(Rect(0, 0, 16, 16, Color(0, 1, 0, 0.5f), 0.7f), WhitePicture(), c.second);
        grid.Finish(0.4f / 255);
        EXPECT_EQ(grid.Indices().size(), 4u * 6u) << c.name;
        const float* both = VertexAt(grid, -1, -1);
        ASSERT_NE(both, nullptr) << c.name;
        EXPECT_NEAR(both[3], c.expected.r, 1e-5f) << c.name;
        EXPECT_NEAR(both[4], c.expected.g, 1e-5f) << c.name;
        EXPECT_NEAR(both[6], c.expected.a, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(both[2], 0.7f) << c.name << ": the nearer layer's depth";
        const float* far = VertexAt(grid, 1, 1);
        ASSERT_NE(far, nullptr) << c.name;
        EXPECT_FLOAT_EQ(far[2], 0.9f) << c.name << ": only the far layer reaches it";
    }
    // Faint enough to change no 8-bit channel anywhere: nothing to draw.
    SoftLayerGrid grid;
    grid.Begin(32, 32, 16);
    grid.Add(Rect(0, 0, 32, 32, Color(1, 1, 1, 0.3f / 255), 0.5f), WhitePicture(), Blend::Transparent);
    grid.Finish(0.4f / 255);
    EXPECT_TRUE(grid.Indices().empty());
}

// The texture is sampled bilinearly at each corner's place on the billboard (u to the right), clamped at
// its edges or repeating as the texture says; a texture without its pixels, or an empty rectangle, lays
// nothing.
TEST(SoftLayerGridTest, ACornerSamplesTheTextureWhereItLiesOnTheBillboard) {
    const std::vector<uint8_t> halves = {0, 0, 0, 0, 255, 255, 255, 255};  // clear, then white
    struct Case {
        const char* name;
        bool repeat;
        float coverAt[3];  // at u 0, 0.5, 1
    };
    const Case cases[] = {
        {"clamped", false, {0, 0.5f, 1}},
        {"repeating", true, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SoftLayerGrid grid;
        grid.Begin(32, 16, 16);
        grid.Add(Rect(0, 0, 32, 16, Color(1, 1, 1, 1)), {halves, 2, 1, c.repeat},
                 SoftLayerGrid::Blend::Transparent);
        grid.Finish(0.4f / 255);
        for (int k = 0; k < 3; ++k) {
            const float* v = VertexAt(grid, float(k) - 1, -1);
            ASSERT_NE(v, nullptr) << c.name << " u " << k * 0.5f;
            EXPECT_NEAR(v[6], c.coverAt[k], 1e-5f) << c.name << " u " << k * 0.5f;
        }
    }
    SoftLayerGrid grid;
    grid.Begin(32, 16, 16);
    grid.Add(Rect(0, 0, 32, 16, Color(1, 1, 1, 1)), {{}, 4, 4, false}, SoftLayerGrid::Blend::Transparent);
    grid.Add(Rect(8, 0, 8, 16, Color(1, 1, 1, 1)), WhitePicture(), SoftLayerGrid::Blend::Transparent);
    grid.Finish(0.4f / 255);
    EXPECT_TRUE(grid.Indices().empty());
}

}  // namespace
}  // namespace sb
