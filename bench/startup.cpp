// Start-up of a run: from an empty world to the level scene through the loader scene (catalogue and
// track files read, the choice made, the music loaded, the held-back scene load), and the choice of
// the track alone (LoadCurrent) once every track is open, for catalogues of 8, 64 and 512 tracks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/GameContentService.h"
#include "content/LoaderScene.h"
#include "levels/LevelsSystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"

namespace {

namespace fs = std::filesystem;

// A catalogue of `count` tracks of 50 platforms each and one short clip, written once per size.
fs::path WriteGame(int count) {
    // The track count is part of the folder name, so the sizes 8, 64 and 512 each keep their own
    // game and never mix.
    fs::path root = fs::temp_directory_path() / ("skybeat-bench-startup-" + std::to_string(count));
    // The collection file is the last one written below, so finding it means the whole tree is
    // there and can be reused. After changing what is generated here, delete the old folder, or
    // the benchmarks go on reading the former files.
    if (fs::exists(root / "assets" / "Levels" / "LevelsCollection.json")) return root;
    fs::create_directories(root / "assets" / "Levels");
    fs::create_directories(root / "assets" / "Music");
    {
        // 2000 frames of 16-bit mono take 4000 bytes, which at 8000 frames a second is a quarter
        // of a second of silence.
        const uint32_t frames = 2000, bytes = frames * 2;
        std::ofstream out(root / "assets" / "Music" / "tone.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        // The RIFF size counts what follows it: 36 bytes of remaining header plus the samples,
        // here 4036. The integers go out in the machine's own byte order, and WAV expects
        // little-endian.
        out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
        // The derived fields must agree with each other: 8000 frames a second times 2 bytes a
        // frame gives the 16000 bytes a second.
        u32(8000), u32(16000), u16(2), u16(16), out.write("data", 4), u32(bytes);
        out << std::string(bytes, '\0');
    }
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        nlohmann::json platforms = nlohmann::json::array();
        // Platforms stand 4 apart along Z, from 0 to 196.
        for (int p = 0; p < 50; ++p)
            platforms.push_back({{"Type", "Simple"}, {"X", 0}, {"Z", 4 * p}});
        // The same string is the song name, the GUID and the file name, and MakeWorld builds it
        // again as the preference key, so the two places must change together.
        const std::string guid = "track-" + std::to_string(i);
        nlohmann::json track = {{"SongName", guid},
                                {"AudioClipRef", "Music/tone.wav"},
                                {"SongDifficulty", "Easy"},
                                {"Sprite", nullptr},
                                {"BPM", 120},
                                {"SpeedScale", 4},
                                {"StyleSettings", "Styles/S.json"},
                                {"PaymentMode", "Coins"},
                                {"Cost", 0},
                                {"PlatformSettings", platforms},
                                {"ScoreBalls", nlohmann::json::array()},
                                {"GUID", guid}};
        std::ofstream(root / "assets" / "Levels" / (guid + ".json")) << track.dump();
        list.push_back("Levels/" + guid + ".json");
    }
    // Written after all the track files, because the check at the top takes this file as the sign
    // of a finished game.
    std::ofstream(root / "assets" / "Levels" / "LevelsCollection.json")
        << nlohmann::json{{"LevelDatasets", list}}.dump();
    return root;
}

// A world over that game with a fresh asset database and an empty level scene.
std::unique_ptr<sb::World> MakeWorld(const fs::path& root, bool allOpened, int count) {
    auto world = std::make_unique<sb::World>();
    // Cleared before the preferences are installed on it, so that nothing saved by an earlier
    // world decides which tracks are open.
    fs::remove_all(root / "data");
    auto& prefs = sb::PreferencesService::Install(*world, root / "data").Store();
    if (allOpened)
        for (int i = 0; i < count; ++i)
            prefs.SetInt("track-" + std::to_string(i), 1);
    sb::GameContentService::Install(
        *world, std::make_shared<sb::AssetDatabase>(
                    root / "assets", sb::AssetDatabase::Options{.mode = sb::AssetWorker::Mode::Inline}));
    // The builder looks the content service up only when the scene is built, so the service has to
    // be installed before LoadScene(0) below.
    world->RegisterScene(
        {0, "Loader", [](sb::World& w) { sb::BuildLoaderScene(w, *sb::GameContentService::Of(w)); }});
    // One bare object stands in for the level, which keeps the cost of building a real one out of
    // the measurement.
    world->RegisterScene({1, "Level", [](sb::World& w) { w.CreateObject("Level"); }});
    world->LoadScene(0);
    return world;
}

void BM_StartupToLevelScene(benchmark::State& state) {
    sb::Log::SetMinimumLevel(sb::LogLevel::Error);
    const int count = static_cast<int>(state.range(0));
    const fs::path root = WriteGame(count);
    int frames = 0;
    for (auto _ : state) {
        // The world is made inside the timed loop, so clearing the data folder and installing the
        // services count towards the result.
        auto world = MakeWorld(root, false, count);
        frames = 0;
        // Index 1 is the level scene registered in MakeWorld. The limit of 600 frames ends a
        // start-up that never gets there, which is then reported as an error.
        while (world->ActiveSceneIndex() != 1 && frames < 600) {
            world->StepFrames(1);
            ++frames;
        }
        if (world->ActiveSceneIndex() != 1) state.SkipWithError("the level scene did not load");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupToLevelScene)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_ChooseTrackInLoopMode(benchmark::State& state) {
    sb::Log::SetMinimumLevel(sb::LogLevel::Error);
    const int count = static_cast<int>(state.range(0));
    const fs::path root = WriteGame(count);
    // Built once and outside the timing. With every track marked as opened, LoadCurrent has the
    // whole catalogue to choose from.
    auto world = MakeWorld(root, true, count);
    for (int i = 0; i < 3; ++i)
        world->StepFrames(1);  // the catalogue is read and the first choice made
    sb::LevelsSystem* levels = sb::LevelsSystem::Instance();
    // Checked before the timed loop, since LoadCurrent is called through this pointer and its cost
    // means little without a catalogue that has been read.
    if (!levels || !levels->CurrentLevelDataset()) {
        state.SkipWithError("start-up did not choose a track");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(levels->LoadCurrent());
    state.counters["tracks"] = count;
}
BENCHMARK(BM_ChooseTrackInLoopMode)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
