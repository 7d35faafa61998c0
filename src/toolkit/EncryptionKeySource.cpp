/*
 * Finds the cipher's key pair, asking the environment first and the setting file second, and hands
 * either pair to Encryption::Make for checking. Once one variable is set the file is no longer
 * consulted, so a bad environment pair is an error and not a reason to fall back. Failures come
 * back as text in the Result. Write produces the same two-field object that Load accepts.
 */
#include "toolkit/EncryptionKeySource.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/prefs/AtomicFileWriter.h"

namespace sb {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 4096;

EncryptionKeySource::Result Failed(std::string error) {
    return {std::nullopt, std::move(error)};
}

// Prefixes the source to the error from Make, which gives lengths but not values.
EncryptionKeySource::Result FromPair(std::string key, std::string iv, const std::string& where) {
    std::string error;
    auto encryption = Encryption::Make(std::move(key), std::move(iv), error);
    if (!encryption) return Failed(where + ": " + error);
    return {std::move(encryption), ""};
}

}  // namespace

EncryptionKeySource::Environment EncryptionKeySource::ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise, hence the copy.
        // A variable set to empty text still counts as set, and then fails the length check in
        // Make.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

EncryptionKeySource::Result EncryptionKeySource::Load(const std::filesystem::path& dataDirectory,
                                                      const Environment& environment) {
    std::optional<std::string> key, iv;
    // Calling an empty std::function would throw, so an empty one means that no variables are
    // read.
    if (environment) {
        key = environment(kKeyVariable);
        iv = environment(kIvVariable);
    }
    if (key || iv) {
        if (!key || !iv)
            return Failed(std::string("only one of ") + std::string(kKeyVariable) + " and " +
                          std::string(kIvVariable) + " is set; both are needed");
        return FromPair(std::move(*key), std::move(*iv),
                        "the environment's " + std::string(kKeyVariable) + "/" + std::string(kIvVariable));
    }
    if (dataDirectory.empty())
        return Failed("no key-store key is set (no data folder for " + std::string(kFileName) + ")");

    namespace fs = std::filesystem;
    const fs::path file = dataDirectory / kFileName;
    const std::string shown = file.string();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return Failed("no key-store key is set: neither " + std::string(kKeyVariable) + "/" +
                      std::string(kIvVariable) + " nor " + shown +
                      " (tools/keystore creates one for a development install)");
    auto size = fs::file_size(file, ec);
    // The size is checked before reading, so a large file is never loaded into memory. A folder of
    // this name is refused here or when it is read.
    if (ec || size > kMaxFileBytes)
        return Failed(shown + ": not a key setting file (unreadable or too large)");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return Failed(shown + ": could not be read");
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed or empty text parses to a discarded value, which is not an
    // object and so ends here too. The `contains` tests must come before the lookups, because
    // operator[] on a non-const object inserts a missing field and would change the size compared
    // last.
    if (!json.is_object() || !json.contains("key") || !json.contains("iv") || !json["key"].is_string() ||
        !json["iv"].is_string() || json.size() != 2)
        return Failed(shown + ": expected an object with the text fields \"key\" and \"iv\" only");
    return FromPair(json["key"].get<std::string>(), json["iv"].get<std::string>(), shown);
}

std::string EncryptionKeySource::Write(const std::filesystem::path& dataDirectory,
                                       const Encryption& encryption) {
    nlohmann::json json = {{"key", encryption.key()}, {"iv", encryption.iv()}};
    // Mode 0600 lets only the owner read and write the file.
    return AtomicFileWriter::Write(dataDirectory / kFileName, json.dump(2) + "\n", 0600);
}

}  // namespace sb
