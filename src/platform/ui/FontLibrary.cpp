/*
 * Loads font files on request and keeps each result by path, so callers asking for the same file
 * share one font.
 */
#include "platform/ui/FontLibrary.h"

#include "platform/core/Log.h"

namespace sb {

void FontLibrary::SetFontsFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
}

FontPtr FontLibrary::Load(const std::filesystem::path& path) {
    // Normalising makes "fonts/./a.ttf" and "fonts/a.ttf" one entry, so the file is read once.
    const std::string key = path.lexically_normal().string();
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string error;
    FontPtr font = Font::FromFile(path, error);
    if (!font) Log::Error("UI: " + error);
    fonts_.emplace(key, font);
    return font;
}

FontPtr FontLibrary::Default() {
    return Load(folder_ / kRegularFile);
}
FontPtr FontLibrary::DefaultBold() {
    return Load(folder_ / kBoldFile);
}

}  // namespace sb
