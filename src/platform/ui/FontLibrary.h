// The fonts of one world's UI, loaded once per file and shared by every label: the default face (DejaVu
// Sans from the assets' fonts folder) and its bold face, plus any other file asked for. A font that
// cannot be loaded is reported once with the reason and gives nullptr; labels without a font draw
// nothing and measure zero.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/ui/Font.h"

namespace sb {

class FontLibrary {
public:
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    // The folder holding the default faces; until it is set, "assets/fonts" under the working directory.
    void SetFontsFolder(std::filesystem::path folder);
    const std::filesystem::path& FontsFolder() const { return folder_; }

    FontPtr Load(const std::filesystem::path& path);
    FontPtr Default();
    FontPtr DefaultBold();

private:
    std::filesystem::path folder_ = std::filesystem::path("assets") / "fonts";
    std::map<std::string, FontPtr> fonts_;  // by path; failures are kept as nullptr (reported once)
};

}  // namespace sb
