/*
 * Turns decrypted key-store text into Keys and back. Problems met while walking the entries are
 * recorded in the reader and checked once at the end, so a caller gets the whole list or an error,
 * never part of it.
 */
#include "toolkit/Keys.h"

#include <set>
#include <string>

#include "platform/assets/JsonReader.h"

namespace sb {

LoadResult<Keys> Keys::Parse(std::string_view text) {
    static const std::string kFile = "key store";
    auto json = ParseJson(text, kFile, /*quiet=*/true);
    if (!json) return json.Error();
    JsonReader reader(kFile);
    JsonNode root = reader.Root(json.Value());
    Keys k;
    if (root.ExpectObject({"keys"})) {
        // Names seen so far: with A, B, A the third insert fails and that entry is reported.
        std::set<std::string, std::less<>> seen;
        k.keys = root["keys"].Array([&](JsonNode n) {
            if (!n.ExpectObject({"_keyName", "_key"})) return KeyNamePair();
            KeyNamePair pair(n["_keyName"].String(), n["_key"].String());
            // Key names are not secret; a repeated one is reported by position.
            if (!reader.Failed() && !seen.insert(pair.keyName()).second)
                n["_keyName"].Fail("expected a key name not used by an earlier entry");
            return pair;
        });
    }
    if (reader.Failed()) return reader.Error();
    return k;
}

nlohmann::json Keys::ToJson() const {
    nlohmann::json a = nlohmann::json::array();
    // Writes the secret values in plain text, in stored order.
    for (const auto& p : keys)
        a.push_back({{"_keyName", p.keyName()}, {"_key", p.key()}});
    return {{"keys", a}};
}

}  // namespace sb
