// The analytics SDK's remote configuration as the toolkit reads it: text values by key with a default,
// a notification when new values have arrived, and the A/B-testing identifiers. It is the platform's
// remote-configuration service (platform/sdk/IRemoteConfigService.h; the game ships RemoteConfigFile),
// installed into the world by whoever provides the analytics SDK. Without one the toolkit's
// remote-configuration handler serves every default.
#pragma once
#include "platform/sdk/IRemoteConfigService.h"

namespace sb {

using RemoteConfigSource = IRemoteConfigService;

}  // namespace sb
