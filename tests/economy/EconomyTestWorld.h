// A world for the wallet and skin tests: a preferences store over a fresh scratch folder, reopened from
// disk on demand (what a scene reload or a new launch sees), and the text of prefs.json.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"

namespace sb::test {

inline std::filesystem::path FreshEconomyFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(SKYBEAT_TEST_TMP) / "economy" /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct EconomyTestWorld {
    EconomyTestWorld() : folder(FreshEconomyFolder()) { Restart(); }

    // A new world over the same folder: the store is read back from disk, unsaved values are gone.
    void Restart() {
        world = std::make_unique<World>();
        PreferencesService::Install(*world, folder);
    }
    // A fresh install: the folder emptied, then a new world.
    void Wipe() {
        world.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Restart();
    }
    PreferencesStore& Prefs() { return world->Service<PreferencesService>()->Store(); }
    // What a later launch would read: a fresh store over the same folder.
    PreferencesStore OnDisk() const {
        PreferencesStore store(folder);
        store.Open();
        return store;
    }
    std::string PrefsFileText() const {
        std::ifstream in(folder / "prefs.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;
    std::unique_ptr<World> world;
};

}  // namespace sb::test
