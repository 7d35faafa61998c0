// A fresh, empty scratch folder per test under this process's scratch folder, removed afterwards, plus
// small helpers to read and write raw file bytes.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "support/TestScratch.h"

namespace sb::testing {

// The path comes from the names of the suite and test, so two live objects in one test would share
// a folder and the second would wipe the first. Create it inside a running test, as
// current_test_info() is null elsewhere.
class PrefsTestFolder {
public:
    PrefsTestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ =
            sb::test::ScratchRoot() / "prefs" / (std::string(info->test_suite_name()) + "." + info->name());
        // Clears what an earlier, interrupted run may have left.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~PrefsTestFolder() {
        std::error_code ec;
        // A test may have taken away write access, without which the contents could not be
        // deleted. The error code overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    PrefsTestFolder(const PrefsTestFolder&) = delete;
    PrefsTestFolder& operator=(const PrefsTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename());
        // Directory iteration has no fixed order, and tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as "".
inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces existing content. The parent folder must already exist, and NUL bytes are written too
// because the string knows its length.
inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace sb::testing
