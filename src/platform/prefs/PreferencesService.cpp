#include "platform/prefs/PreferencesService.h"

#include "platform/core/Log.h"

namespace sb {

PreferencesService::PreferencesService(std::filesystem::path dataDirectory)
    : store_(std::move(dataDirectory)), openResult_(store_.Open()) {}

PreferencesService& PreferencesService::Install(World& world, std::filesystem::path dataDirectory) {
    if (auto* existing = world.Service<PreferencesService>()) {
        // A second store over another folder would split the player's progress between two files.
        Log::Warning("PreferencesService: the world already has a preferences store (" +
                     existing->Store().FilePath().string() + "); keeping it");
        return *existing;
    }
    return world.InstallService(std::make_unique<PreferencesService>(std::move(dataDirectory)));
}

}  // namespace sb
