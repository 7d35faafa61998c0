// keystore: sets a development install up with its own key-store cipher key. It generates a random key
// and initialisation vector, writes them as the local setting of a data folder (sdk_keys.json,
// owner-only; or uses the pair already there, or the environment's), and encrypts a plain key store
// (by default the shipped demo store) into the text asset the toolkit settings name, again whenever
// the store there does not open with the current key (another data folder wrote it). Nothing it
// prints contains the key, the vector or the keys of the store.
#pragma once
#include <filesystem>
#include <string>

#include "toolkit/EncryptionKeySource.h"

namespace sb::keystore {

struct Options {
    std::filesystem::path dataDirectory;    // where sdk_keys.json lives
    std::filesystem::path assetsDirectory;  // holds the settings asset and receives the store
    std::filesystem::path plainStore;       // the key store to encrypt (JSON)
    bool force = false;                     // a new pair even when one is set, and a fresh store
    EncryptionKeySource::Environment environment = EncryptionKeySource::ProcessEnvironment();
};

struct Result {
    bool ok = false;
    std::string message;  // one line: what was done, or what failed
};

Result Run(const Options& options);

// A random text of `length` letters and digits from the system's secure random source.
std::string RandomAlphanumeric(std::size_t length);

}  // namespace sb::keystore
