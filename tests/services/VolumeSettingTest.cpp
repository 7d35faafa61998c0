// The player's music and effects volumes: what a stored (or hand-edited) value reads as, and how the
// volumes and the sound switch reach the samples the mixer puts out.
#include "services/VolumeSetting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "services/ServicesTestWorld.h"
#include "services/SoundManager.h"

namespace sb {
namespace {

// Volumes are checked at both ends: the percentages the service reports and stores, and the
// samples the mixer renders. Clips of constant level make the output plain arithmetic, as each
// playing clip adds its level times its bus volume. The song and the effect have different levels,
// so a sum shows which bus changed. A test may fill the store first, then calls Wake to create the
// service, and starts the song with PlayMusic if it needs output.
constexpr float kMusicLevel = 0.5f;    // every sample of the test song
constexpr float kEffectLevel = 0.25f;  // every sample of test::TestClip

// A sound service woken over what the store already holds, a UI sound, and a song on the music bus.
struct VolumeScene : test::ServicesTestWorld {
    // Kept apart from construction so that a test can write preferences before the service exists.
    // The other members that use sound or music need this call first, as both pointers are null
    // until then.
    void Wake() {
        World::BuildScope scope(world);
        sound = &world.CreateObject("Services").Add<SoundManager>();
        auto settings = std::make_shared<SoundSettings>();
        settings->soundDatas.push_back({AssetRef("Sounds/UI.wav"), 1, 1, ""});
        sound->SetSettings(std::move(settings), {test::TestClip("UI")});
        music = &world.CreateObject("Music").Add<AudioSource>();
    }
    void PlayMusic() {
        music->SetBus(AudioBus::Music);
        // One second at 48000 samples per second, looped, so the song cannot run out however many
        // frames are rendered.
        music->SetClip(AudioClip::FromSamples("song", 1, 48000, std::vector<float>(48000, kMusicLevel)));
        music->SetLoop(true);
        music->Play();
    }
    AudioMixer& Mixer() { return world.Service<AudioService>()->Mixer(); }
    // The left channel of the next frame the mixer puts out (every frame is alike here).
    float Out() {
        // The filler is a value the mix cannot reach here, so a frame left unwritten fails the
        // comparison.
        float frame[2] = {-7, -7};
        Mixer().Render(frame, 1);
        return frame[0];
    }

    SoundManager* sound = nullptr;
    AudioSource* music = nullptr;
};

TEST(VolumeSetting, AStoredValueReadsAsAClampedPercentageAndABadOneIsSaid) {
    struct Case {
        const char* name;
        std::optional<PreferenceValue> stored;  // under both keys; none: never set
        int reads;
        bool logged;
    };
    const Case cases[] = {
        {"never set", std::nullopt, 100, false},  {"below the range", std::int32_t{-5}, 0, true},
        {"silent", std::int32_t{0}, 0, false},    {"half", std::int32_t{50}, 50, false},
        {"full", std::int32_t{100}, 100, false},  {"above the range", std::int32_t{250}, 100, true},
        {"text", std::string("loud"), 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VolumeScene scene;
        for (std::string_view key : {VolumeSetting::kMusicKey, VolumeSetting::kEffectsKey}) {
            if (!c.stored) continue;
            // The variant's type picks the setter, so a text value is really stored as text under
            // a key that should hold a number.
            if (const auto* n = std::get_if<std::int32_t>(&*c.stored))
                scene.Prefs().SetInt(key, *n);
            else
                scene.Prefs().SetString(key, std::get<std::string>(*c.stored));
        }
        // Opened before Wake, and no frame is stepped afterwards, so the volumes must be read and
        // any warning logged while the service is being created.
        LogCapture log;
        scene.Wake();
        EXPECT_EQ(scene.sound->MusicVolume(), c.reads);
        EXPECT_EQ(scene.sound->EffectsVolume(), c.reads);
        EXPECT_FLOAT_EQ(scene.Mixer().BusVolume(AudioBus::Music), float(c.reads) / 100);
        EXPECT_FLOAT_EQ(scene.Mixer().BusVolume(AudioBus::Effects), float(c.reads) / 100);
        // The same bad value sits under both keys, hence two warnings.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.logged ? 2u : 0u) << "one line per bad key";
        EXPECT_EQ(log.Contains(LogLevel::Warning, "\"MUSIC_VOLUME\""), c.logged);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "\"SFX_VOLUME\""), c.logged);
        if (c.stored) {
            // For example, a stored 250 reads as 100 but is still 250 in the store.
            EXPECT_EQ(scene.Prefs().Values().at("MUSIC_VOLUME"), *c.stored)
                << "reading leaves the stored value as it was";
        }
    }
}

TEST(VolumeSetting, TheMixerPutsOutMusicAndEffectsAtTheirVolumes) {
    VolumeScene scene;
    scene.Wake();
    scene.world.StepFrames(1);
    scene.PlayMusic();
    EXPECT_FLOAT_EQ(scene.Out(), kMusicLevel) << "full volume by default";

    scene.sound->SetMusicVolume(50);
    EXPECT_FLOAT_EQ(scene.Out(), kMusicLevel * 0.5f) << "heard at once, on the song already playing";
    scene.sound->SetEffectsVolume(20);
    scene.sound->PlaySound(SoundEnum::UI);
    // The song gives 0.5 * 0.5 = 0.25 and the effect 0.25 * 0.2 = 0.05, so the sum is 0.30. With
    // effects at 0 it falls back to 0.25.
    EXPECT_FLOAT_EQ(scene.Out(), kMusicLevel * 0.5f + kEffectLevel * 0.2f);
    scene.sound->SetEffectsVolume(0);
    EXPECT_FLOAT_EQ(scene.Out(), kMusicLevel * 0.5f) << "the effects bus alone goes quiet";

    scene.sound->SetEffectsVolume(20);
    // The switch mutes the output without touching the volumes, which is why 0.30 returns when it
    // is turned on again.
    scene.sound->SetIsActive(false);
    EXPECT_FLOAT_EQ(scene.Out(), 0.0f) << "the sound switch silences both";
    EXPECT_EQ(scene.sound->MusicVolume(), 50);
    EXPECT_TRUE(scene.music->IsPlaying()) << "the song goes on unheard: the run's clock follows it";
    scene.sound->SetIsActive(true);
    EXPECT_FLOAT_EQ(scene.Out(), kMusicLevel * 0.5f + kEffectLevel * 0.2f) << "and back as they were set";

    // The fallback of -1 is not a possible volume, so a key that was not written cannot pass.
    EXPECT_EQ(scene.Prefs().GetInt("MUSIC_VOLUME", -1), 50);
    EXPECT_EQ(scene.Prefs().GetInt("SFX_VOLUME", -1), 20);
    EXPECT_FALSE(std::filesystem::exists(scene.Prefs().FilePath())) << "kept like the switch: no flush";
}

TEST(VolumeSetting, AVolumeOutsideTheRangeIsStoredAtItsEnd) {
    VolumeScene scene;
    scene.Wake();
    struct Case {
        int asked, kept;
    };
    // The two integer limits check that clamping holds at the extremes of the type. One scene
    // serves all cases, since each call replaces the value before it: 140 is kept as 100, then -3
    // as 0.
    for (const Case c :
         {Case{140, 100}, Case{-3, 0}, Case{INT32_MIN, 0}, Case{INT32_MAX, 100}, Case{37, 37}}) {
        SCOPED_TRACE(c.asked);
        scene.sound->SetMusicVolume(c.asked);
        scene.sound->SetEffectsVolume(c.asked);
        EXPECT_EQ(scene.sound->MusicVolume(), c.kept);
        EXPECT_EQ(scene.Prefs().GetInt("MUSIC_VOLUME", -1), c.kept);
        EXPECT_EQ(scene.Prefs().GetInt("SFX_VOLUME", -1), c.kept);
        // The bus gets the clamped value as a fraction, so 37 becomes 0.37 and 140 becomes 1.
        EXPECT_FLOAT_EQ(scene.Mixer().BusVolume(AudioBus::Effects), float(c.kept) / 100);
    }
}

}  // namespace
}  // namespace sb
