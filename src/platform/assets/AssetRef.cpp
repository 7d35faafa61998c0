/*
 * Splits asset paths as plain text, without touching the disk: one function extracts the display
 * name, the other returns the first reason a path is refused.
 */
#include "platform/assets/AssetRef.h"

namespace sb {

std::string_view AssetRef::NameOf(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = last.find_last_of('.');
    // Only the last dot is cut, so "a/b.c.json" gives "b.c"; a leading dot is kept, so ".json"
    // stays whole.
    if (dot != std::string_view::npos && dot > 0) last = last.substr(0, dot);
    return last;
}

std::string AssetRef::Problem(std::string_view path) {
    if (path.empty()) return "expected a non-empty relative path";
    if (path.front() == '/') return "expected a path relative to the assets folder, found an absolute path";
    for (char c : path) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and be refused as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "expected a path without control characters";
        if (c == '\\') return "expected '/' between folders, found '\\'";
        if (c == ':') return "expected a path relative to the assets folder, found ':'";
    }
    size_t start = 0;
    // The <= matters: for "a/" start reaches 2, the size, and the empty last part is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty()) return "expected a path without empty components ('//' or a trailing '/')";
        if (part == "." || part == "..")
            return "expected a path inside the assets folder, found '" + std::string(part) + "'";
        start = end + 1;
    }
    return {};
}

}  // namespace sb
