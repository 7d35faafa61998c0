// Scratch space of one test process: a folder of its own under SKYBEAT_TEST_TMP, so two runs of the
// same test program at the same time never share (or delete) each other's files. The folder is removed
// when the process exits; folders left by processes that died without cleaning up are removed by the
// next run that starts.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace sb::test {

namespace detail {

constexpr const char* kScratchPrefix = "pid-";

// Removes a folder even where a test left parts of it read-only.
inline void RemoveScratch(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

class ScratchFolder {
public:
    ScratchFolder() : owner_(::getpid()) {
        namespace fs = std::filesystem;
        const fs::path base(SKYBEAT_TEST_TMP);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(base, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(kScratchPrefix, 0) != 0) continue;
            const long pid =
                std::strtol(name.c_str() + std::char_traits<char>::length(kScratchPrefix), nullptr, 10);
            if (pid > 0 && pid != owner_ && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                RemoveScratch(e.path());
        }
        path_ = base / (kScratchPrefix + std::to_string(owner_));
        RemoveScratch(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // A forked child that exits normally must not take its parent's folder with it.
        if (::getpid() == owner_) RemoveScratch(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    pid_t owner_;
    std::filesystem::path path_;
};

}  // namespace detail

// This process's scratch folder (made on first use).
inline const std::filesystem::path& ScratchRoot() {
    static const detail::ScratchFolder folder;
    return folder.Path();
}

// The folder `group/name` in this process's scratch folder, emptied of what an earlier test left
// there (not created: a program under test makes its own data folder).
inline std::filesystem::path FreshFolder(const std::string& group, const std::string& name) {
    const std::filesystem::path dir = ScratchRoot() / group / name;
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace sb::test
