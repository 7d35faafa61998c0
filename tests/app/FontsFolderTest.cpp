// The program looks for the UI's faces in the assets folder it was given (--assets, or the one next to
// the program), not under the working directory: started from anywhere else, the window showed no text.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Program.h"
#include "platform/core/World.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiSystem.h"

namespace sb {
namespace {

TEST(FontsFolder, TheUiFacesComeFromTheAssetsFolderInUse) {
    const auto data = std::filesystem::path(SKYBEAT_TEST_TMP) / "app" / "fonts-folder";
    std::filesystem::remove_all(data);
    CommandLine options;
    options.headless = true;
    options.frames = 3;
    options.dataDir = data.string();
    options.assetsDir = SKYBEAT_TEST_ASSETS;
    std::filesystem::path folder;
    RunWatch watch;
    watch.afterStep = [&](World& w) {
        folder = UiSystem::Of(w).Fonts().FontsFolder();
        return true;
    };
    EXPECT_EQ(RunProgram(options, watch), 0);
    EXPECT_EQ(folder, std::filesystem::path(SKYBEAT_TEST_ASSETS) / "fonts");
    EXPECT_TRUE(std::filesystem::exists(folder / FontLibrary::kRegularFile));
}

}  // namespace
}  // namespace sb
