// What one SDKSettings::GetKey costs: read the key store's text asset, Base64-decode, decrypt, parse
// the JSON and build the name -> key map, afresh on every lookup (start-up makes about a dozen).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/World.h"
#include "toolkit/Encryption.h"
#include "toolkit/SDKSettings.h"
#include "toolkit/SDKSettingsService.h"

namespace {

namespace fs = std::filesystem;
// 32 characters here and 16 in the vector below are the sizes of an AES-256 key and of one AES
// block, so keep the lengths when changing the text.
const std::string kKey = "BenchKeyOnly-0123456789abcdefghi";
const std::string kIv = "BenchIvOnly-0123";

void BM_GetKey(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / "skybeat-bench-toolkit-keys";
    fs::create_directories(root / "assets/Resources/TarnGames");
    std::ofstream(root / "assets/Resources/TarnGames/SdkKeySettings.json")
        << R"({"_textKeys": "Resources/TarnGames/Store.txt"})";
    // Seven entries with 40-character values; the benchmark asks for the last of them.
    nlohmann::json store = {{"keys", nlohmann::json::array()}};
    for (const char* name : {"MAX_SdkKey", "MAX_InterKey", "MAX_RewardedKey", "MAX_BannerKey", "GA_GameKey",
                             "GA_SecretKey", "AF_SdkKey"})
        store["keys"].push_back({{"_keyName", name}, {"_key", std::string(40, 'k')}});
    std::string error;
    // Encrypted with the same pair that the callback below hands back, or the lookups could not
    // decrypt it. The temporary stream closes at the end of the statement, so the file is complete
    // before the service is installed.
    std::ofstream(root / "assets/Resources/TarnGames/Store.txt")
        << sb::Encryption::Make(kKey, kIv, error)->AESEncryption(store.dump()).Value();

    sb::World world;
    // The callback returns the key for one name and the vector for any other.
    sb::SDKSettingsService::Install(world, std::make_shared<sb::AssetDatabase>(root / "assets"), root,
                                    [](std::string_view name) -> std::optional<std::string> {
                                        return name == "SKYBEAT_SDK_KEY" ? kKey : kIv;
                                    });
    for (auto _ : state)
        benchmark::DoNotOptimize(sb::SDKSettings::GetKey(world, "AF_SdkKey"));
    // Removed only after the loop, because each lookup reads the store again.
    fs::remove_all(root);
}
BENCHMARK(BM_GetKey);

}  // namespace

BENCHMARK_MAIN();
