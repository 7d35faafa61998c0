/*
 * Encodes a small RGBA image with WritePng and decodes it with stb_image to show that the pixels
 * survive, then sends bad requests and checks the error text and the disk. Both tests work under
 * the shared scratch folder and expect no leftover file at the path plus ".part". The bodies of
 * stb_image are compiled here, so no other source linked with this one may define
 * STB_IMAGE_IMPLEMENTATION too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "backends/desktop/PngFile.h"
#include "support/TestScratch.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

TEST(PngFileTest, WritesTheImageTopRowFirst) {
    const std::string path = (sb::test::ScratchRoot() / "png-roundtrip.png").string();
    fs::remove(path);
    // 2 x 2: red, green on the top row; blue, half-transparent white below.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const PngWriteResult r = WritePng(path, 2, 2, rgba);
    ASSERT_TRUE(r.ok) << r.error;
    int w = 0, h = 0, n = 0;
    // The final 4 forces four channels, so the buffer holds 2 * 2 * 4 = 16 bytes whatever channel
    // count n reports.
    uint8_t* read = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(read, read + 16), rgba);
    stbi_image_free(read);
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST(PngFileTest, RefusesBadRequestsAndLeavesNothingBehind) {
    const std::string dir = sb::test::ScratchRoot().string();
    const std::vector<uint8_t> four(4, 255);
    struct Case {
        const char* name;
        std::string path;
        int w, h;
        size_t bytes;
        const char* mentions;
    };
    // Byte counts stay within the four bytes of `four`; the mismatch row offers 4 where 2 x 2 RGBA
    // needs 16.
    const std::vector<Case> cases = {
        {"missing folder", dir + "/no-such-folder/shot.png", 1, 1, 4, "does not exist"},
        {"size mismatch", dir + "/mismatch.png", 2, 2, 4, "does not match"},
        {"empty", dir + "/empty.png", 0, 0, 0, "empty"},
        {"folder in the way", dir, 1, 1, 4, "screenshot"},
    };
    for (const Case& c : cases) {
        const PngWriteResult r = WritePng(c.path, c.w, c.h, std::span<const uint8_t>(four.data(), c.bytes));
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(c.path), std::string::npos) << c.name << ": names the file";
        EXPECT_FALSE(fs::exists(c.path + ".part")) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(dir)) << "a folder of that name is left alone";
}

}  // namespace
}  // namespace sb
