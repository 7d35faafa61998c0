// The analytics service that ships with the game: every event becomes one JSON object a line in
// "analytics.jsonl" in the data folder (JsonLinesFile: whole lines, a size cap, one rotated file).
//
// Line shapes (keys in this order; custom fields in the order they were given):
//   {"time":"<UTC ISO 8601>","category":"progression","status":"Start"|"Complete"|"Fail",
//    "hierarchy":["World","3","Phase"],"fields":{"level_cycle_number":1,...}}
//   {"time":...,"category":"design","event":"<name>","fields":{...}}
//   {"time":...,"category":"session","event":"start"|"end"}       usage periods, when not manual
//   {"time":...,"category":"impression","format":"interstitial"|"rewarded","placement":"...",
//    "network":"...","revenue":0.0}
// Keys and ad unit identifiers are never written. A line that cannot be written is reported once per
// kind of failure in the engine log; the game goes on.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/sdk/IAnalyticsService.h"
#include "platform/sdk/JsonLinesFile.h"

namespace sb {

class LocalAnalytics final : public IAnalyticsService {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    // The time text of each line; the system clock in UTC by default (tests fix it).
    using TimeSource = std::function<std::string()>;

    LocalAnalytics(World& world, const std::filesystem::path& dataDirectory,
                   std::uintmax_t maxBytes = JsonLinesFile::kDefaultMaxBytes, TimeSource time = {});
    ~LocalAnalytics() override;

    static LocalAnalytics& Install(World& world, const std::filesystem::path& dataDirectory);

    AnalyticsServiceSettings& Settings() override { return settings_; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) override;
    void AddProgressionEvent(ProgressionStatus status, std::string_view hierarchy1,
                             std::string_view hierarchy2, std::string_view hierarchy3,
                             const AnalyticsFields& fields, bool mergeFields) override;
    void AddDesignEvent(std::string_view eventName, const AnalyticsFields& fields, bool mergeFields) override;
    void SubscribeToAdImpressions(IAdService& ads) override;

    const JsonLinesFile& File() const { return file_; }

    // The UTC time now as "yyyy-MM-ddTHH:mm:ss.SSSZ".
    static std::string UtcNow();

private:
    void Write(const std::string& line);

    World& world_;
    AnalyticsServiceSettings settings_;
    JsonLinesFile file_;
    TimeSource time_;
    bool initialized_ = false;
    bool sessionOpen_ = false;
    std::string lastReportedError_;
    IAdService* impressions_ = nullptr;
    ListenerToken interImpression_ = 0;
    ListenerToken rewardedImpression_ = 0;
};

}  // namespace sb
