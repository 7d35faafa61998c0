// The runtime behind SDKSettings' static operations, one per world: where the settings asset is loaded
// from (the game's asset database), the cached asset between loads and releases, and the key store's
// cipher setting (EncryptionKeySource, read once). The store itself is decrypted and parsed afresh on
// every lookup; nothing decrypted is kept.
//
// Failures never stop start-up: a missing or malformed settings asset gives the defaults of every
// record, and a missing or wrong key, or a store that does not decode, decrypt or parse, gives empty
// keys. Each of these is reported once per world with one warning line that names the cause (never a
// key, vector or decrypted text).
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "toolkit/EncryptionKeySource.h"
#include "toolkit/SDKSettings.h"

namespace sb {

class AssetDatabase;

class SDKSettingsService final : public EngineService {
public:
    // `assets` may be null (the defaults serve); `dataDirectory` holds the local key setting.
    SDKSettingsService(
        std::shared_ptr<AssetDatabase> assets, std::filesystem::path dataDirectory,
        EncryptionKeySource::Environment environment = EncryptionKeySource::ProcessEnvironment());

    // Installs the world's service; an existing one is kept and returned.
    static SDKSettingsService& Install(
        World& world, std::shared_ptr<AssetDatabase> assets, std::filesystem::path dataDirectory,
        EncryptionKeySource::Environment environment = EncryptionKeySource::ProcessEnvironment());
    // The world's service; one without assets or data folder is installed when there is none.
    static SDKSettingsService& Of(World& world);

    std::shared_ptr<const SDKSettings> Instance();
    void Release();
    bool IsLoaded() const { return instance_ != nullptr; }
    // Key name -> key; empty when the store cannot be used (reported once).
    std::map<std::string, std::string> Decrypt();

    // How many times the asset has been loaded (tests check that a release makes the next read reload).
    int LoadCount() const { return loads_; }

private:
    void ReportOnce(const std::string& problem);
    std::optional<std::string> StoreText(const SDKSettings& settings);

    std::shared_ptr<AssetDatabase> assets_;
    std::filesystem::path dataDirectory_;
    EncryptionKeySource::Environment environment_;
    std::shared_ptr<const SDKSettings> instance_;
    std::optional<EncryptionKeySource::Result> cipher_;  // read on the first lookup
    bool settingsReported_ = false;
    bool storeReported_ = false;
    int loads_ = 0;
};

}  // namespace sb
