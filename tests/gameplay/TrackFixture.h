// A level root built the way the level scene builds it, in a bare world on the virtual clock: a game
// manager and a score manager, a level root carrying the scroll, the music player and the builder with
// a LevelEditor naming the track under test, and stand-in templates (one per platform kind, the
// barrier, the finish with coins, two decals and a score ball) made of plain objects. Each test writes
// the design it needs and builds.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/LevelEditor.h"
#include "gameplay/LevelMovement.h"
#include "gameplay/Platform.h"
#include "gameplay/PlatformFinish.h"
#include "gameplay/PlatformMoved.h"
#include "gameplay/PlatformRider.h"
#include "gameplay/PlatformSlide.h"
#include "gameplay/PlatformTrigger.h"
#include "gameplay/ScoreBall.h"
#include "gameplay/ScoreManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEngine.h"

namespace sb::testing {

// Records what platforms ask of the ball.
class RecordingRider final : public PlatformRider {
public:
    std::vector<std::string> calls;
    void SimpleJump() override { calls.push_back("jump"); }
    void SetSlide() override { calls.push_back("slide"); }
    void SetPlatformMoved(Platform&) override { calls.push_back("moved"); }
};

inline PlatformSetting At(float z, PlatformType type = PlatformType::Simple, float length = 0, float x = 0) {
    PlatformSetting s;
    s.Type = type;
    s.X = x;
    s.Z = z;
    s.Length = length;
    return s;
}

class TrackFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int kFinishCoins = 12;

    TrackFixture() { NewWorld(); }

    // Starts again in a fresh world with its game manager and score manager (for tables of cases).
    void NewWorld() {
        world_.reset();
        world_ = std::make_unique<World>();
        TweenEngine::Install(*world_);
        world_->CreateObject("GameManager").Add<GameManager>();
        world_->CreateObject("ScoreManager").Add<ScoreManager>();
        level_ = nullptr;
    }
    World& world() { return *world_; }

    static void WriteSilentWav(const std::filesystem::path& path, double seconds) {
        const uint32_t rate = 8000;
        const auto frames = static_cast<uint32_t>(seconds * rate);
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

    template <class T>
    static TemplatePtr PlatformTemplateOf(std::string name, PlatformType kind) {
        return MakeTemplate(std::move(name), [kind](GameObject& root) {
            root.Add<MeshFilter>();
            root.Add<MeshRenderer>();
            root.Add<T>().PlatformType = kind;
        });
    }
    static TemplatePtr SlideTemplate() {
        return MakeTemplate("Slide", [](GameObject& root) {
            World& w = root.GetWorld();
            GameObject& body = w.CreateObject("Body", &root.GetTransform());
            auto& slide = root.Add<PlatformSlide>();
            slide.PlatformType = PlatformType::Slide;
            for (int i = 0; i < 3; ++i) {
                GameObject& part = w.CreateObject("Part", &body.GetTransform());
                slide._meshFilters.push_back(&part.Add<MeshFilter>());
                part.Add<MeshRenderer>();
            }
            GameObject& end = w.CreateObject("End", &root.GetTransform());
            auto& trigger = end.Add<PlatformTrigger>();
            trigger.PlatformType = PlatformType::None;
            trigger.ScaleTransform = &body.GetTransform();
            slide._trigger = &trigger;
        });
    }
    static TemplatePtr FinishTemplate() {
        return MakeTemplate("Finish", [](GameObject& root) {
            auto& finish = root.Add<PlatformFinish>();
            finish.PlatformType = PlatformType::Finish;
            for (int i = 0; i < kFinishCoins; ++i) {
                GameObject& coin = root.GetWorld().CreateObject("Coin", &root.GetTransform());
                finish._coinsTransforms.push_back(&coin.GetTransform());
            }
        });
    }

    // Builds the level root over `design` (score balls at `balls`) and runs its first frame.
    LevelConfig& Build(std::vector<PlatformSetting> design, std::vector<Vector3> balls = {},
                       float spawnDistance = 10) {
        auto track = std::make_shared<LevelDataset>();
        track->SongName = "Test";
        track->BPM = 120;
        track->SpeedScale = 4;  // 8 units per second
        track->PlatformSettings = std::move(design);
        track->ScoreBalls = std::move(balls);
        track->GUID = "T";
        track_ = track;
        {
            World::BuildScope scope(*world_);
            GameObject& root = world_->CreateObject("Level");
            root.Add<LevelEditor>().LevelDataset = track_;
            movement_ = &root.Add<LevelMovement>();
            music_ = &root.Add<AudioSource>();
            LevelConfig& level = root.Add<LevelConfig>();
            level._spawnDistance = spawnDistance;
            level._prefabs = {
                {PlatformType::Simple, PlatformTemplateOf<Platform>("Simple", PlatformType::Simple)},
                {PlatformType::Moved, PlatformTemplateOf<PlatformMoved>("Moved", PlatformType::Moved)},
                {PlatformType::Slide, SlideTemplate()}};
            level._barierTriggerPrefab = MakeTemplate(
                "Barrier", [](GameObject& r) { r.Add<Platform>().PlatformType = PlatformType::None; });
            level._finishPrefab = FinishTemplate();
            level._decalPointPrefab = MakeTemplate("Point", [](GameObject&) {});
            level._decalFootPrefab = MakeTemplate("Foot", [](GameObject&) {});
            level._ballPrefab = MakeTemplate("Ball", [](GameObject& r) { r.Add<ScoreBall>(); });
            level_ = &level;
        }
        return *level_;
    }

    // World z of every live platform, in list order.
    std::vector<float> LiveZ() const {
        std::vector<float> z;
        for (size_t i = 0; i < level_->LivePlatformCount(); ++i)
            z.push_back(level_->LivePlatform(i)->GetTransform().Position().z);
        return z;
    }
    Transform& Root() { return level_->GetTransform(); }
    void MoveRootTo(float z) { Root().SetPosition({0, 0, z}); }

    std::unique_ptr<World> world_;
    std::shared_ptr<const LevelDataset> track_;
    LevelConfig* level_ = nullptr;
    LevelMovement* movement_ = nullptr;
    AudioSource* music_ = nullptr;
};

}  // namespace sb::testing
