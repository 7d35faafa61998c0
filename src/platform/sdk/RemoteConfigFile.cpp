/*
 * Loads the remote values once and tells listeners about a change since the previous run. The
 * constructor parses remote_config.json into values_ and the two A/B identifiers, then compares
 * their canonical text with the copy in the seen file. It also registers Step() as an early frame
 * system, which holds a found change until someone listens, then replaces the copy and raises the
 * event. Lookups only read the map, so a file edited during play has no effect.
 */
#include "platform/sdk/RemoteConfigFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFileWriter.h"

namespace sb {
namespace {

enum class ReadOutcome { Missing, Read, Failed };

// Sets text only on Read and error only on Failed, so the caller can tell damage by a non-empty
// error.
ReadOutcome ReadText(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return ReadOutcome::Missing;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return error = ec.message(), ReadOutcome::Failed;
    // Checked before the file is opened, so an oversized one is never loaded; exactly 1048576
    // bytes still passes.
    if (size > RemoteConfigFile::kMaxFileBytes) return error = "larger than 1 MiB", ReadOutcome::Failed;
    std::ifstream in(file, std::ios::binary);
    if (!in) return error = "cannot be opened", ReadOutcome::Failed;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return error = "cannot be read", ReadOutcome::Failed;
    text = s.str();
    return ReadOutcome::Read;
}

}  // namespace

RemoteConfigFile::RemoteConfigFile(World& world, const std::filesystem::path& dataDirectory)
    : world_(world), seenFile_(dataDirectory / kSeenFileName) {
    Read(dataDirectory / kFileName);
    if (!damaged_) {
        std::string seen, ignored;
        const ReadOutcome previous = ReadText(seenFile_, seen, ignored);
        // "{}" is also what Canonical() gives without values, so a first run with no configuration
        // has no update pending.
        if (previous == ReadOutcome::Missing) seen = "{}";  // no earlier run: nothing was set before
        updatePending_ = seen != Canonical();
    }
    // The callback captures this, so the destructor has to remove the system before the object
    // goes away.
    system_ = world_.AddSystem(FramePhase::Early, [this](World&, float) { Step(); });
}

RemoteConfigFile::~RemoteConfigFile() {
    world_.RemoveSystem(system_);
}

RemoteConfigFile& RemoteConfigFile::Install(World& world, const std::filesystem::path& dataDirectory) {
    return static_cast<RemoteConfigFile&>(
        world.InstallService<IRemoteConfigService>(std::make_unique<RemoteConfigFile>(world, dataDirectory)));
}

bool RemoteConfigFile::Read(const std::filesystem::path& file) {
    std::string text, error;
    const ReadOutcome outcome = ReadText(file, text, error);
    if (outcome == ReadOutcome::Missing) return true;
    nlohmann::json json;
    if (outcome == ReadOutcome::Read) {
        // With exceptions off, bad JSON comes back as a discarded value, which the next check
        // turns into an error text.
        json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (json.is_discarded())
            error = "not valid JSON";
        else if (!json.is_object())
            error = "expected one JSON object of keys and values";
    }
    // Returns before the first entry is stored, so a damaged file never leaves a partial set of
    // values.
    if (!error.empty()) {
        damaged_ = true;
        Log::Error("[RemoteConfig] " + file.string() + " is damaged (" + error +
                   "); it is ignored and no remote values are used");
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        std::string* target = nullptr;
        if (key == "ab_id") target = &abId_;
        if (key == "ab_variant_id") target = &abVariantId_;
        if (value.is_string()) {
            (target ? *target : values_[key]) = value.get<std::string>();
        } else if (value.is_number() && !target) {
            // The number 3 is stored as "3". A number under "ab_id" is not converted: it takes the
            // warning branch, as true or null does for any key.
            values_[key] = value.dump();
        } else {
            Log::Warning("[RemoteConfig] " + file.string() + ": the value of \"" + key +
                         "\" is not a text or a number; the key is left out");
        }
    }
    return true;
}

// The JSON object sorts its keys and dump() adds no spaces, so reordering or reformatting the file
// is no change. For example {"b": 2, "a": "x"} gives {"values":{"a":"x","b":"2"}}.
std::string RemoteConfigFile::Canonical() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_)
        j["values"][k] = v;
    if (!abId_.empty()) j["ab_id"] = abId_;
    if (!abVariantId_.empty()) j["ab_variant_id"] = abVariantId_;
    return j.dump();
}

std::string RemoteConfigFile::GetRemoteConfigValue(std::string_view key, std::string_view defaultValue) {
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    return std::string(defaultValue);
}

void RemoteConfigFile::Step() {
    if (!updatePending_ || OnRemoteConfigUpdated.ListenerCount() == 0) return;
    // Cleared before the event is raised, so a listener that calls Step() does not raise it again.
    // A failed write is only logged and the listeners are still told.
    updatePending_ = false;
    const std::string error = AtomicFileWriter::Write(seenFile_, Canonical(), 0600);
    if (!error.empty()) Log::Warning("[RemoteConfig] could not keep the values seen: " + error);
    OnRemoteConfigUpdated.Raise();
}

}  // namespace sb
