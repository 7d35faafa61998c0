// A world set up for the toolkit: a scratch assets folder holding the toolkit settings (adjustable per
// test) and a key store encrypted with a test key, a data folder with the preferences store, the
// settings runtime over both with a test environment (the test key unless a test says otherwise), the
// toolkit logger printing, and the whole log captured.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "toolkit/Encryption.h"
#include "toolkit/EncryptionKeySource.h"
#include "toolkit/SDKSettingsService.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb::testing {

inline constexpr const char* kTestKey = "TestKeyOnly-0123456789abcdefghij";  // 32 characters
inline constexpr const char* kTestIv = "TestIvOnly-01234";                   // 16 characters

// The key store the tests write: names and values easy to search for in a log.
inline nlohmann::json TestStore() {
    return {{"keys",
             {{{"_keyName", "MAX_SdkKey"}, {"_key", "secret-max-sdk-value"}},
              {{"_keyName", "GA_GameKey"}, {"_key", "secret-ga-game-value"}},
              {{"_keyName", "GA_SecretKey"}, {"_key", "secret-ga-secret-value"}},
              {{"_keyName", "AF_SdkKey"}, {"_key", "secret-af-dev-value"}}}}};
}

inline Encryption TestCipher() {
    std::string error;
    return *Encryption::Make(kTestKey, kTestIv, error);
}

class ToolkitFixture : public ::testing::Test {
public:
    ToolkitFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::path(SKYBEAT_TEST_TMP) / "toolkit" / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(assets() / "Resources/TarnGames");
        std::filesystem::create_directories(data());
        settings_ = {{"_textKeys", "Resources/TarnGames/Store.txt"},
                     {"_adsSettings", nlohmann::json::object()}};
        env_ = {{std::string(EncryptionKeySource::kKeyVariable), kTestKey},
                {std::string(EncryptionKeySource::kIvVariable), kTestIv}};
        WriteStore(TestCipher().AESEncryption(TestStore().dump()).Value());
    }

    std::filesystem::path assets() const { return root_ / "assets"; }
    std::filesystem::path data() const { return root_ / "data"; }

    void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteStore(const std::string& text) { WriteFile(assets() / "Resources/TarnGames/Store.txt", text); }
    // Sets one field of "_adsSettings" (or another record) before Install.
    void SetAds(const std::string& field, nlohmann::json value) { settings_["_adsSettings"][field] = value; }

    // Writes the settings asset and installs preferences and the settings runtime.
    void Install() {
        WriteFile(assets() / "Resources/TarnGames/SdkKeySettings.json", settings_.dump(2));
        PreferencesService::Install(world(), data());
        auto env = env_;
        SDKSettingsService::Install(world(), std::make_shared<AssetDatabase>(assets()), data(),
                                    [env](std::string_view name) -> std::optional<std::string> {
                                        auto it = env.find(std::string(name));
                                        if (it == env.end()) return std::nullopt;
                                        return it->second;
                                    });
    }

    World& world() { return *world_; }
    // A fresh world (for tables of start-ups in one test); the folders stay.
    void ResetWorld() {
        world_.reset();
        world_ = std::make_unique<World>();
        log_.Clear();
    }
    PreferencesStore& prefs() { return world().Service<PreferencesService>()->Store(); }

    // Lines of the whole captured log that contain `text`.
    size_t LinesWith(std::string_view text) const {
        size_t n = 0;
        for (const auto& l : log_.Lines())
            n += l.text.find(text) != std::string::npos;
        return n;
    }
    // Fails when any line of the log holds key material: the key, the vector, or any value of the store.
    void ExpectNoKeyMaterialInLog() const {
        std::vector<std::string> secrets = {kTestKey, kTestIv,
                                            TestCipher().AESEncryption(TestStore().dump()).Value()};
        const nlohmann::json store = TestStore();
        for (const auto& pair : store["keys"])
            secrets.push_back(pair["_key"].get<std::string>());
        secrets.push_back("secret-");  // any fragment of a stored value
        for (const auto& l : log_.Lines())
            for (const auto& s : secrets)
                EXPECT_EQ(l.text.find(s), std::string::npos) << "the log holds key material: " << l.text;
    }

    std::filesystem::path root_;
    nlohmann::json settings_;
    std::map<std::string, std::string> env_;
    TarnGamesLogerPrinting printing_;
    LogCapture log_;
    std::unique_ptr<World> world_ = std::make_unique<World>();
};

}  // namespace sb::testing
