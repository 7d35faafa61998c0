// A small game on disk and a world that starts it through real scene loads on the virtual clock: a
// catalogue of tracks written to a scratch assets folder (each with a short silent clip), a data
// folder whose preferences can be seeded before start, the real loader scene, and a stand-in level
// scene (main camera, screen manager with recording screens for every key of the run, a sound service
// with a "Win" sound, and the managers: game manager and skin manager). Shared by the start-up and the
// game manager tests.
#pragma once
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/GameContentService.h"
#include "content/LoaderScene.h"
#include "economy/SkinManager.h"
#include "game/SingletonManager.h"
#include "gameplay/GameManager.h"
#include "levels/LevelsSystem.h"
#include "levels/PlayerCatalogue.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/render/Camera.h"
#include "services/SoundManager.h"
#include "support/TestScratch.h"
#include "ui/framework/AnimatedScreen.h"
#include "ui/framework/ScreenTemplateParts.h"
#include "ui/framework/ScreenTemplateRegistry.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/framework/ViewsStorage.h"

namespace sb::testing {

// A screen that only remembers its key and the data it was shown with.
class KeyedScreen final : public AnimatedScreen {
public:
    std::string key;
    std::any data;
    std::string_view ScreenKey() const override { return key; }
    std::string_view TypeName() const override { return "KeyedScreen"; }

protected:
    void OnDataSet(const std::any& d) override { data = d; }
    void InitializeButtons() override {}
    void DeinitializeButtons() override {}
};

inline const std::vector<std::string>& RunScreenKeys() {
    static const std::vector<std::string> keys = {"Ingame", "MainMenu",    "Shop",  "Win",
                                                  "Lose",   "PauseScreen", "Lucky", "Character"};
    return keys;
}

// One catalogue slot: a track (GUID, title), a missing entry (null) or a reference to a file that does
// not load.
struct Slot {
    enum class Kind { Track, Missing, Broken } kind = Kind::Track;
    std::string guid;
    static Slot Track(std::string guid) { return {Kind::Track, std::move(guid)}; }
    static Slot Missing() { return {Kind::Missing, ""}; }
    static Slot Broken(std::string name) { return {Kind::Broken, std::move(name)}; }
};

class StartupFixture : public ::testing::Test {
protected:
    struct Report {
        float value;
        double time;
    };

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ =
            sb::test::ScratchRoot() / "startup" / (std::string(info->test_suite_name()) + "." + info->name());
        ResetDisk();
    }
    // Ends the world and starts again from empty folders (for tables of start-ups in one test).
    void ResetDisk() {
        world_.reset();
        reports_.clear();
        log_.Clear();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(assets() / "Levels");
        std::filesystem::create_directories(assets() / "Music");
        std::filesystem::create_directories(data());
        WriteSilentWav(assets() / "Music" / "tone.wav", 0.25);
    }
    void TearDown() override {
        world_.reset();
        // Nothing else holds the scratch folders; keep them only when the test failed.
        if (!HasFailure()) std::filesystem::remove_all(root_);
    }

    std::filesystem::path assets() const { return root_ / "assets"; }
    std::filesystem::path data() const { return root_ / "data"; }

    // ---- the game on disk ----
    static std::string TrackFile(const std::string& guid) { return "Levels/" + guid + ".json"; }

    void WriteTrack(const std::string& guid, size_t platforms = 1) {
        nlohmann::json list = nlohmann::json::array();
        for (size_t i = 0; i < platforms; ++i)
            list.push_back({{"Type", "Simple"}, {"X", 0}, {"Z", 4.0 * static_cast<double>(i)}});
        nlohmann::json track = {{"SongName", "Song " + guid},
                                {"AudioClipRef", "Music/tone.wav"},
                                {"SongDifficulty", "Easy"},
                                {"Sprite", nullptr},
                                {"BPM", 120},
                                {"SpeedScale", 4},
                                {"StyleSettings", "Styles/Test.json"},
                                {"PaymentMode", "Coins"},
                                {"Cost", 0},
                                {"PlatformSettings", list},
                                {"ScoreBalls", nlohmann::json::array()},
                                {"GUID", guid}};
        std::ofstream(assets() / TrackFile(guid)) << track.dump(2);
    }

    void WriteCatalogue(const std::vector<Slot>& slots) {
        nlohmann::json list = nlohmann::json::array();
        for (const Slot& s : slots) {
            switch (s.kind) {
                case Slot::Kind::Track:
                    if (!std::filesystem::exists(assets() / TrackFile(s.guid))) WriteTrack(s.guid);
                    list.push_back(TrackFile(s.guid));
                    break;
                case Slot::Kind::Missing:
                    list.push_back(nullptr);
                    break;
                case Slot::Kind::Broken:
                    std::ofstream(assets() / TrackFile(s.guid)) << "{ \"SongName\": ";  // truncated JSON
                    list.push_back(TrackFile(s.guid));
                    break;
            }
        }
        std::ofstream(assets() / std::string(kLevelsCollectionAsset))
            << nlohmann::json{{"LevelDatasets", list}}.dump(2);
    }
    void WriteCatalogue(std::initializer_list<std::string> guids) {
        std::vector<Slot> slots;
        for (const auto& g : guids)
            slots.push_back(Slot::Track(g));
        WriteCatalogue(slots);
    }

    // Writes preferences into the data folder before the world opens it.
    void SeedPrefs(const std::function<void(PreferencesStore&)>& fill) {
        PreferencesStore store(data());
        store.Open();
        fill(store);
        ASSERT_TRUE(store.Save());
    }

    static void WriteSilentWav(const std::filesystem::path& path, double seconds) {
        const uint32_t rate = 8000;
        const uint32_t frames = static_cast<uint32_t>(seconds * rate);
        const uint32_t bytes = frames * 2;
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        std::vector<char> silence(bytes, 0);
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    }

    // ---- the world ----
    // Builds the world and requests the loader scene (built at the end of the first frame).
    void Start() {
        world_ = std::make_unique<World>();
        world_->Input().SetScreen(1080, 1920);
        world_->SetSceneLoadFrames(sceneLoadFrames_);
        AudioService::Install(*world_, nullptr);
        PreferencesService::Install(*world_, data());
        AssetDatabase::Options options;
        options.mode = AssetWorker::Mode::Inline;
        auto database = std::make_shared<AssetDatabase>(assets(), options);
        database->MountFolder(std::string(PlayerCatalogue::kFolder), data() / PlayerCatalogue::kFolder);
        GameContentService::Install(*world_, std::move(database));
        RegisterTestScreens();
        world_->RegisterScene(
            {0, "Loader", [](World& w) { BuildLoaderScene(w, *GameContentService::Of(w)); }});
        world_->RegisterScene({1, "Level", [this](World& w) { BuildTestLevelScene(w); }});
        world_->LoadScene(0);
    }

    World& world() { return *world_; }
    PreferencesStore& prefs() { return world_->Service<PreferencesService>()->Store(); }
    LevelsSystem* levels() { return LevelsSystem::Instance(); }
    GameManager* game() { return GameManager::Instance(); }
    UiScreenManager* screens() { return UiScreenManager::Instance(*world_); }
    bool Showing(std::string_view key) { return screens() && screens()->IsScreenActive(key); }

    // Steps frames until `done` holds (checked after each frame); false when `maxFrames` ran out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            world_->StepFrames(1);
            if (done()) return true;
        }
        return false;
    }
    // Starts and plays until the level scene is up and has had its first frame.
    void StartToLevelScene() {
        Start();
        ASSERT_TRUE(StepUntil([&] { return world_->ActiveSceneIndex() == 1; })) << Failure();
        world_->StepFrames(1);
    }
    // Starts and records every progress report (value, game time) from the loader scene on.
    void StartRecordingProgress() {
        Start();
        world_->StepFrames(1);  // the loader scene is built at the end of the first frame
        ASSERT_NE(levels(), nullptr);
        levels()->OnProgress.Add([this](float p) { reports_.push_back({p, world_->Time().time}); });
    }
    // The preferences file as it is on disk ("" when there is none).
    std::string PrefsFileText() const {
        std::ifstream in(data() / "prefs.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Failure() { return levels() ? levels()->Failure() : std::string("no levels system"); }
    std::string CurrentGuid() {
        return levels() && levels()->CurrentLevelDataset() ? levels()->CurrentLevelDataset()->GUID : "";
    }

    // Skins the stand-in level scene's skin manager holds.
    std::vector<SkinSettingsPtr> skins_;
    int sceneLoadFrames_ = 3;
    std::vector<Report> reports_;  // before the world: listeners write here until it is gone
    LogCapture log_;

private:
    void RegisterTestScreens() {
        auto& registry = ScreenTemplateRegistry::Of(*world_);
        auto views = std::make_shared<ViewsStorage>();
        for (const std::string& key : RunScreenKeys()) {
            registry.Register("Test/" + key, [key](GameObject& root) {
                BuildScreenRoot(root);
                root.Add<KeyedScreen>().key = key;
            });
            views->animatorScreens.emplace_back("Test/" + key);
        }
        views_ = views;
        winClip_ = AudioClip::FromSamples("Win", 1, 8000, std::vector<float>(800, 0.0f));
    }

    void BuildTestLevelScene(World& w) {
        GameObject& cameraObject = w.CreateObject("Main Camera");
        cameraObject.Add<Camera>().SetMarkedMain(true);

        GameObject& screensObject = w.CreateObject("UiScreenManager");
        UiScreenManager& manager = screensObject.Add<UiScreenManager>();
        manager.SetViewsStorage(views_);
        Camera& uiCamera = w.CreateObject("UiCamera", &screensObject.GetTransform()).Add<Camera>();
        uiCamera.SetRole(CameraRole::Overlay);
        manager.SetUiCamera(&uiCamera);

        GameObject& services = w.CreateObject("Services");
        services.Add<AudioSource>();
        auto sounds = std::make_shared<SoundSettings>();
        SoundData win;
        win.clip = AssetRef("Sounds/Win.wav");
        sounds->soundDatas.push_back(win);
        services.Add<SoundManager>().SetSettings(sounds, {winClip_});

        auto skins = skins_;
        GameObject& managers = w.CreateObject("Managers");
        managers.Add<SingletonManager>().singletonPrefabs = {
            MakeTemplate("GameManager", [](GameObject& r) { r.Add<GameManager>(); }),
            MakeTemplate("SkinManager", [skins](GameObject& r) { r.Add<SkinManager>().SetSkins(skins); }),
        };
    }

    std::filesystem::path root_;
    std::shared_ptr<const ViewsStorage> views_;
    std::shared_ptr<AudioClip> winClip_;

protected:
    std::unique_ptr<World> world_;  // last: destroyed first
};

}  // namespace sb::testing
