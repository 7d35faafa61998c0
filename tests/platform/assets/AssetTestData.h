// Shared by the asset tests: the fixture folder (a tiny assets root with one valid file of every
// format), scratch folders and small file helpers.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include "support/TestScratch.h"

namespace sb::test {

inline std::filesystem::path DataDir() {
    return std::filesystem::path(SKYBEAT_TEST_SOURCES) / "platform" / "assets" / "data";
}

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline nlohmann::json ReadJson(const std::filesystem::path& p) {
    return nlohmann::json::parse(ReadText(p));
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// An empty scratch folder of its own for one test.
inline std::filesystem::path FreshDir(const std::string& name) {
    auto dir = ScratchRoot() / "assets" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace sb::test
