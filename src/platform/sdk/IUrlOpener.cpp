/*
 * Judges an address by plain checks in order: length and characters, then the scheme, then a host
 * that is not empty. Nothing is decoded or looked up.
 */
#include "platform/sdk/IUrlOpener.h"

namespace sb {
namespace {

// Only `text` is folded to lower case, so `prefix` must be given in lower case or it can never
// match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    if (url.empty() || url.size() > 2048) return false;
    for (char c : url)
        if (c <= ' ' || c > '~') return false;  // control characters, spaces, non-ASCII
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host: something before the first '/', '?' or '#' that is not only a port or credentials.
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    const size_t colon = authority.find(':');
    return !authority.substr(0, colon).empty();
}

}  // namespace sb
