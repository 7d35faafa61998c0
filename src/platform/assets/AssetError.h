// What went wrong while loading an asset: the file, the field path inside it (e.g.
// "PlatformSettings[3].Z", empty for whole-file problems) and what was expected there.
#pragma once
#include <string>

namespace sb {

struct AssetError {
    std::string file;   // the asset's path relative to the assets folder (or its resource path)
    std::string field;  // path of the offending field; empty when the whole file is at fault
    std::string what;   // what was expected, e.g. "expected a number, found a string"

    // "Tracks/Dawn.json: PlatformSettings[3].Z: expected a number, found a string"
    std::string Message() const {
        std::string m = file;
        m += ": ";
        if (!field.empty()) {
            m += field;
            m += ": ";
        }
        m += what;
        return m;
    }
    bool operator==(const AssetError&) const = default;
};

}  // namespace sb
