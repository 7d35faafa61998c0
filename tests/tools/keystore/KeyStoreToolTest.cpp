// The key-store tool sets a development install up so that the game reads the demo keys: a random key
// in the data folder, the store encrypted with it where the settings say; a second run changes
// nothing, --force makes a new key, and nothing it says holds key material.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "keystore/KeyStoreTool.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/SDKSettingsService.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so comparing two results compares the files exactly. A
// file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a small install of its own: an assets folder holding just the key settings, and
// a data folder path. The tool and the game lookup both work from options_, so a change to it
// affects both.
class KeyStoreToolTest : public ::testing::Test {
public:
    void SetUp() override {
        root_ = fs::path(SKYBEAT_TEST_TMP) / "keystore" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A key left by an earlier run would make the first run of the tool find an install that
        // is already set up.
        fs::remove_all(root_);
        // Has to come before the copy, which does not create missing folders.
        fs::create_directories(root_ / "assets/Resources/TarnGames");
        fs::copy_file(fs::path(SKYBEAT_TEST_ASSETS) / "Resources/TarnGames/SdkKeySettings.json",
                      root_ / "assets/Resources/TarnGames/SdkKeySettings.json");
        // Only the path is set; the folder is not created, so the tool's first run starts without
        // one.
        options_.dataDirectory = root_ / "data";
        options_.assetsDirectory = root_ / "assets";
        options_.plainStore = fs::path(SKYBEAT_TEST_SOURCES) / "../tools/keystore/demo_keys.json";
        // Answers every lookup with no value, so variables set on the machine running the tests
        // cannot change the result.
        options_.environment = [](std::string_view) { return std::optional<std::string>(); };
    }
    fs::path Store() const { return root_ / "assets/Resources/TarnGames/SdkKeyStore.txt"; }
    // Reads a key the way the game does, through the settings service. A new World for each call
    // means that nothing loaded before a later run of the tool can answer for it.
    std::string GameKey(std::string_view name) {
        World world;
        SDKSettingsService::Install(world, std::make_shared<AssetDatabase>(options_.assetsDirectory),
                                    options_.dataDirectory, options_.environment);
        return SDKSettings::GetKey(world, name);
    }

    fs::path root_;
    keystore::Options options_;
};

TEST_F(KeyStoreToolTest, ADevelopmentInstallReadsTheDemoKeysAfterSetUp) {
    keystore::Result first = keystore::Run(options_);
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(GameKey("MAX_SdkKey"), "demo-advertising-sdk-key");
    EXPECT_EQ(GameKey("GA_SecretKey"), "demo-analytics-secret-key");
    // The mask keeps only the permission bits of other users, and none may be set on the file that
    // holds the key. Group bits are not checked.
    EXPECT_EQ(fs::status(options_.dataDirectory / "sdk_keys.json").permissions() & fs::perms::others_all,
              fs::perms::none);

    // Both files are read before the second run, as the reference for what may and may not change
    // later.
    const std::string setting = Read(options_.dataDirectory / "sdk_keys.json");
    const std::string store = Read(Store());
    keystore::Result again = keystore::Run(options_);
    EXPECT_TRUE(again.ok);
    EXPECT_NE(again.message.find("already set up"), std::string::npos);
    EXPECT_EQ(Read(Store()), store);

    // Another data folder gets its own key and the store is written for it; back in the first folder,
    // the store is written again for that folder's key.
    keystore::Options other = options_;
    other.dataDirectory = root_ / "other-data";
    // Both data folders share one assets folder, so this run replaces the store, and the first
    // folder's key no longer fits it.
    ASSERT_TRUE(keystore::Run(other).ok);
    EXPECT_NE(Read(other.dataDirectory / "sdk_keys.json"), setting);
    keystore::Result back = keystore::Run(options_);
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_NE(back.message.find("kept the key already set"), std::string::npos) << back.message;
    // A correct value shows that the rewritten store and the kept key belong together again.
    EXPECT_EQ(GameKey("MAX_SdkKey"), "demo-advertising-sdk-key");

    options_.force = true;
    ASSERT_TRUE(keystore::Run(options_).ok);
    EXPECT_NE(Read(options_.dataDirectory / "sdk_keys.json"), setting) << "a new random key";
    EXPECT_EQ(GameKey("AF_SdkKey"), "demo-attribution-dev-key");

    auto json = nlohmann::json::parse(Read(options_.dataDirectory / "sdk_keys.json"));
    for (const std::string& said : {first.message, again.message}) {
        EXPECT_EQ(said.find(json["key"].get<std::string>()), std::string::npos);
        EXPECT_EQ(said.find(json["iv"].get<std::string>()), std::string::npos);
        // The hyphen matters: the demo values read above start with "demo-", while the file name
        // demo_keys.json has an underscore and may appear in a message.
        EXPECT_EQ(said.find("demo-"), std::string::npos);
    }
}

// The plain store has to be read before anything is written; otherwise a failed run would leave a
// key behind with no store to match it.
TEST_F(KeyStoreToolTest, AMissingPlainStoreFailsWithoutWritingAnything) {
    options_.plainStore = root_ / "nope.json";
    keystore::Result r = keystore::Run(options_);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("nope.json"), std::string::npos);
    EXPECT_FALSE(fs::exists(Store()));
    EXPECT_FALSE(fs::exists(options_.dataDirectory / "sdk_keys.json"));
}

TEST(KeyStoreRandom, KeysAreAlphanumericOfTheAskedLengthAndDiffer) {
    std::string a = keystore::RandomAlphanumeric(32), b = keystore::RandomAlphanumeric(32);
    EXPECT_EQ(a.size(), 32u);
    // Two draws of 32 random characters are equal so rarely that a match means the generator
    // repeats itself.
    EXPECT_NE(a, b);
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char c : a)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

}  // namespace
}  // namespace sb
