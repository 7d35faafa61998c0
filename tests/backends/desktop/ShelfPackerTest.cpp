/*
 * Exercises the page packer in two ways: mixed sizes are placed until the page refuses one, and a
 * place on an exactly filled page is freed and taken again. Place reports success through its
 * return value and the place itself through its last argument, and that same box is what Free
 * later takes back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/desktop/ShelfPacker.h"

namespace sb {
namespace {

// The comparisons are strict, so boxes that only touch do not overlap: with one at x 0 and 34 wide
// and the next at x 34, the test 34 < 34 fails.
bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Pictures of mixed sizes fill a page without overlapping or leaving it, until one no longer fits.
TEST(ShelfPackerTest, PlacesDoNotOverlapAndStayInThePage) {
    ShelfPacker packer(256);
    std::vector<PixelBox> placed;
    const int sizes[][2] = {{34, 34}, {130, 18}, {66, 66}, {20, 40}, {9, 9}, {100, 30}};
    for (int round = 0; round < 100; ++round) {
        const int* s = sizes[round % 6];
        PixelBox at;
        if (!packer.Place(s[0], s[1], at)) break;
        EXPECT_GE(at.width, s[0]);
        EXPECT_GE(at.height, s[1]);
        EXPECT_GE(at.x, 0);
        EXPECT_GE(at.y, 0);
        EXPECT_LE(at.x + at.width, 256);
        EXPECT_LE(at.y + at.height, 256);
        for (const PixelBox& other : placed)
            ASSERT_FALSE(Overlap(at, other)) << "round " << round;
        placed.push_back(at);
    }
    EXPECT_GE(placed.size(), 12u);
    // One round of the six sizes covers 11733 pixels and the page has 65536, so a sixth full round
    // cannot fit and the loop must break early.
    EXPECT_LT(placed.size(), 100u) << "the page fills up";
    PixelBox at;
    EXPECT_FALSE(packer.Place(257, 1, at)) << "wider than the page";
    EXPECT_FALSE(packer.Place(0, 4, at));
}

TEST(ShelfPackerTest, AFreedPlaceIsTakenAgainWholeByAPictureThatFits) {
    ShelfPacker packer(64);
    PixelBox a, b;
    ASSERT_TRUE(packer.Place(64, 40, a));
    // The heights 40 and 24 add up to the page's 64, so later requests can only be met from freed
    // space.
    ASSERT_TRUE(packer.Place(64, 24, b));
    PixelBox none;
    EXPECT_FALSE(packer.Place(8, 8, none)) << "full";
    packer.Free(a);
    EXPECT_FALSE(packer.Place(64, 41, none)) << "larger than the freed place";
    PixelBox c;
    ASSERT_TRUE(packer.Place(30, 30, c));
    EXPECT_EQ(c, a) << "the whole freed place, so giving it back returns all of it";
    packer.Free(c);
    ASSERT_TRUE(packer.Place(64, 40, c));
    EXPECT_EQ(c, a);
}

}  // namespace
}  // namespace sb
