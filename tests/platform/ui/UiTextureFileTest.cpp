// Image files become textures the right way up; bad files are refused with the file's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/ui/UiTextureFile.h"
#include "support/TestScratch.h"

namespace sb {
namespace {

const std::filesystem::path kDir = sb::test::ScratchRoot() / "ui-textures";

TEST(UiTextureFile, PngLoadsBottomRowFirst) {
    std::filesystem::create_directories(kDir);
    // 2 x 2: top row red, bottom row blue (as a file stores it: top row first).
    const unsigned char px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 128};
    const auto file = kDir / "flag.png";
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 2, 4, px, 8));
    std::string error;
    SpritePtr s = LoadSprite(file, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->NativeSize(), (Vector2{2, 2}));
    EXPECT_EQ(s->Name(), "flag");
    const auto& p = s->Texture()->Pixels();
    EXPECT_EQ(p[2], 255);   // first texture row = the file's bottom row: blue
    EXPECT_EQ(p[7], 128);   // its second pixel keeps its own alpha
    EXPECT_EQ(p[15], 255);  // last row: red, opaque
    EXPECT_EQ(p[8], 255);
}

TEST(UiTextureFile, MissingAndDamagedFilesGiveAnError) {
    std::filesystem::create_directories(kDir);
    const auto junk = kDir / "junk.png";
    std::ofstream(junk) << "not an image";
    for (const auto& path : {kDir / "missing.png", junk}) {
        std::string error;
        EXPECT_EQ(LoadUiTexture(path, error), nullptr);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sb
