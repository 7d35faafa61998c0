// Where the player's data lives: $XDG_DATA_HOME/skybeat, or ~/.local/share/skybeat when that is unset
// (the program's --data-dir option overrides both), and creating that folder owner-only when missing.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace sb {

class DataDirectory {
public:
    // The default folder from the environment; empty when neither XDG_DATA_HOME nor HOME is an absolute
    // path (a relative XDG_DATA_HOME is ignored, as the XDG rules ask).
    static std::optional<std::filesystem::path> Default();

    // Creates `dir` and any missing parents with mode 0700; existing folders keep their mode.
    // Returns an empty string on success, otherwise what failed.
    static std::string Ensure(const std::filesystem::path& dir);
};

}  // namespace sb
