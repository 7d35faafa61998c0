// Where the key-store cipher's key and initialisation vector come from: the environment variables
// SKYBEAT_SDK_KEY and SKYBEAT_SDK_IV when both are set, otherwise the local setting file
// <data folder>/sdk_keys.json ({"key": "...", "iv": "..."}, owner-only, never committed), which the
// key-store tool writes for a development install. Errors say which source is at fault and how, never
// what the values are.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "toolkit/Encryption.h"

namespace sb {

class EncryptionKeySource {
public:
    static constexpr std::string_view kKeyVariable = "SKYBEAT_SDK_KEY";
    static constexpr std::string_view kIvVariable = "SKYBEAT_SDK_IV";
    static constexpr std::string_view kFileName = "sdk_keys.json";

    // Reads an environment variable; nothing when unset. Tests pass their own.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;
    static Environment ProcessEnvironment();

    struct Result {
        std::optional<Encryption> encryption;
        std::string error;  // set when encryption is empty
    };
    // The pair from the environment, else from the file in `dataDirectory` (empty path: no file).
    static Result Load(const std::filesystem::path& dataDirectory, const Environment& environment);

    // Writes `encryption` as the local setting file in `dataDirectory`, owner-only and atomically.
    // Returns an empty string on success, otherwise what failed.
    static std::string Write(const std::filesystem::path& dataDirectory, const Encryption& encryption);
};

}  // namespace sb
