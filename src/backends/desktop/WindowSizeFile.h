// The window size the player left the game at, kept between runs in a small file of the data folder
// ({"width": W, "height": H}, window points), replaced atomically like the preferences. A missing file
// means nothing is remembered; a damaged one is ignored with one line saying why.
#pragma once
#include <filesystem>
#include <optional>

namespace sb {

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

class WindowSizeFile {
public:
    static constexpr const char* kFileName = "window.json";
    // Sizes outside this range on either side are not a window anyone left the game at.
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 16384;

    static std::optional<WindowSize> Load(const std::filesystem::path& file);
    // Creates the folder when needed; false (logged) when the file could not be written.
    static bool Save(const std::filesystem::path& file, WindowSize size);
};

}  // namespace sb
