/*
 * Picks the player's data folder from the environment and creates folders owner-only. Default only
 * builds a path and touches no disk; Ensure does the creating.
 */
#include "platform/prefs/DataDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sb {

std::optional<std::filesystem::path> DataDirectory::Default() {
    // Testing the first character also rules out a variable that is set but empty.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "skybeat";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "skybeat";
    }
    return std::nullopt;
}

std::string DataDirectory::Ensure(const std::filesystem::path& dir) {
    if (dir.empty()) return "no data folder given";
    std::filesystem::path partial;
    // Goes from the top down, so each parent exists before its child: "/a/b" is tried as "/",
    // "/a", "/a/b".
    for (const auto& part : dir) {
        partial /= part;
        struct stat st {};
        if (::stat(partial.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return partial.string() + " exists and is not a folder";
            continue;
        }
        if (errno != ENOENT) return "cannot inspect " + partial.string() + ": " + std::strerror(errno);
        // EEXIST is accepted because another process may create the folder between the stat and
        // this call.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return "cannot create " + partial.string() + ": " + std::strerror(errno);
        }
        // mkdir's mode is filtered by the umask; make sure the new folder is owner-only, not less.
        ::chmod(partial.c_str(), 0700);
    }
    return {};
}

}  // namespace sb
