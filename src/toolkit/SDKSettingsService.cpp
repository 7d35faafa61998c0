/*
 * Serves the toolkit settings and the key store for one world. Instance fills the cache on first
 * use and Release empties it; Decrypt goes through Instance, then the cipher setting, the stored
 * text, decryption and parsing, and leaves with an empty map at the first step that fails. The
 * static operations of SDKSettings at the end find the world's service and forward to it.
 */
#include "toolkit/SDKSettingsService.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "toolkit/Keys.h"
#include "toolkit/TarnGamesLoger.h"

namespace sb {
namespace {

constexpr std::string_view kPrefix = "SDK keys: ";

}  // namespace

SDKSettingsService::SDKSettingsService(std::shared_ptr<AssetDatabase> assets,
                                       std::filesystem::path dataDirectory,
                                       EncryptionKeySource::Environment environment)
    : assets_(std::move(assets)),
      dataDirectory_(std::move(dataDirectory)),
      environment_(std::move(environment)) {}

SDKSettingsService& SDKSettingsService::Install(World& world, std::shared_ptr<AssetDatabase> assets,
                                                std::filesystem::path dataDirectory,
                                                EncryptionKeySource::Environment environment) {
    // An existing service wins and the arguments are dropped. Install with the real asset database
    // therefore has to run before anything calls Of, which would otherwise put in a service
    // without assets that stays.
    if (auto* existing = world.Service<SDKSettingsService>()) return *existing;
    return world.InstallService(std::make_unique<SDKSettingsService>(
        std::move(assets), std::move(dataDirectory), std::move(environment)));
}

SDKSettingsService& SDKSettingsService::Of(World& world) {
    if (auto* existing = world.Service<SDKSettingsService>()) return *existing;
    return Install(world, nullptr, {});
}

std::shared_ptr<const SDKSettings> SDKSettingsService::Instance() {
    if (instance_) return instance_;
    // Counts every attempt that the cache could not answer, including one without a database or
    // one that ends in the defaults.
    ++loads_;
    if (assets_) instance_ = assets_->LoadResource<SDKSettings>(SDKSettings::ResourcePath);
    if (!instance_) {
        // The database has already said why (missing or malformed); say what it means once.
        if (!settingsReported_)
            Log::Warning("toolkit settings \"" + std::string(SDKSettings::ResourcePath) +
                         "\" are not available; the toolkit runs on its default settings");
        settingsReported_ = true;
        // The defaults are cached like a loaded asset, so a failed load is not tried again until
        // Release.
        instance_ = std::make_shared<const SDKSettings>();
    }
    return instance_;
}

void SDKSettingsService::Release() {
    // With nothing cached there is nothing to unload, so a repeated release does no work.
    if (!instance_) return;
    // Only this service's share is dropped; callers still holding the pointer from Instance keep
    // their settings alive.
    instance_.reset();
    if (assets_) assets_->UnloadResource(SDKSettings::ResourcePath);
}

void SDKSettingsService::ReportOnce(const std::string& problem) {
    // One flag covers all key-store causes: once a missing key has been reported, a later parse
    // failure in the same world adds no second line.
    if (storeReported_) return;
    storeReported_ = true;
    Log::Warning(std::string(kPrefix) + problem + "; the SDKs start with empty keys");
}

// Fetches the still encrypted text. The reference is checked before the database, so settings that
// name no store give that cause even when there is no database either.
std::optional<std::string> SDKSettingsService::StoreText(const SDKSettings& settings) {
    if (settings.textKeys().Empty()) {
        ReportOnce("the toolkit settings name no key store");
        return std::nullopt;
    }
    if (!assets_) {
        ReportOnce("no assets folder to read the key store from");
        return std::nullopt;
    }
    auto text = assets_->ReadText(settings.textKeys());
    if (!text) {
        ReportOnce("the key store " + text.Error().Message() + " (tools/keystore writes it)");
        return std::nullopt;
    }
    return std::move(text).Value();
}

std::map<std::string, std::string> SDKSettingsService::Decrypt() {
    std::map<std::string, std::string> map;
    // After a release this loads the settings again and leaves them cached. The local pointer
    // keeps them alive for the messages below.
    std::shared_ptr<const SDKSettings> settings = Instance();
    // The result is kept whether or not it holds a cipher, so a key setting added later is not
    // noticed by this service.
    if (!cipher_) cipher_ = EncryptionKeySource::Load(dataDirectory_, environment_);
    if (!cipher_->encryption) {
        ReportOnce(cipher_->error);
        return map;
    }
    std::optional<std::string> stored = StoreText(*settings);
    if (!stored) return map;
    // The store is one line of Base64; a trailing line break from an editor is not part of it.
    std::string_view text = *stored;
    // Strips all trailing line ends, whichever style: "abc\r\n" loses the line feed, then the
    // carriage return, leaving "abc". Spaces are left alone. The view points into `stored`, which
    // must outlive the decryption.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    auto plain = cipher_->encryption->AESDecryption(text);
    if (!plain) {
        ReportOnce("the key store " + settings->textKeys().Path() + " " + plain.Error() +
                   " (a wrong key, or a store written with another key)");
        return map;
    }
    auto keys = Keys::Parse(plain.Value());
    if (!keys) {
        ReportOnce("the key store " + settings->textKeys().Path() + " decrypts but does not parse: " +
                   keys.Error().field + (keys.Error().field.empty() ? "" : ": ") + keys.Error().what);
        return map;
    }
    for (const KeyNamePair& pair : keys.Value().keys)
        map.emplace(pair.keyName(), pair.key());
    return map;
}

// ---- SDKSettings' static operations ---------------------------------------------------------------

std::shared_ptr<const SDKSettings> SDKSettings::Instance(World& world) {
    return SDKSettingsService::Of(world).Instance();
}

void SDKSettings::SetInstance(World& world, std::shared_ptr<const SDKSettings> value) {
    if (!value) SDKSettingsService::Of(world).Release();
}

std::map<std::string, std::string> SDKSettings::Decrypt(World& world) {
    return SDKSettingsService::Of(world).Decrypt();
}

std::string SDKSettings::GetKey(World& world, std::string_view keyName) {
    // Each call decrypts the whole store, so a caller needing several keys does less work with one
    // Decrypt. A name stored with empty text returns the same result as an unknown name, but
    // without the error message.
    std::map<std::string, std::string> keys = Decrypt(world);
    auto it = keys.find(std::string(keyName));
    if (it != keys.end()) return it->second;
    TarnGamesLoger::DebugError("No such key name as = " + std::string(keyName));
    return {};
}

}  // namespace sb
