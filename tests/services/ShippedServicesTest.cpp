// The shipped effect and sound content, loaded the way the level scene loads it: every effect kind has
// a pre-filled pool and bursts into particles, every sound name plays its clip, and a missing settings
// file leaves both services present but empty, with the problem reported.
#include <gtest/gtest.h>

#include <cmath>

#include "content/effects/SupportServices.h"
#include "platform/core/Log.h"
#include "services/FXManager.h"
#include "services/ServicesTestWorld.h"
#include "services/SoundManager.h"

namespace sb {
namespace {

// The tests build a world over the asset folder, step one frame so the services start, then reach
// them through their Instance lookups. From there they drive the public calls and read back pools,
// particles, textures and the audio source. A log capture, where used, is opened before the scene
// so that messages from loading are caught too. LiveParticles adds up the counts of the systems
// found through the root's owner, because an effect may spread its particles over several systems.
int LiveParticles(ParticleSystem& root) {
    std::vector<ParticleSystem*> systems;
    root.Owner().FindAllInChildren(systems);
    int n = 0;
    for (ParticleSystem* p : systems)
        n += p->ParticleCount();
    return n;
}

// The base is constructed first, so the world already has preferences, audio and haptics when the
// constructor body adds the support services. Assets and effects are members because that call
// needs both of them built.
struct ShippedScene : test::ServicesTestWorld {
    explicit ShippedScene(const std::filesystem::path& assetsDir = SKYBEAT_TEST_ASSETS)
        : assets(assetsDir, {.mode = AssetWorker::Mode::Inline}) {
        AddSupportServices(world, assets, effects);
    }
    AssetDatabase assets;
    EffectTemplateTable effects;
};

TEST(ShippedServices, EveryEffectKindIsPooledAndBurstsIntoParticles) {
    LogCapture log;
    ShippedScene scene;
    scene.world.StepFrames(1);
    FXManager* fx = FXManager::Instance(scene.world);
    ASSERT_NE(fx, nullptr);
    for (const auto& [kind, name] : kFxEnumNames) {
        SCOPED_TRACE(name);
        // The expected count comes from the settings, so a pool can be resized in the content
        // without touching the test. The check for more than zero stops an empty pool from
        // matching a zero setting.
        EXPECT_EQ(fx->IdleCount(name), fx->Settings()->Get(kind).pooledByDefaultCount);
        EXPECT_GT(fx->Settings()->Get(kind).pooledByDefaultCount, 0);
        ParticleSystem* p = fx->SpawnFX(kind, {0, 1, 5}, 1.0f);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->GetMaterial(), nullptr);
        EXPECT_NE(p->GetMaterial()->MainTexture(), nullptr);
        scene.world.StepFrames(3);
        EXPECT_GT(LiveParticles(*p), 0);
    }
    scene.world.StepSeconds(3.0);
    // By now the spawned effects must be back. A lost effect would leave the idle count too low,
    // and a pool that grew would leave it too high.
    for (const auto& [kind, name] : kFxEnumNames) {
        EXPECT_EQ(fx->IdleCount(name), fx->Settings()->Get(kind).pooledByDefaultCount) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(ShippedServices, PerfectLandingRingWidensAndFades) {
    ShippedScene scene;
    scene.world.StepFrames(1);
    ParticleSystem* ring = FXManager::Instance(scene.world)->SpawnFX(FxEnum::PerfectPoint, {}, 1.0f);
    scene.world.StepFrames(1);
    ASSERT_EQ(ring->ParticleCount(), 1);
    // Taken by value, so it keeps the first frame's size and alpha while the live particle goes on
    // changing.
    const Particle start = ring->Particles()[0];
    scene.world.StepSeconds(0.25);
    ASSERT_EQ(ring->ParticleCount(), 1);
    EXPECT_GT(ring->Particles()[0].size, 2 * start.size);
    EXPECT_LT(ring->Particles()[0].color.a, 0.6f * start.color.a);

    // The image is a ring: clear in the middle and outside, bright on the circle.
    const Texture& image = *ring->GetMaterial()->MainTexture();
    // The samples run along the middle row. For a width of 128, c is 64, the bright sample is at
    // 64 + 51 = 115 and the outer one at 127. Using c as the row as well relies on a square image.
    const int c = image.Width() / 2;
    EXPECT_LT(image.GetPixel(c, c).a, 0.05f);
    EXPECT_GT(image.GetPixel(c + int(0.8f * float(c)), c).a, 0.8f);
    EXPECT_LT(image.GetPixel(image.Width() - 1, c).a, 0.05f);
}

TEST(ShippedServices, EverySoundNamePlaysItsOwnClip) {
    LogCapture log;
    ShippedScene scene;
    scene.world.StepFrames(1);
    SoundManager* sound = SoundManager::Instance(scene.world);
    ASSERT_NE(sound, nullptr);
    for (const auto& [value, name] : kSoundEnumNames) {
        SCOPED_TRACE(name);
        sound->PlaySound(value);
        AudioSource& source = *sound->Source();
        ASSERT_NE(source.Clip(), nullptr);
        // The source is shared by all sounds, so comparing names shows that this call changed the
        // clip.
        EXPECT_EQ(source.Clip()->Name(), name);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_GT(source.ClipLength(), 0.05);
        EXPECT_LT(source.ClipLength(), 5.0) << "a short effect, not music";
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(ShippedServices, MissingSettingsFilesAreReportedAndTheServicesStayReachable) {
    LogCapture log;
    ShippedScene scene(test::FreshScratchFolder("services-empty-assets"));
    scene.world.StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Settings/FxSettings.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Settings/SoundSettings.json"));
    FXManager* fx = FXManager::Instance(scene.world);
    SoundManager* sound = SoundManager::Instance(scene.world);
    ASSERT_TRUE(fx && sound);
    // Without settings there is no effect to hand out, and the caller gets null.
    EXPECT_EQ(fx->SpawnFX(FxEnum::Coin, {}, 1.0f), nullptr);
    sound->PlaySound(SoundEnum::Coin);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SoundData 'Coin' Not Found!"));
}

}  // namespace
}  // namespace sb
