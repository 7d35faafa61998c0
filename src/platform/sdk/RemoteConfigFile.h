// Remote configuration that ships with the game: the values of "remote_config.json" in the data
// folder, read once when the service is made. The file is one JSON object whose members are the keys;
// a text value is used as it stands, a number as its decimal text; any other value drops that key with
// a warning. Two optional members, "ab_id" and "ab_variant_id" (texts), are the A/B-testing
// identifiers rather than values.
//
// A missing file means no values. A damaged one (unreadable, not JSON, not an object, too large) is
// reported with one error line and ignored: no values, never fatal.
//
// The values last used are kept in "remote_config.seen.json" beside it. When this run's values differ
// from them, OnRemoteConfigUpdated is raised once, on the first frame on which someone listens, and the copy
// is replaced. A damaged file leaves the copy alone.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/sdk/IRemoteConfigService.h"

namespace sb {

class RemoteConfigFile final : public IRemoteConfigService {
public:
    static constexpr std::string_view kFileName = "remote_config.json";
    static constexpr std::string_view kSeenFileName = "remote_config.seen.json";
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    RemoteConfigFile(World& world, const std::filesystem::path& dataDirectory);
    ~RemoteConfigFile() override;

    static RemoteConfigFile& Install(World& world, const std::filesystem::path& dataDirectory);

    std::string GetRemoteConfigValue(std::string_view key, std::string_view defaultValue) override;
    std::string ABTestingId() override { return abId_; }
    std::string ABTestingVariantId() override { return abVariantId_; }

    const std::map<std::string, std::string, std::less<>>& Values() const { return values_; }
    bool Damaged() const { return damaged_; }
    // Whether an update notification is waiting for its first listener.
    bool UpdatePending() const { return updatePending_; }

    // Delivers a waiting update notification if anyone listens (the world calls it every frame).
    void Step();

private:
    bool Read(const std::filesystem::path& file);
    std::string Canonical() const;

    World& world_;
    World::SystemId system_ = 0;
    std::filesystem::path seenFile_;
    std::map<std::string, std::string, std::less<>> values_;
    std::string abId_;
    std::string abVariantId_;
    bool damaged_ = false;
    bool updatePending_ = false;
};

}  // namespace sb
