/*
 * Turns events into JSON lines. Each event method builds an ordered object, Dump makes it text and
 * Write appends it to file_. Initialize opens no file and the event methods do not test
 * initialized_, so earlier events are written too. manualSessionHandling must be set before
 * Initialize, the only place that reads it. The advert listeners added by SubscribeToAdImpressions
 * hold `this` until the destructor removes them.
 */
#include "platform/sdk/LocalAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/sdk/IAdService.h"

namespace sb {
namespace {

using Json = nlohmann::ordered_json;

const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enum.
    return "Start";
}

// Starting from an explicit object makes an empty list come out as {} and not null. A name given
// twice keeps its first place but takes the later value.
Json FieldsJson(const AnalyticsFields& fields) {
    Json out = Json::object();
    for (const AnalyticsField& f : fields)
        std::visit([&](const auto& v) { out[f.name] = v; }, f.value);
    return out;
}

// Text from the game may be any bytes; the file must stay valid JSON, so bad UTF-8 is replaced.
std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

int AnalyticsServiceSettings::PlatformIndex(std::string_view platform) const {
    for (size_t i = 0; i < platforms.size(); ++i)
        if (platforms[i].platform == platform) return static_cast<int>(i);
    return -1;
}

LocalAnalytics::LocalAnalytics(World& world, const std::filesystem::path& dataDirectory,
                               std::uintmax_t maxBytes, TimeSource time)
    : world_(world), file_(dataDirectory / kFileName, maxBytes), time_(std::move(time)) {
    // An empty time source is replaced here, so the other methods can call time_ without checking
    // it.
    if (!time_) time_ = &LocalAnalytics::UtcNow;
}

LocalAnalytics::~LocalAnalytics() {
    // The advertising service may already be gone (services end in reverse order of installation).
    if (impressions_ && world_.Service<IAdService>() == impressions_) {
        impressions_->Notifications().interstitialDisplayed.Remove(interImpression_);
        impressions_->Notifications().rewardedDisplayed.Remove(rewardedImpression_);
    }
    // sessionOpen_ is set only by Initialize, so an end line is written only after a start was
    // attempted; with manual handling there is neither.
    if (sessionOpen_) Write(Dump(Json{{"time", time_()}, {"category", "session"}, {"event", "end"}}));
}

LocalAnalytics& LocalAnalytics::Install(World& world, const std::filesystem::path& dataDirectory) {
    return static_cast<LocalAnalytics&>(
        world.InstallService<IAnalyticsService>(std::make_unique<LocalAnalytics>(world, dataDirectory)));
}

std::string LocalAnalytics::UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part within the current second: a count of 5007 gives 7, printed as
    // ".007".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void LocalAnalytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Log::Info("[Analytics] started: events go to " + file_.Path().string());
    if (!settings_.manualSessionHandling) {
        sessionOpen_ = true;
        Write(Dump(Json{{"time", time_()}, {"category", "session"}, {"event", "start"}}));
    }
}

// The answer is moved into the posted task, so it never runs inside this call. An empty function
// is ignored, because calling it would throw.
void LocalAnalytics::RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) {
    // No tracking prompt on this platform: the answer is "not determined", on the next frame.
    if (answer)
        world_.PostToMainThread(
            [answer = std::move(answer)] { answer(TrackingAuthorization::NotDetermined); });
}

// The unnamed last parameter has no effect: the fields are written as given. Empty hierarchy texts
// keep their places, so the array has three entries.
void LocalAnalytics::AddProgressionEvent(ProgressionStatus status, std::string_view hierarchy1,
                                         std::string_view hierarchy2, std::string_view hierarchy3,
                                         const AnalyticsFields& fields, bool) {
    Json line{{"time", time_()},
              {"category", "progression"},
              {"status", StatusName(status)},
              {"hierarchy", Json::array({hierarchy1, hierarchy2, hierarchy3})},
              {"fields", FieldsJson(fields)}};
    Write(Dump(line));
}

void LocalAnalytics::AddDesignEvent(std::string_view eventName, const AnalyticsFields& fields, bool) {
    Json line{
        {"time", time_()}, {"category", "design"}, {"event", eventName}, {"fields", FieldsJson(fields)}};
    Write(Dump(line));
}

void LocalAnalytics::SubscribeToAdImpressions(IAdService& ads) {
    // Only the first subscription counts, even if a later one names another service; a repeat
    // would write each impression twice.
    if (impressions_) return;
    impressions_ = &ads;
    // Both events share this function, and the format written comes from `info`, not from the
    // event that was raised.
    auto record = [this](const std::string&, const AdInfo& info) {
        // The ad unit identifier comes from the key store: it is not written.
        Json line{{"time", time_()},
                  {"category", "impression"},
                  {"format", info.format == AdFormat::Rewarded ? "rewarded" : "interstitial"},
                  {"placement", info.placement},
                  {"network", info.networkName},
                  {"revenue", info.revenue}};
        Write(Dump(line));
    };
    interImpression_ = ads.Notifications().interstitialDisplayed.Add(record);
    rewardedImpression_ = ads.Notifications().rewardedDisplayed.Add(record);
}

// A success forgets the last error, so the same failure is reported again if it returns: fail,
// fail, success, fail gives two messages.
void LocalAnalytics::Write(const std::string& line) {
    if (file_.Append(line)) {
        lastReportedError_.clear();
        return;
    }
    // One message per kind of failure, not one per event.
    if (file_.LastError() != lastReportedError_) {
        lastReportedError_ = file_.LastError();
        Log::Error("[Analytics] an event could not be written to " + file_.Path().string() + ": " +
                   lastReportedError_);
    }
}

}  // namespace sb
