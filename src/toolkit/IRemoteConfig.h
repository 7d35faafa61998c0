// Something configured by remote values: Init hands it the handler to read them from (it registers for
// updates there and reads once); UpdateConfigs rereads every value.
#pragma once

namespace sb {

class RemoteConfigsHandler;

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual void UpdateConfigs() = 0;
    virtual void Init(RemoteConfigsHandler& handler) = 0;
};

}  // namespace sb
