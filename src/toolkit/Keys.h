// The toolkit's key store once decrypted: {"keys": [{"_keyName": ..., "_key": ...}, ...]}. Parsing
// errors name the entry and field but never quote the text, which holds secrets.
#pragma once
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/LoadResult.h"
#include "toolkit/KeyNamePair.h"

namespace sb {

struct Keys {
    std::vector<KeyNamePair> keys;  // key names are unique

    // Parses decrypted key-store text.
    static LoadResult<Keys> Parse(std::string_view text);
    nlohmann::json ToJson() const;

    bool operator==(const Keys&) const = default;
};

}  // namespace sb
