// The attribution service that ships with the game: there is no campaign to attribute, so it only
// records that it was set up and started, and says so in the engine log (never the key).
#pragma once
#include "platform/sdk/IAttributionService.h"

namespace sb {

class LocalAttribution final : public IAttributionService {
public:
    static LocalAttribution& Install(World& world);

    void InitSdk(std::string_view developerKey, std::string_view appId) override;
    void StartSdk() override;
    void SetIsDebug(bool debug) override;
    bool IsStarted() const override { return started_; }
    bool HasDeveloperKey() const { return hasKey_; }
    bool IsDebug() const { return debug_; }

private:
    bool initialised_ = false;
    bool hasKey_ = false;
    bool started_ = false;
    bool debug_ = false;
};

}  // namespace sb
