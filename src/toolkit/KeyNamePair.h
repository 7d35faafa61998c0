// One entry of the toolkit's decrypted key store: a key name ("MAX_SdkKey", ...) and its secret value.
// The value is a secret: it is never logged or shown.
#pragma once
#include <string>

namespace sb {

class KeyNamePair {
public:
    KeyNamePair() = default;
    explicit KeyNamePair(std::string keyName) : _keyName(std::move(keyName)) {}
    KeyNamePair(std::string keyName, std::string key) : _keyName(std::move(keyName)), _key(std::move(key)) {}

    const std::string& keyName() const { return _keyName; }
    const std::string& key() const { return _key; }

    bool operator==(const KeyNamePair&) const = default;

private:
    std::string _keyName;
    std::string _key;
};

}  // namespace sb
