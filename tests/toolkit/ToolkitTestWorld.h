// A world set up the way the program sets it up for the toolkit, over a scratch folder: the preferences
// store, the advert simulator (headless timings unless told otherwise), the analytics file with a fixed
// time text, the attribution log, and the toolkit settings asset with a key store encrypted under a
// test key that only this fixture's environment knows. Settings records can be changed per test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalAttribution.h"
#include "toolkit/EventsObserver.h"
#include "toolkit/SDKSettingsService.h"

namespace sb::testing {

// The fixture's key store values: each is distinct so a test can tell where a value went.
inline std::map<std::string, std::string> TestKeys() {
    return {{"MAX_SdkKey", "max-sdk-key-0001"},        {"MAX_InterKey", "inter-unit-0002"},
            {"MAX_RewardedKey", "rewarded-unit-0003"}, {"MAX_BannerKey", "banner-unit-0004"},
            {"GA_GameKey", "ga-game-key-0005"},        {"GA_SecretKey", "ga-secret-key-0006"},
            {"AF_SdkKey", "af-dev-key-0007"}};
}

struct ToolkitWorldOptions {
    AdSimulatorOptions ads = AdSimulatorOptions::Headless();
    std::map<std::string, std::string> keys = TestKeys();
    // Merged into the settings asset ({"_adsSettings": {"isEnabled": false}}, ...).
    nlohmann::json settings = nlohmann::json::object();
};

class ToolkitTestWorld {
public:
    static constexpr const char* kCipherKey = "0123456789abcdef0123456789ABCDEF";
    static constexpr const char* kCipherIv = "fedcba9876543210";
    static constexpr const char* kTime = "2026-12-24T21:00:00.000Z";

    explicit ToolkitTestWorld(ToolkitWorldOptions options = {}) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(SKYBEAT_TEST_TMP) / "toolkit" /
                (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets/Resources/TarnGames");
        std::filesystem::create_directories(root_ / "data");
        WriteSettings(options);
        PreferencesService::Install(world, root_ / "data");
        ads = &AdSimulator::Install(world, options.ads);
        LocalAttribution::Install(world);
        analytics = &static_cast<LocalAnalytics&>(
            world.InstallService<IAnalyticsService>(std::make_unique<LocalAnalytics>(
                world, root_ / "data", JsonLinesFile::kDefaultMaxBytes, [] { return std::string(kTime); })));
        AssetDatabase::Options assetOptions;
        assetOptions.mode = AssetWorker::Mode::Inline;
        assets_ = std::make_shared<AssetDatabase>(root_ / "assets", assetOptions);
        SDKSettingsService::Install(world, assets_, root_ / "data",
                                    [](std::string_view name) -> std::optional<std::string> {
                                        if (name == "SKYBEAT_SDK_KEY") return std::string(kCipherKey);
                                        if (name == "SKYBEAT_SDK_IV") return std::string(kCipherIv);
                                        return std::nullopt;
                                    });
    }
    ~ToolkitTestWorld() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    EventsObserver& Observer() { return EventsObserver::Instance(world); }
    PreferencesStore& Prefs() { return world.Service<PreferencesService>()->Store(); }
    // The analytics file's lines, each parsed (an unparsable line fails the test).
    std::vector<nlohmann::ordered_json> AnalyticsLines() const {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(root_ / "data" / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::ordered_json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            lines.push_back(j);
        }
        return lines;
    }

    World world;
    AdSimulator* ads = nullptr;
    LocalAnalytics* analytics = nullptr;

private:
    void WriteSettings(const ToolkitWorldOptions& options) {
        nlohmann::json settings = {{"_textKeys", "Resources/TarnGames/SdkKeyStore.txt"}};
        settings.merge_patch(options.settings);
        std::ofstream(root_ / "assets/Resources/TarnGames/SdkKeySettings.json") << settings.dump();
        nlohmann::json store = {{"keys", nlohmann::json::array()}};
        for (const auto& [name, key] : options.keys)
            store["keys"].push_back({{"_keyName", name}, {"_key", key}});
        std::string error;
        auto cipher = Encryption::Make(kCipherKey, kCipherIv, error);
        ASSERT_TRUE(cipher) << error;
        auto text = cipher->AESEncryption(store.dump());
        ASSERT_TRUE(text.Ok());
        std::ofstream(root_ / "assets/Resources/TarnGames/SdkKeyStore.txt") << text.Value();
    }

    std::filesystem::path root_;
    std::shared_ptr<AssetDatabase> assets_;
};

}  // namespace sb::testing
