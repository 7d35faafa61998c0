// The sound service: the sound switch and the vibration gate, one source cut off by the next sound,
// sounds filed by override or clip name, random pitch, registration and missing sounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "services/ServicesTestWorld.h"
#include "services/SoundManager.h"

namespace sb {
namespace {

// Each test describes its sounds as short entries, which SoundScene turns into settings and
// matching in-memory clips for a real SoundManager. One frame is stepped to start the service,
// then sounds are played and the results read from its single audio source, the preferences store,
// the haptics counter or the log. The registration tests and the early-caller test build their
// worlds by hand, because there the order of creation or a missing clip is the point.
struct Sound {
    const char* clip;      // the clip's asset name
    const char* override;  // overrideEnumName
    float volume = 1;
    float pitch = 1;
};

// A sound service over in-memory clips, one per entry of `sounds`, in that order.
struct SoundScene : test::ServicesTestWorld {
    explicit SoundScene(std::vector<Sound> sounds = {{"UI", ""}, {"Buy", ""}, {"Coin", ""}}) {
        auto settings = std::make_shared<SoundSettings>();
        std::vector<std::shared_ptr<AudioClip>> clips;
        // Settings and clips are filled in the same pass, so entry i of one belongs to entry i of
        // the other. An empty override leaves the sound filed under its clip name.
        for (const Sound& s : sounds) {
            settings->soundDatas.push_back(
                {AssetRef(std::string("Sounds/") + s.clip + ".wav"), s.volume, s.pitch, s.override});
            clips.push_back(test::TestClip(s.clip));
        }
        // The scope lasts until the constructor returns, so the service has its settings and clips
        // before building ends.
        World::BuildScope scope(world);
        sound = &world.CreateObject("Services").Add<SoundManager>();
        sound->SetSettings(std::move(settings), std::move(clips));
    }
    AudioSource& Source() { return *sound->Source(); }
    // The clip the source is playing, or "" when it is silent.
    std::string Playing() { return Source().IsPlaying() ? Source().Clip()->Name() : std::string(); }

    // Not owned: the component belongs to the world's "Services" object.
    SoundManager* sound = nullptr;
};

TEST(SoundManagerSwitch, SoundAndVibrationFollowTheStoredSwitches) {
    struct Case {
        const char* name;
        std::optional<std::string> isSound;  // "IS_SOUND" in the store (none: never set)
        std::optional<std::string> vibro;    // "VIBRO"
        bool sounds;
        bool vibrates;
    };
    const Case cases[] = {
        {"fresh store: both on", std::nullopt, std::nullopt, true, true},
        {"sound off: silent and still", "False", "True", false, false},
        {"vibration off: sound only", "True", "False", true, false},
        {"hand-edited values keep the default", "yes", "maybe", true, true},
        {"any case of False is off", "false", "FALSE", false, false},
        {"white space around the word is ignored", " False\t", "\nfalse ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case also empties the scratch folder, so no switch carries over from the
        // case before.
        SoundScene scene;
        // The service already exists here, so the test requires that the switches are not fixed at
        // its creation.
        if (c.isSound) scene.Prefs().SetString("IS_SOUND", *c.isSound);
        if (c.vibro) scene.Prefs().SetString("VIBRO", *c.vibro);
        scene.world.StepFrames(1);
        EXPECT_EQ(scene.sound->IsActive(), c.sounds);
        scene.sound->PlaySound(SoundEnum::UI);
        EXPECT_EQ(scene.Playing(), c.sounds ? "UI" : "");
        // In the "sound off" case VIBRO is "True" and still nothing vibrates: vibration needs both
        // switches on.
        EXPECT_EQ(scene.Vibrations(), c.vibrates ? 1 : 0);
    }
}

TEST(SoundManagerSwitch, OnlyTheUiSoundVibrates) {
    SoundScene scene;
    scene.world.StepFrames(1);
    scene.sound->PlaySound(SoundEnum::Buy);
    // The random pitch call does not vibrate even for the UI sound; the plain PlaySound call does.
    scene.sound->PlaySoundRandomPitch(SoundEnum::UI, 0.9f, 1.1f);
    EXPECT_EQ(scene.Vibrations(), 0);
    scene.sound->PlaySound(SoundEnum::UI);
    EXPECT_EQ(scene.Vibrations(), 1);
}

TEST(SoundManagerSwitch, SwitchIsWrittenToTheStoreAsTextWithoutSaving) {
    SoundScene scene;
    scene.world.StepFrames(1);
    scene.sound->SetIsActive(false);
    EXPECT_EQ(scene.Prefs().GetString("IS_SOUND", ""), "False");
    // The scratch folder started empty, so a file here could only come from a save.
    EXPECT_FALSE(std::filesystem::exists(scene.Prefs().FilePath())) << "no explicit flush";
    scene.sound->PlaySound(SoundEnum::Coin);
    EXPECT_EQ(scene.Playing(), "");
    scene.sound->SetIsActive(true);
    EXPECT_EQ(scene.Prefs().GetString("IS_SOUND", ""), "True");
    scene.sound->PlaySound(SoundEnum::Coin);
    EXPECT_EQ(scene.Playing(), "Coin");
}

TEST(SoundManagerPlayback, SecondSoundOfAFrameCutsOffTheFirst) {
    SoundScene scene;
    AudioMixer& mixer = scene.world.Service<AudioService>()->Mixer();
    scene.world.StepFrames(1);
    scene.sound->PlaySound(SoundEnum::Buy);
    // No frame is stepped between the two calls, so the cut-off must not depend on an update in
    // between.
    scene.sound->PlaySound(SoundEnum::Coin);
    scene.world.StepFrames(1);
    EXPECT_EQ(scene.Playing(), "Coin");
    EXPECT_EQ(mixer.VoicesInUse(), 1);

    // The same sound again restarts it rather than layering a second voice.
    scene.world.StepFrames(6);
    const double before = scene.Source().Time();
    scene.sound->PlaySound(SoundEnum::Coin);
    EXPECT_LT(scene.Source().Time(), before);
    EXPECT_EQ(mixer.VoicesInUse(), 1);
}

TEST(SoundManagerPlayback, SoundsAreFiledByOverrideNameElseClipNameAndTheLaterEntryWins) {
    // Volume and pitch differ between entries so that leftovers show. After Ding at 0.5 and 1.25,
    // Click must bring both back to 1, and Buy must take 0.75 from the later entry.
    SoundScene scene({{"Ding", "Coin", 0.5f, 1.25f},  // filed as Coin
                      {"Click", "UI"},
                      {"Buy", ""},
                      {"Kaching", "Buy", 0.75f}});  // a later Buy replaces the clip named Buy
    scene.world.StepFrames(1);
    struct Case {
        SoundEnum sound;
        const char* clip;
        float volume;
        float pitch;
    };
    for (const Case c : {Case{SoundEnum::Coin, "Ding", 0.5f, 1.25f}, Case{SoundEnum::UI, "Click", 1, 1},
                         Case{SoundEnum::Buy, "Kaching", 0.75f, 1}}) {
        SCOPED_TRACE(c.clip);
        scene.sound->PlaySound(c.sound);
        EXPECT_EQ(scene.Playing(), c.clip);
        EXPECT_FLOAT_EQ(scene.Source().Volume(), c.volume);
        EXPECT_FLOAT_EQ(scene.Source().Pitch(), c.pitch);
    }
}

TEST(SoundManagerPlayback, UnknownSoundIsReportedAndLeavesTheSourceAlone) {
    SoundScene scene;
    scene.world.StepFrames(1);
    scene.sound->PlaySound(SoundEnum::Buy);
    LogCapture log;
    // Win is a valid enum value, but the default scene has no entry for it.
    scene.sound->PlaySound(SoundEnum::Win);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SoundData 'Win' Not Found!"));
    EXPECT_EQ(scene.Playing(), "Buy");
}

TEST(SoundManagerPlayback, RandomPitchStaysWithinTheRangeAndKeepsTheVolume) {
    SoundScene scene({{"Coin", "", 0.6f, 1}});
    scene.world.StepFrames(1);
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float lowest = 10, highest = 0;
    for (int i = 0; i < 100; ++i) {
        scene.sound->PlaySoundRandomPitch(SoundEnum::Coin, 0.8f, 1.2f);
        lowest = std::min(lowest, scene.Source().Pitch());
        highest = std::max(highest, scene.Source().Pitch());
        EXPECT_FLOAT_EQ(scene.Source().Volume(), 0.6f);
    }
    EXPECT_GE(lowest, 0.8f);
    EXPECT_LE(highest, 1.2f);
    // The range is 1.2 - 0.8 = 0.4 wide, with a little slack for float rounding.
    EXPECT_LT(highest - lowest, 0.4f + 1e-6f);
    // If the draws are uniform, 100 of them staying within 0.3 of each other is far less likely
    // than one in a billion, so this does not fail by chance.
    EXPECT_GT(highest - lowest, 0.3f) << "the pitch is drawn, not fixed";
}

TEST(SoundManagerPlayback, SoundAskedForBeforeTheServicesFirstFrameStillPlays) {
    // Another component created earlier plays a sound in its Start, before the service's own Start.
    struct EarlyCaller : Component {
        void Start() override {
            if (auto* s = SoundManager::Instance(GetWorld())) s->PlaySound(SoundEnum::UI);
        }
    };
    test::ServicesTestWorld t;
    World& world = t.world;
    // Created before the service on purpose: the caller's Start must run first for the test to
    // mean anything.
    world.CreateObject("Menu").Add<EarlyCaller>();
    auto settings = std::make_shared<SoundSettings>();
    settings->soundDatas.push_back({AssetRef("Sounds/UI.wav"), 1, 1, ""});
    SoundManager& sound = world.CreateObject("Services").Add<SoundManager>();
    sound.SetSettings(settings, {test::TestClip("UI")});
    world.StepFrames(1);
    EXPECT_TRUE(sound.Source()->IsPlaying());
}

TEST(SoundManagerRegistration, OlderInstanceWinsAndAMissingOneIsReported) {
    test::ServicesTestWorld t;
    World& world = t.world;
    {
        // The inner block closes this capture before the instances are created, so it covers just
        // the failed lookup.
        LogCapture log;
        EXPECT_EQ(SoundManager::Instance(world), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "No SoundManager Instance was created in scene"));
    }
    auto& first = world.CreateObject("First").Add<SoundManager>();
    EXPECT_NE(first.Source(), nullptr) << "takes an audio source at creation";
    // Held through a Ref because the object is destroyed during the step; the Ref then tests
    // false, where a plain reference would dangle.
    Ref<GameObject> second = world.CreateObject("Second");
    second->Add<SoundManager>();
    world.StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundManager::Instance(world), &first);
}

TEST(SoundManagerRegistration, ClipThatDidNotLoadIsLeftOutWithAnError) {
    test::ServicesTestWorld t;
    auto settings = std::make_shared<SoundSettings>();
    settings->soundDatas.push_back({AssetRef("Sounds/Win.wav"), 1, 1, ""});
    SoundManager& sound = t.world.CreateObject("Services").Add<SoundManager>();
    // The null takes the clip's place in the list, keeping it in step with the single settings
    // entry.
    sound.SetSettings(settings, {nullptr});
    // Opened after SetSettings, so the error has to be logged during the first frame. The entry is
    // then absent, and playing it gives the ordinary "Not Found" warning.
    LogCapture log;
    t.world.StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "clip 'Sounds/Win.wav' is not loaded"));
    sound.PlaySound(SoundEnum::Win);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SoundData 'Win' Not Found!"));
}

}  // namespace
}  // namespace sb
