// The calibration screen in the shipped game, over a simulated sound card (block-sized cursor steps,
// a drifting crystal): a player tapping at a known latency beyond the card, by Space or by touch,
// gets that latency stored and applied to the run's clock through the screen's own Save; a noisy
// player is asked to try again and nothing is stored; Reset stores 0; the ring pulses on the beat the
// listener hears; the settings panel opens the screen, and Space there taps instead of starting a run.
#include "ui/screens/CalibrationScreen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicClock.h"
#include "platform/audio/SimulatedSoundCard.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "services/AudioOffsetSetting.h"
#include "support/SimulatedTaps.h"
#include "ui/framework/UiScreenManager.h"
#include "ui/screens/ButtonSettings.h"

namespace sb {
namespace {

constexpr double kFineFrame = 1.0 / 240.0;  // fine frames: a tap lands within 2 ms of its moment
constexpr int kRate = AudioMixer::kDefaultSampleRate;

class CalibrationScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data_ = std::filesystem::path(SKYBEAT_TEST_TMP) / "calibration" / info->name();
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
    }
    void TearDown() override {
        world.reset();
        if (!HasFailure()) std::filesystem::remove_all(data_);
    }

    void SeedOffset(int ms) {
        PreferencesStore store(data_);
        store.Open();
        store.SetInt(AudioOffsetSetting::kKey, ms);
        store.Save();
    }
    std::optional<int> OffsetOnDisk() const {
        PreferencesStore store(data_);
        store.Open();
        if (!store.HasKey(AudioOffsetSetting::kKey)) return std::nullopt;
        return store.GetInt(AudioOffsetSetting::kKey, 0);
    }

    // The game as the program starts it, with the card as its sound device, up to the level scene.
    void Start() {
        clock_ = new VirtualClock;
        world = std::make_unique<World>(std::unique_ptr<IClock>(clock_));
        world->Input().SetScreen(1080, 1920);
        auto card = std::make_unique<test::SimulatedSoundCard>(*clock_, 0.002, 512);
        card_ = card.get();
        AudioService::Install(*world, std::move(card));
        RegisterGameScenes(*world, {SKYBEAT_TEST_ASSETS, data_, AssetWorker::Mode::Inline});
        AudioOffsetSetting::Apply(*world, std::nullopt);
        for (int i = 0; i < 4000 && world->ActiveSceneIndex() != 1; ++i)
            Frame();
        ASSERT_EQ(world->ActiveSceneIndex(), 1) << GameSummaryLine(*world);
        Seconds(1);
    }

    // One frame: the card plays up to the frame's time, then the world steps.
    void Frame() {
        clock_->Advance(kFineFrame);
        card_->RunUntil(clock_->Now());
        world->Step();
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kFineFrame + 0.5); i < n; ++i)
            Frame();
    }

    // A touch pressed for a frame and released, at `screen` pixels.
    void TouchAt(Vector2 screen) {
        tracker_.Feed(world->Input(), true, screen);
        Frame();
        tracker_.Feed(world->Input(), false, screen);
        Frame();
        tracker_.Feed(world->Input(), false, screen);
        Frame();
    }
    void Tap(Button* button) {
        ASSERT_NE(button, nullptr);
        std::array<Vector2, 4> c{};
        ASSERT_TRUE(UiRect::Of(button->Owner()).ScreenCorners(c));
        TouchAt((c[0] + c[2]) * 0.5f);
        Seconds(0.1);
    }

    CalibrationScreen* Open() {
        auto* screen = dynamic_cast<CalibrationScreen*>(
            UiScreenManager::Instance(*world)->ShowScreen(CalibrationScreen::kKey));
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        Seconds(0.6);  // the show animation, which blocks input
        EXPECT_TRUE(screen->ClickPlaying());
        // Where the click track's first sample sits on the mixer's cursor.
        const AudioMixer::VoiceTiming timing = Mixer().Timing(screen->ClickVoice());
        clickStart_ = static_cast<double>(timing.cursor) - timing.position * kRate;
        return screen;
    }
    AudioMixer& Mixer() { return world->Service<AudioService>()->Mixer(); }
    // Seconds of the click track the listener hears now: the card's truth, not the game's arithmetic.
    double Heard() const { return (card_->HeardCursor(clock_->Now()) - clickStart_) / kRate; }

    enum class By { Space, Touch };
    // Taps along for `count` beats, each tap on the frame nearest its moment; returns the ring's scale
    // just after the beats and half-way between them, as the listener hears them, for the pulse check.
    struct Pulse {
        float onBeat = 10, halfWay = 0;  // smallest on a beat, largest half-way
    };
    Pulse TapAlong(CalibrationScreen& screen, const test::TapPlayer& player, int count, By by) {
        const int firstBeat = static_cast<int>(std::ceil(Heard() / player.beatSeconds)) + 1;
        const std::vector<double> taps = test::SimulatedTaps(player, count, firstBeat);
        Pulse pulse;
        const Vector2 pad{540, 1500};  // on the ring, off every button
        bool released = true;
        for (size_t next = 0; next < taps.size();) {
            clock_->Advance(kFineFrame);
            card_->RunUntil(clock_->Now());
            const double heard = Heard();
            const bool tapNow = heard + kFineFrame / 2 >= taps[next];
            if (tapNow) ++next;
            if (by == By::Space) {
                world->Input().keyPressedThisFrame[static_cast<size_t>(Key::Space)] = tapNow;
            } else if (tapNow || !released) {
                tracker_.Feed(world->Input(), tapNow, pad);
                released = !tapNow;
            }
            world->Step();
            world->Input().keyPressedThisFrame[static_cast<size_t>(Key::Space)] = false;
            const double phase = std::fmod(heard / player.beatSeconds, 1.0);
            const float scale = screen.GetParts().ring->LocalScale().x;
            // Just after a beat (5..18 ms) and half-way between beats.
            if (phase > 0.008 && phase < 0.03) pulse.onBeat = std::min(pulse.onBeat, scale);
            if (std::abs(phase - 0.5) < 0.02) pulse.halfWay = std::max(pulse.halfWay, scale);
        }
        tracker_.Feed(world->Input(), false, pad);
        Frame();
        return pulse;
    }

    // Plays a long silent track on the run's clock and returns how far the run stands behind the music
    // the listener hears, after three seconds.
    double RunClockLag() {
        std::vector<float> silence(static_cast<size_t>(2 * kRate * 20), 0.0f);
        AudioSource& music = world->CreateObject("Music").Add<AudioSource>();
        music.SetClip(AudioClip::FromSamples("Silence", 2, kRate, std::move(silence)));
        MusicClock& run = *world->Service<MusicClock>();
        run.Follow(music);
        music.Play();
        Frame();
        const AudioMixer::VoiceTiming timing = Mixer().Timing(music.Voice());
        const double start = static_cast<double>(timing.cursor) - timing.position * kRate;
        Seconds(3);
        const double heard = (card_->HeardCursor(clock_->Now()) - start) / kRate;
        return heard - run.Position();
    }

    std::unique_ptr<World> world;

private:
    std::filesystem::path data_;
    VirtualClock* clock_ = nullptr;
    test::SimulatedSoundCard* card_ = nullptr;
    PointerTouchTracker tracker_;
    double clickStart_ = 0;
};

TEST_F(CalibrationScreenTest, TapsAtAKnownLatencyAreStoredAndMoveTheRunsClock) {
    struct Case {
        int latencyMs;
        By by;
    };
    for (const Case c :
         {Case{0, By::Space}, Case{40, By::Touch}, Case{120, By::Space}, Case{250, By::Touch}}) {
        SCOPED_TRACE("latency " + std::to_string(c.latencyMs) + " ms");
        SeedOffset(-70);  // an earlier calibration: the taps are timed without it
        Start();
        CalibrationScreen* screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetParts().currentText->Text(), "-70 ms");
        test::TapPlayer player;
        player.latencySeconds = c.latencyMs / 1000.0;
        player.seed = static_cast<uint32_t>(c.latencyMs + 1);
        const Pulse pulse = TapAlong(*screen, player, 24, c.by);
        EXPECT_EQ(screen->Calibration().TapCount(), 24u);
        EXPECT_GT(pulse.onBeat, 1.15f) << "the ring swells on the beat the listener hears";
        EXPECT_LT(pulse.halfWay, 1.02f);

        Tap(screen->GetParts().saveButton);
        const std::optional<int> stored = OffsetOnDisk();
        ASSERT_TRUE(stored.has_value()) << "saved to the preferences file";
        EXPECT_NEAR(*stored, c.latencyMs, 5);
        EXPECT_EQ(world->Service<MusicClock>()->OffsetMilliseconds(), *stored) << "applied at once";
        EXPECT_EQ(screen->GetParts().currentText->Text(),
                  (*stored > 0 ? "+" : "") + std::to_string(*stored) + " ms");
        // The card's own lead is the clock's business; what the run's clock adds is the stored offset.
        EXPECT_NEAR(RunClockLag(), *stored / 1000.0, 0.002);
        world.reset();
    }
}

TEST_F(CalibrationScreenTest, ANoisyPlayerIsAskedToTryAgainAndNothingIsStored) {
    SeedOffset(35);
    Start();
    CalibrationScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    test::TapPlayer player;
    player.latencySeconds = 0.12;
    player.jitterSeconds = 0.060;
    TapAlong(*screen, player, 24, By::Space);
    EXPECT_EQ(screen->Calibration().Evaluate().verdict, LatencyCalibration::Verdict::TooUneven);
    Tap(screen->GetParts().saveButton);
    EXPECT_EQ(OffsetOnDisk(), 35);
    EXPECT_EQ(world->Service<MusicClock>()->OffsetMilliseconds(), 35);
    EXPECT_NE(screen->GetParts().statusText->Text().find("Try again"), std::string::npos)
        << screen->GetParts().statusText->Text();
    EXPECT_EQ(screen->Calibration().TapCount(), 0u) << "a fresh try starts from no taps";
}

TEST_F(CalibrationScreenTest, ResetStoresZeroAndClosingStopsTheClicks) {
    SeedOffset(180);
    Start();
    EXPECT_EQ(world->Service<MusicClock>()->OffsetMilliseconds(), 180);
    CalibrationScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetParts().currentText->Text(), "+180 ms");
    Tap(screen->GetParts().resetButton);
    EXPECT_EQ(OffsetOnDisk(), 0);
    EXPECT_EQ(world->Service<MusicClock>()->OffsetMilliseconds(), 0);
    EXPECT_EQ(screen->GetParts().currentText->Text(), "0 ms");
    EXPECT_FALSE(screen->GetParts().saveButton->Interactable()) << "nothing to save before 16 taps";

    const AudioMixer::VoiceId voice = screen->ClickVoice();
    Tap(screen->GetParts().closeButton);
    Seconds(0.5);
    EXPECT_FALSE(UiScreenManager::Instance(*world)->IsScreenActive(CalibrationScreen::kKey));
    EXPECT_FALSE(Mixer().IsPlaying(voice));
}

TEST_F(CalibrationScreenTest, TheSettingsPanelOpensTheScreen) {
    Start();
    ButtonSettings* settings = world->FindFirst<ButtonSettings>();
    ASSERT_NE(settings, nullptr) << "the main menu's settings panel";
    settings->PressSettings();
    Seconds(0.6);
    std::vector<Button*> buttons;
    settings->Owner().FindAllInChildren<Button>(buttons);
    Button* open = nullptr;
    for (Button* b : buttons)
        if (b->Owner().Name() == "Calibration") open = b;
    Tap(open);
    Seconds(0.6);
    auto* screen =
        UiScreenManager::Instance(*world)->GetActiveScreen<CalibrationScreen>(CalibrationScreen::kKey);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->ClickPlaying());

    // Space is the calibration's tap, not the menu's start beneath it.
    world->Input().keyPressedThisFrame[static_cast<size_t>(Key::Space)] = true;
    Frame();
    world->Input().keyPressedThisFrame[static_cast<size_t>(Key::Space)] = false;
    Seconds(1);
    EXPECT_EQ(screen->Calibration().TapCount(), 1u);
    EXPECT_TRUE(UiScreenManager::Instance(*world)->IsScreenActive("MainMenu")) << "the run did not start";
}

}  // namespace
}  // namespace sb
