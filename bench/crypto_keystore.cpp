// What one key lookup of the toolkit costs at start-up: Base64-decode and AES-256-CBC-decrypt a key
// store of seven keys (nothing is cached between lookups, so start-up pays this a dozen times).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"

namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";
const std::string kIv = "fedcba9876543210";

std::string KeyStoreText() {
    std::string text = R"({"keys":[)";
    const char* names[] = {"MAX_SdkKey", "MAX_InterKey", "MAX_RewardedKey", "MAX_BannerKey",
                           "GA_GameKey", "GA_SecretKey", "AF_SdkKey"};
    for (int i = 0; i < 7; ++i) {
        if (i) text += ",";
        text +=
            R"({"_keyName":")" + std::string(names[i]) + R"(","_key":")" + std::string(40, 'a' + i) + "\"}";
    }
    return text + "]}";
}

void BM_DecryptKeyStore(benchmark::State& state) {
    const std::string encoded = sb::Base64::Encode(
        sb::Aes256Cbc::Encrypt(sb::AsBytes(KeyStoreText()), sb::AsBytes(kKey), sb::AsBytes(kIv)).Value());
    for (auto _ : state) {
        auto bytes = sb::Base64::Decode(encoded);
        auto plain = sb::Aes256Cbc::Decrypt(bytes.Value(), sb::AsBytes(kKey), sb::AsBytes(kIv));
        benchmark::DoNotOptimize(plain.Value().data());
    }
    state.SetLabel(std::to_string(encoded.size()) + " Base64 chars");
}
BENCHMARK(BM_DecryptKeyStore);

}  // namespace

BENCHMARK_MAIN();
