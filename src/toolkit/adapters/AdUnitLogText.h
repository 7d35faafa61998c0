// How the advert adapters name an ad unit in the toolkit's log: the identifiers come from the
// decrypted key store, so the log says only whether one is set, never the identifier itself.
#pragma once
#include <string>

namespace sb {

inline std::string AdUnitLogText(const std::string& adUnit) {
    return adUnit.empty() ? "(none)" : "(set, hidden)";
}

}  // namespace sb
