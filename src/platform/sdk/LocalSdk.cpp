#include "platform/sdk/LocalSdk.h"

#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalAttribution.h"
#include "platform/sdk/RemoteConfigFile.h"

namespace sb {

void InstallLocalSdk(World& world, const LocalSdkOptions& options) {
    if (const std::string error = DataDirectory::Ensure(options.dataDirectory); !error.empty())
        Log::Error("[SDK] the data folder cannot be used (" + error + "); analytics events will not be kept");
    if (!world.Service<IAdService>()) AdSimulator::Install(world, options.ads);
    if (!world.Service<IRemoteConfigService>()) RemoteConfigFile::Install(world, options.dataDirectory);
    if (!world.Service<IAttributionService>()) LocalAttribution::Install(world);
    // Installed last so it goes first at teardown and closes its usage period while the others exist.
    if (!world.Service<IAnalyticsService>()) LocalAnalytics::Install(world, options.dataDirectory);
}

}  // namespace sb
