// Puts the local SDK services into a world: the advert simulator, the analytics file, the remote
// configuration file and the attribution log, each only when the world has no service of that kind
// yet (a test may install its own first). The program calls it once, before the game's scenes.
#pragma once
#include <filesystem>

#include "platform/sdk/AdSimulator.h"

namespace sb {

struct LocalSdkOptions {
    std::filesystem::path dataDirectory;  // analytics.jsonl and remote_config.json live here
    AdSimulatorOptions ads = AdSimulatorOptions::Headless();
};

void InstallLocalSdk(World& world, const LocalSdkOptions& options);

}  // namespace sb
