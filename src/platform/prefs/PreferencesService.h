// The player's preferences store as a world service, so every component reaches the one store through
// its world (World::Service<PreferencesService>()). Owns the store; opens it when installed.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"

namespace sb {

class PreferencesService final : public EngineService {
public:
    // Opens the store in `dataDirectory` (a damaged file is set aside there; see PreferencesStore).
    explicit PreferencesService(std::filesystem::path dataDirectory);

    // Installs a service over `dataDirectory` into `world` and returns it. A world has one store:
    // when it already has a service, that one is kept and returned (with a warning).
    static PreferencesService& Install(World& world, std::filesystem::path dataDirectory);

    PreferencesStore& Store() { return store_; }
    const PreferencesStore& Store() const { return store_; }
    PreferencesStore::OpenResult OpenResult() const { return openResult_; }

private:
    PreferencesStore store_;
    PreferencesStore::OpenResult openResult_;
};

}  // namespace sb
