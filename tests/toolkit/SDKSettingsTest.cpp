// The toolkit settings and their key store: the round trip with a test key, a lookup decrypting
// afresh each time, the cached asset and its release, where the cipher key comes from, and every way
// the store can fail, each reported once, clearly, with empty keys and no key material in the log.
#include <gtest/gtest.h>

#include <functional>

#include "toolkit/SDKSettings.h"
#include "toolkit/ToolkitFixture.h"

namespace sb::testing {
namespace {

// Drives key lookups through a fixture whose environment variables, local key file, encrypted
// store and settings can be altered. A lookup takes the cipher key from the environment or else
// from the local file, decrypts the store that the settings name and picks out the entry. The
// tests change one link of that chain and compare the returned keys with the log, where lines
// containing "SDK keys: " count as store failures. Changes are made before Install(), apart from
// one store rewritten between two lookups.
class SDKSettingsTest : public ToolkitFixture {
public:
    size_t StoreWarnings() const { return LinesWith("SDK keys: "); }
};

TEST_F(SDKSettingsTest, KeysRoundTripThroughTheEncryptedStore) {
    Install();
    EXPECT_EQ(SDKSettings::GetKey(world(), "MAX_SdkKey"), "secret-max-sdk-value");
    EXPECT_EQ(SDKSettings::GetKey(world(), "AF_SdkKey"), "secret-af-dev-value");
    std::map<std::string, std::string> all = SDKSettings::Decrypt(world());
    // The size is checked before operator[] is used, because that operator would insert an entry
    // for a missing name.
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all["GA_SecretKey"], "secret-ga-secret-value");

    // An unknown name in a readable store is a separate failure: it is logged as an error naming
    // the key and adds nothing to the store warnings.
    EXPECT_EQ(SDKSettings::GetKey(world(), "MAX_BannerKey"), "");
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "[TarnGames] No such key name as = MAX_BannerKey"));
    EXPECT_EQ(StoreWarnings(), 0u);
    ExpectNoKeyMaterialInLog();
}

TEST_F(SDKSettingsTest, EveryLookupDecryptsTheStoreAfresh) {
    Install();
    EXPECT_EQ(SDKSettings::GetKey(world(), "MAX_SdkKey"), "secret-max-sdk-value");
    // The two inner pairs form one object and the braces around it an array, so the new store has
    // a single entry under "keys".
    nlohmann::json changed = {{"keys", {{{"_keyName", "MAX_SdkKey"}, {"_key", "rotated"}}}}};
    // Encrypted with the same test key, so the installed world can read the new store without
    // being set up again.
    WriteStore(TestCipher().AESEncryption(changed.dump()).Value());
    EXPECT_EQ(SDKSettings::GetKey(world(), "MAX_SdkKey"), "rotated") << "nothing decrypted is cached";
}

TEST_F(SDKSettingsTest, TheKeyComesFromTheLocalSettingFileWhenTheEnvironmentHasNone) {
    // The variables win over the file when both are present, so they have to go before the file
    // can supply the key.
    env_.clear();
    ASSERT_EQ(EncryptionKeySource::Write(data(), TestCipher()), "");
    EXPECT_EQ(std::filesystem::status(data() / EncryptionKeySource::kFileName).permissions() &
                  std::filesystem::perms::group_all,
              std::filesystem::perms::none)
        << "owner-only";
    Install();
    EXPECT_EQ(SDKSettings::GetKey(world(), "GA_GameKey"), "secret-ga-game-value");
    ExpectNoKeyMaterialInLog();
}

TEST_F(SDKSettingsTest, TheEnvironmentWinsOverTheLocalFile) {
    std::string error;
    // The file gets a key and vector of valid length, 32 and 16 characters, that do not fit the
    // store. A correct answer below therefore proves that the environment's pair was used.
    ASSERT_EQ(EncryptionKeySource::Write(
                  data(), *Encryption::Make(std::string(32, 'x'), std::string(16, 'y'), error)),
              "");
    Install();
    EXPECT_EQ(SDKSettings::GetKey(world(), "GA_GameKey"), "secret-ga-game-value");
}

TEST_F(SDKSettingsTest, AnUnusableKeyOrStoreIsReportedOnceAndGivesEmptyKeys) {
    struct Case {
        const char* what;
        std::function<void(SDKSettingsTest&)> spoil;
        const char* cause;  // part of the one warning
    };
    // The cases follow the chain of a lookup: finding the key, checking its form, decrypting,
    // parsing, then locating the store file. The causes are fragments of the warning, so rewording
    // a message means changing its fragment here.
    const Case cases[] = {
        {"no key anywhere", [](SDKSettingsTest& t) { t.env_.clear(); }, "no key-store key is set"},
        {"only the key variable",
         [](SDKSettingsTest& t) { t.env_.erase(std::string(EncryptionKeySource::kIvVariable)); },
         "only one of"},
        {"a key of the wrong length",
         [](SDKSettingsTest& t) { t.env_[std::string(EncryptionKeySource::kKeyVariable)] = "short"; },
         "the key must be 32 printable ASCII characters"},
        {"a local file with a bad vector",
         [](SDKSettingsTest& t) {
             // With the variables still set the file would lose to them and the case would test
             // nothing. The key in the file has the required 32 characters and the vector has 6,
             // so the complaint is about the vector.
             t.env_.clear();
             t.WriteFile(t.data() / EncryptionKeySource::kFileName,
                         R"({"key": "TestKeyOnly-0123456789abcdefghij", "iv": "TestIv"})");
         },
         "sdk_keys.json: the initialisation vector must be 16"},
        {"a local file that is not the setting",
         [](SDKSettingsTest& t) {
             t.env_.clear();
             t.WriteFile(t.data() / EncryptionKeySource::kFileName, "key=TestKeyOnly");
         },
         "expected an object with the text fields"},
        {"the wrong key",
         [](SDKSettingsTest& t) {
             // This key also has 32 characters, so it passes the length check and fails later,
             // when the store is decrypted.
             t.env_[std::string(EncryptionKeySource::kKeyVariable)] = "AnotherKey-0123456789abcdefghijk";
         },
         "a wrong key, or a store written with another key"},
        {"a store that is not Base64", [](SDKSettingsTest& t) { t.WriteStore("not base64 at all!"); },
         "not Base64"},
        {"a store that is not JSON",
         [](SDKSettingsTest& t) { t.WriteStore(TestCipher().AESEncryption("just words").Value()); },
         "decrypts but does not parse"},
        {"a store of the wrong shape",
         [](SDKSettingsTest& t) { t.WriteStore(TestCipher().AESEncryption(R"({"keys": 5})").Value()); },
         "decrypts but does not parse: keys"},
        {"a missing store file",
         [](SDKSettingsTest& t) { std::filesystem::remove(t.assets() / "Resources/TarnGames/Store.txt"); },
         "Resources/TarnGames/Store.txt"},
        {"settings that name no store", [](SDKSettingsTest& t) { t.settings_["_textKeys"] = nullptr; },
         "the toolkit settings name no key store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What a case can spoil is put back before the next one runs: the variables, the store
        // name in the settings, the local file and the store. Without this, a case that clears the
        // environment would make later ones fail for its reason instead of their own.
        ResetWorld();
        env_ = {{std::string(EncryptionKeySource::kKeyVariable), kTestKey},
                {std::string(EncryptionKeySource::kIvVariable), kTestIv}};
        settings_["_textKeys"] = "Resources/TarnGames/Store.txt";
        // Most cases write no local file; remove() returns false for a missing one and does not
        // treat it as an error.
        std::filesystem::remove(data() / EncryptionKeySource::kFileName);
        WriteStore(TestCipher().AESEncryption(TestStore().dump()).Value());
        c.spoil(*this);
        Install();
        for (const char* name : {"MAX_SdkKey", "GA_GameKey", "AF_SdkKey"})
            EXPECT_EQ(SDKSettings::GetKey(world(), name), "");
        // Three lookups have just failed against the same store, so a warning per lookup would
        // give 3 here.
        EXPECT_EQ(StoreWarnings(), 1u) << "reported once, not per lookup";
        EXPECT_EQ(LinesWith(c.cause), 1u);
        EXPECT_TRUE(log_.Contains(LogLevel::Warning, "the SDKs start with empty keys"));
        ExpectNoKeyMaterialInLog();
    }
}

TEST_F(SDKSettingsTest, TheAssetIsCachedUntilReleasedAndThenLoadedAgain) {
    SetAds("minLevelToShowAd", 4);
    Install();
    SDKSettingsService& service = SDKSettingsService::Of(world());
    // This shared pointer keeps the first asset alive after the release below, and the comparisons
    // with it test for the same object, not for equal contents.
    std::shared_ptr<const SDKSettings> first = SDKSettings::Instance(world());
    EXPECT_EQ(first->adsSettings().minLevelToShowAd, 4);
    EXPECT_EQ(first->adsSettings().interstitialCD_aInter, 30) << "fields left out keep their defaults";
    EXPECT_EQ(SDKSettings::Instance(world()), first);
    SDKSettings::SetInstance(world(), std::make_shared<const SDKSettings>());
    EXPECT_EQ(SDKSettings::Instance(world()), first) << "writing a value other than none changes nothing";
    EXPECT_EQ(service.LoadCount(), 1);

    // Null is the one value that SetInstance acts on here: it drops the cached asset, and the next
    // read raises the load count from 1 to 2.
    SDKSettings::SetInstance(world(), nullptr);
    EXPECT_FALSE(service.IsLoaded());
    EXPECT_EQ(SDKSettings::Instance(world())->adsSettings().minLevelToShowAd, 4);
    EXPECT_EQ(service.LoadCount(), 2) << "a read after the release loads the asset again";
}

TEST_F(SDKSettingsTest, AMalformedSettingsAssetGivesTheDefaultsWithOneWarning) {
    // Text where a number is expected makes the asset malformed. The whole asset is then given up,
    // not just this field, which is why the store name is lost too and the key lookup at the end
    // answers empty text.
    SetAds("minLevelToShowAd", "two");
    Install();
    std::shared_ptr<const SDKSettings> settings = SDKSettings::Instance(world());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->adsSettings(), AdsSettings{});
    EXPECT_EQ(LinesWith("runs on its default settings"), 1u);
    EXPECT_EQ(SDKSettings::GetKey(world(), "MAX_SdkKey"), "") << "the defaults name no key store";
}

}  // namespace
}  // namespace sb::testing
