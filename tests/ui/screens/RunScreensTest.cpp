// The run's screens in the shipped game on the virtual clock, driven through taps and keys: the HUD's
// score, grade labels, wings countdown and pause button; the lose screen's countdown and paid continue;
// the win screen's record, stars and count-up; the pause screen's restart; the main menu's wing
// button, daily badge, shop cover and zoom-away; the settings switches and volumes; the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ShippedGameScene.h"
#include "content/GameContent.h"
#include "content/RunScreenTemplates.h"
#include "content/ScreenKit.h"
#include "game/StoredSwitch.h"
#include "game/VibrationExtension.h"
#include "gameplay/GhostBall.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LevelDataset.h"
#include "gameplay/PlayerMovement.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TriggerLose.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdk/AdSimulator.h"
#include "platform/sdk/IHaptics.h"
#include "platform/sdk/LocalSdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchReceiver.h"
#include "platform/ui/UiGroup.h"
#include "services/SoundManager.h"
#include "support/RecordingHaptics.h"
#include "ui/screens/ButtonSettings.h"
#include "ui/screens/InGameScreen.h"
#include "ui/screens/LoseScreen.h"
#include "ui/screens/MainMenuScreen.h"
#include "ui/screens/PauseScreen.h"
#include "ui/screens/ShopScreen.h"
#include "ui/screens/SwapSprite.h"
#include "ui/screens/SwitchKnob.h"
#include "ui/screens/WinScreen.h"

namespace sb {
namespace {

// Length of one frame in seconds, about 0.0167. The time checks below allow two or three of these,
// since the tests see the game's state only between whole frames.
constexpr float kFrame = 1.0f / 60.0f;

// Runs a function once, in its next Update: what the game does inside a frame (a fall reported by the
// physics step), before that frame's tweens run.
class RunInUpdate final : public Component {
public:
    // May be left empty: Update then calls nothing and still destroys the object.
    std::function<void()> fn;

protected:
    // The exchange empties fn before the call, so the function cannot run a second time, and it
    // keeps the callable alive in a temporary while it runs. The owner is destroyed afterwards, so
    // each use needs a new object.
    void Update() override {
        if (fn) std::exchange(fn, nullptr)();
        GetWorld().Destroy(Owner());
    }
};

// Fixture for the tests below. A test seeds the store if it needs to, calls Start, and then
// reaches the running game through these helpers. They look the screens and managers up on every
// call, so they stay usable after a second Start, while a pointer a test has kept does not.
class RunScreens : public test::ShippedGameScene {
protected:
    // Setting the hook only stores the lambda. The recorder is created when the hook is run with a
    // world, so haptics stays null until then.
    void SetUp() override {
        ShippedGameScene::SetUp();
        beforeScenes = [this](World& w) {
            // The downcast holds because the object installed on the next line is exactly this
            // type. The world takes ownership through the unique_ptr and the fixture keeps a plain
            // pointer, which must not be used once that world is gone.
            haptics = &static_cast<test::RecordingHaptics&>(
                w.InstallService<IHaptics>(std::make_unique<test::RecordingHaptics>()));
        };
    }
    // Stops the track where it is (what a pause tells the track, the music and the steering), so
    // nothing but the test scores, falls or finishes.
    void Freeze() { Game().OnPause.Raise(true); }
    // fn is set between adding the component and stepping, so the first Update finds it. The one
    // frame stepped here means fn has already run when this returns, and a caller that wants the
    // moment the frame began subtracts kFrame from Now().
    void InUpdate(std::function<void()> fn) {
        world->CreateObject("InUpdate").Add<RunInUpdate>().fn = std::move(fn);
        world->StepFrames(1);
    }

    // Null when the HUD is not among the active screens; the same goes for Menu below, which some
    // tests use to check that the menu is gone.
    InGameScreen* Hud() { return Screens().GetActiveScreen<InGameScreen>("Ingame"); }
    MainMenuScreen* Menu() { return Screens().GetActiveScreen<MainMenuScreen>("MainMenu"); }
    GameManager& Game() { return *GameManager::Instance(); }
    // Virtual time in seconds. It moves with the frames the tests step and not with real time, so
    // differences between two readings can be compared with exact durations.
    double Now() { return world->Time().time; }
    // A press on the menu's start area, away from its buttons.
    void TapToStart() { TapAt({540, 1000}); }
    // One second outlasts both the menu's 0.6 s zoom and the HUD's 0.6 s of delay and fade. The
    // ASSERT leaves only this helper when it fails; the calling test goes on.
    void StartRun() {
        TapToStart();
        Seconds(1);
        ASSERT_FALSE(Screens().IsScreenActive("MainMenu"));
    }
    // Drops the ball into the fall trigger below the track, as a missed landing does; with no wing
    // stored the lose screen comes up in the physics step of the next frame.
    LoseScreen* FallToLose() {
        TriggerLose* trigger = world->FindFirst<TriggerLose>();
        PlayerMovement* ball = world->FindFirst<PlayerMovement>();
        // ASSERT needs a function returning void, so this uses EXPECT and then returns null by
        // hand. Callers assert on the result.
        EXPECT_TRUE(trigger && ball);
        if (!trigger || !ball) return nullptr;
        ball->GetTransform().SetPosition(trigger->GetTransform().Position());
        // Stepping stops at the first frame that shows the screen, so a caller can take Now() -
        // kFrame as the moment it came up. If ten frames pass without it, as when a wing rescues
        // the ball, the result is null.
        for (int i = 0; i < 10 && !Screens().IsScreenActive("Lose"); ++i)
            world->StepFrames(1);
        return Screens().GetActiveScreen<LoseScreen>("Lose");
    }
    // Set again each time the hook runs, so it follows the newest world. Tests compare counts
    // taken before and after an action, not totals.
    test::RecordingHaptics* haptics = nullptr;
    // The flag is up for exactly one frame and is cleared by hand. Left set, it would read as a
    // new press in every later frame, and one Escape would pause and resume in turn.
    void PressKey(Key key) {
        world->Input().keyPressedThisFrame[static_cast<size_t>(key)] = true;
        world->StepFrames(1);
        world->Input().keyPressedThisFrame[static_cast<size_t>(key)] = false;
    }
    // A missing rect gives -1, which none of the expected scales match, so the check fails instead
    // of crashing on null.
    static float ScaleOf(UiRect* r) { return r ? r->GetTransform().LocalScale().x : -1; }
    // A missing label gives a text no check expects, for the same reason.
    static std::string TextOf(Label* l) { return l ? l->Text() : "<none>"; }
};

// ---------------------------------------------------------------- HUD

// The pictures a program draws ahead for the main menu are the very ones its build (or the HUD's,
// built with it) shows (the kit's cached sprites), so drawing them ahead spares the menu's build; the sound
// and vibration switches' "off" pictures are held by the switches, not shown while they are on.
TEST_F(RunScreens, ThePicturesDrawnAheadForTheMainMenuAreTheOnesItShows) {
    Start();
    ASSERT_TRUE(Screens().IsScreenActive("MainMenu"));
    // Sprites are compared by address and not by their pixels: a picture drawn twice would look
    // the same and still have cost the menu's build the work.
    std::vector<const Sprite*> shown;
    world->ForEachObject([&](const GameObject& o) {
        if (const Image* image = o.Find<Image>(); image && image->GetSprite())
            shown.push_back(image->GetSprite().get());
    });
    const std::vector<const Sprite*> held{kit::IconSprite(*world, kit::Icon::SoundOff).get(),
                                          kit::IconSprite(*world, kit::Icon::VibrationOff).get()};
    // Without this an empty list would pass, as the loop below would check nothing.
    ASSERT_GT(MainMenuPictureCount(), 0u);
    for (size_t i = 0; i < MainMenuPictureCount(); ++i) {
        const SpritePtr picture = DrawMainMenuPicture(*world, i);
        ASSERT_NE(picture, nullptr) << i;
        const bool onScreen = std::find(shown.begin(), shown.end(), picture.get()) != shown.end();
        const bool onSwitch = std::find(held.begin(), held.end(), picture.get()) != held.end();
        EXPECT_TRUE(onScreen || onSwitch)
            << "picture " << i << " (" << picture->Name() << ") is not the menu's";
    }
    // One past the last index gives null, so a caller can also walk the list until it ends.
    EXPECT_EQ(DrawMainMenuPicture(*world, MainMenuPictureCount()), nullptr);
}

TEST_F(RunScreens, TheHudWaitsUnseenUnderTheMenuAndFadesInWhenATapStartsTheRun) {
    Start();
    InGameScreen* hud = Hud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(hud->ContentGroup()->Alpha(), 0.0f);
    EXPECT_FALSE(hud->Receiver()->Enabled()) << "no touch reaches the HUD under the menu";

    TapToStart();
    const double tapped = Now();
    EXPECT_TRUE(hud->Receiver()->Enabled());
    // Empty until the first frame with full alpha. The search is capped at 60 frames, one second,
    // so a fade that never ends fails the ASSERT instead of hanging.
    std::optional<double> opaque;
    for (int i = 0; i < 60 && !opaque; ++i) {
        world->StepFrames(1);
        if (hud->ContentGroup()->Alpha() >= 1.0f) opaque = Now();
    }
    ASSERT_TRUE(opaque);
    // The two parts add up to 0.6 s, and the tolerance is three frames, 0.05 s.
    EXPECT_NEAR(*opaque - tapped, 0.6, 3 * kFrame) << "0.1 s delay, 0.5 s fade";
    EXPECT_FALSE(Screens().IsScreenActive("MainMenu")) << "the menu zoomed away";

    // The tap goes to the button's place on the screen, so this also shows that neither the
    // departed menu nor a disabled receiver is in the way.
    Tap(hud->PauseButtonObject()->Find<Button>());
    EXPECT_TRUE(Screens().IsScreenActive("PauseScreen")) << "the HUD takes touches during the run";
}

// Each label hides 0.6 s after it is raised. Perfect is raised at 0 and Great at 0.05 s, so the
// checks fall at 0.35 s, at 0.62 s (Great is 0.57 s old and must still show) and at 0.67 s (Great
// is 0.62 s old and must be hidden).
TEST_F(RunScreens, AGradeLabelReplacesTheOneShownBeforeAndOnlyTheLastHideIsPending) {
    Start();
    StartRun();
    Freeze();
    InGameScreen* hud = Hud();
    ScoreManager& score = *ScoreManager::Instance();
    UiRect* perfect = hud->GradeLabel(ScoreType::Perfect);
    UiRect* great = hud->GradeLabel(ScoreType::Great);
    ASSERT_TRUE(perfect && great);
    EXPECT_EQ(ScaleOf(perfect), 0.0f);

    // Raising the event directly feeds the HUD chosen numbers without going through AddScore, so
    // the texts expected at the end are known.
    score.OnAddScore.Raise(3, ScoreType::Perfect, 2, -1);
    Seconds(0.05f);  // still growing in
    EXPECT_GT(ScaleOf(perfect), 0.0f);
    score.OnAddScore.Raise(4, ScoreType::Great, 1, -1);
    EXPECT_EQ(ScaleOf(perfect), 0.0f) << "hidden at once";
    Seconds(0.3f);
    EXPECT_EQ(ScaleOf(perfect), 0.0f) << "and it does not grow back";
    EXPECT_FLOAT_EQ(ScaleOf(great), 1.0f);
    Seconds(0.27f);  // past the first label's 0.6 s: its hide was cancelled
    EXPECT_FLOAT_EQ(ScaleOf(great), 1.0f);
    Seconds(0.05f);  // past the second's
    EXPECT_EQ(ScaleOf(great), 0.0f);
    // The number in the event is the total to show, not an amount to add: after 3 and then 4 the
    // HUD reads 4, not 7.
    EXPECT_EQ(TextOf(hud->ScoreText()), "4");
    EXPECT_EQ(TextOf(hud->ComboText()), "X1");
}

TEST_F(RunScreens, EveryScoreRestartsTheScorePunchFromRest) {
    Start();
    StartRun();
    Freeze();
    Transform& scoreT = Hud()->ScoreRect()->GetTransform();
    float largest = 0;
    // Starts above any scale the punch can reach, as largest starts below, so the first sample
    // replaces both.
    float smallest = 2;
    for (int i = 0; i < 40; ++i) {
        // A new score every second frame interrupts the punch of the one before. The values run 1,
        // 3, 5 up to 39 at i = 38, which is the number both labels must show at the end.
        if (i % 2 == 0) ScoreManager::Instance()->OnAddScore.Raise(i + 1, ScoreType::Simple, 1, -1);
        world->StepFrames(1);
        largest = std::max(largest, scoreT.LocalScale().x);
        smallest = std::min(smallest, scoreT.LocalScale().x);
    }
    // A punch swings at most 0.4 either side of rest; one that started from a punched scale would not.
    EXPECT_LE(largest, 1.4f + 1e-3f);
    EXPECT_GE(smallest, 0.6f - 1e-3f);
    // By now the last punch, raised in the loop's second to last frame, has had about 0.23 s.
    Seconds(0.2f);
    EXPECT_NEAR(scoreT.LocalScale().x, 1.0f, 1e-4f) << "back at rest once the last punch ends";
    // The score's soft shadow says the same number (a stale "0" would show as a blot behind it).
    std::vector<Label*> labels;
    scoreT.Owner().FindAllInChildren<Label>(labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->Text(), "39");
    EXPECT_EQ(labels[1]->Text(), "39");
}

TEST_F(RunScreens, AWingRescueCountsDownFourOnlyAtItsFirstUpdateThenThreeTwoOne) {
    Start();
    StartRun();
    Freeze();
    InGameScreen* hud = Hud();
    const Color before = hud->WingImage()->GetColor();
    std::vector<std::string> shown;
    std::vector<int> frames;
    // Frames with the same text are folded into one entry: shown holds the texts in order and
    // frames holds how many frames each one stayed.
    auto sample = [&] {
        const std::string text = TextOf(hud->WingTimer());
        if (shown.empty() || shown.back() != text) {
            shown.push_back(text);
            frames.push_back(0);
        }
        ++frames.back();
    };
    // The fall has to happen inside an Update. The countdown then gets its first update in the
    // same frame, which is why 4 is seen in a single sample. A call between frames would not
    // reproduce the order the game has.
    InUpdate([this] { Game().Fall(); });  // the stored wing rescues
    sample();
    ASSERT_TRUE(hud->WingContainer()->ActiveSelf());
    EXPECT_LT(hud->WingImage()->GetColor().a, before.a) << "the wings icon dims";
    // The frame that held the fall has already been stepped, so the start lies one frame back.
    const double start = Now() - kFrame;
    double gone = 0;
    // Capped at 240 frames, 4 s, a second more than the countdown needs. A gone of zero means the
    // container is still shown.
    for (int i = 0; i < 240 && !gone; ++i) {
        world->StepFrames(1);
        if (!hud->WingContainer()->ActiveSelf()) {
            gone = Now() - start;
            break;
        }
        sample();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1"}));
    ASSERT_EQ(frames.size(), 4u);
    // After the single frame of 4, the digits 3, 2 and 1 stay about 60 frames each: 180 frames,
    // the 3 s checked below.
    EXPECT_EQ(frames[0], 1) << "4 is the start value only";
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(frames[size_t(i)], 60, 2);
    EXPECT_NEAR(gone, 3.0, 2 * kFrame);
}

TEST_F(RunScreens, ThePauseButtonHidesWhilePausedOrFallenAndReturnsASecondAfterAResumeOrRespawn) {
    Start();
    StartRun();
    InGameScreen* hud = Hud();
    GameObject* button = hud->PauseButtonObject();
    Game().SetPause(true);
    EXPECT_FALSE(button->ActiveSelf());
    Game().SetPause(false);
    Seconds(0.5f);
    EXPECT_FALSE(button->ActiveSelf());
    // The first resume would have brought the button back 1 s later, halfway through the next
    // wait. Its absence at 1.5 s shows that the second pause dropped that timer.
    Game().SetPause(true);  // paused again before it came back
    Seconds(1);
    EXPECT_FALSE(button->ActiveSelf()) << "the pending return is cancelled";
    Game().SetPause(false);
    // Just over the one second the return takes: 0.05 s, three frames, covers rounding to whole
    // frames.
    Seconds(1.05f);
    EXPECT_TRUE(button->ActiveSelf());
    // Raising the bare events checks the button's own reaction, without a lose screen or an advert
    // between them.
    Game().OnFall.Raise();
    EXPECT_FALSE(button->ActiveSelf());
    Game().OnRespawn.Raise();
    Seconds(1.05f);
    EXPECT_TRUE(button->ActiveSelf());
}

TEST_F(RunScreens, ListenersOfAnEndedHudAreDroppedWithIt) {
    Start();
    StartRun();
    ScoreManager& score = *ScoreManager::Instance();
    // The counts are taken while the HUD lives. Afterwards only a drop is required, not zero, so
    // other objects may keep listening to the same events.
    const size_t withHud = score.OnAddScore.ListenerCount();
    const size_t pauseWithHud = Game().OnPause.ListenerCount();
    Screens().HideAllScreensImmediately({});
    world->StepFrames(1);  // destroyed at the frame's end
    EXPECT_LT(score.OnAddScore.ListenerCount(), withHud);
    EXPECT_LT(Game().OnPause.ListenerCount(), pauseWithHud);
    // Raising every event the HUD listened to reaches nothing that is gone (ASan watches).
    score.OnAddScore.Raise(5, ScoreType::Perfect, 2, 0);
    score.OnAddScoreNormalized.Raise(0.5f);
    Game().OnSaveOnWings.Raise();
    Game().OnPause.Raise(true);
    Game().OnRespawn.Raise();
    Game().OnLevelPreFinish.Raise();
    // Long enough for delayed work to come due, such as the pause button's return one second after
    // a respawn, if any had outlived the HUD.
    Seconds(1.5f);
}

// ---------------------------------------------------------------- lose

TEST_F(RunScreens, TheLoseCountdownEndsAtOneAfterThreeAndAHalfSecondsThenTheReloadFadesIn) {
    // With a wing stored the fall would end in a rescue and the lose screen would not come up, so
    // each lose test clears it before Start.
    Seed([](PreferencesStore& p) { p.SetInt("WINGS", 0); });
    Start();
    StartRun();
    LoseScreen* lose = FallToLose();
    ASSERT_NE(lose, nullptr);
    // FallToLose returns after the frame in which the screen appeared, so that frame's start is
    // the zero of the countdown.
    const double shown = Now() - kFrame;
    std::vector<std::string> digits{TextOf(lose->TimerText())};
    double zeroAt = 0;
    // Ends at the digit 0 or, if it never shows, after 5 s. zeroAt serves as the flag too, since a
    // real time found here is above zero.
    while (Now() - shown < 5 && !zeroAt) {
        world->StepFrames(1);
        const std::string text = TextOf(lose->TimerText());
        // Only changes are recorded, so the list compared below checks the order of the digits and
        // that none is skipped or repeated.
        if (digits.empty() || digits.back() != text) digits.push_back(text);
        if (text == "0") zeroAt = Now() - shown;
        if (!zeroAt) {
            EXPECT_EQ(lose->ReloadGroup()->Alpha(), 0.0f);
        }
    }
    // T + 1 = 4 is only the start value, for the frame the screen came up in.
    EXPECT_EQ(digits, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_NEAR(zeroAt, 3.5, 2 * kFrame);
    EXPECT_NEAR(lose->ProgressBar()->FillAmount(), 0.0f, 1e-4f);
    EXPECT_TRUE(lose->ReloadButton()->IsInteractable());
    // Halfway through the fade the alpha is well above 0.5, so the fade is fast at first and slows
    // down. A quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75, and the wide tolerance leaves room
    // for a frame or two.
    Seconds(0.5f);
    EXPECT_NEAR(lose->ReloadGroup()->Alpha(), 0.75f, 0.1f) << "fading in over 1 s";
    // 1.05 s in all since the countdown ended, just past the end of the one second fade.
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(lose->ReloadGroup()->Alpha(), 1.0f);
}

TEST_F(RunScreens, AContinueRewardedAfterTheCountdownStillRespawnsAndEndsTheScreen) {
    Seed([](PreferencesStore& p) { p.SetInt("WINGS", 0); });
    Start();
    StartRun();
    int respawns = 0;
    Game().OnRespawn.Add([&] { ++respawns; });
    LoseScreen* lose = FallToLose();
    ASSERT_NE(lose, nullptr);
    // Reads as false once the screen is destroyed. The raw pointer could not be tested for that
    // after the tap.
    Ref<LoseScreen> ref(lose);
    // Half a second past the 3.5 s countdown, so the tap surely comes late.
    Seconds(4);
    ASSERT_TRUE(lose->CountdownOver());
    Tap(lose->ContinueButton());
    Seconds(0.5f);
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(Screens().IsScreenActive("Lose"));
    EXPECT_FALSE(ref) << "ended at once";
}

TEST_F(RunScreens, AContinueWithoutARewardLeavesTheCountdownRunning) {
    Seed([](PreferencesStore& p) { p.SetInt("WINGS", 0); });
    Start();
    StartRun();
    int respawns = 0;
    Game().OnRespawn.Add([&] { ++respawns; });
    LoseScreen* lose = FallToLose();
    ASSERT_NE(lose, nullptr);
    auto* ads = dynamic_cast<AdSimulator*>(world->Service<IAdService>());
    ASSERT_NE(ads, nullptr);
    // Makes the next advert fail to display, so the tap below earns no reward.
    ads->FailNextDisplays(1);
    Seconds(0.5f);
    Tap(lose->ContinueButton());
    Seconds(1);
    EXPECT_EQ(respawns, 0);
    ASSERT_TRUE(Screens().IsScreenActive("Lose"));
    EXPECT_FALSE(lose->CountdownOver());
    // The waits add up to 1.5 s at the check above, before the 3.5 s are over, and to 4 s here,
    // after them. Had the failed advert stopped or restarted the countdown, it would not be over
    // yet.
    Seconds(2.5f);
    EXPECT_TRUE(lose->CountdownOver()) << "the countdown went on";
}

// ---------------------------------------------------------------- win

struct WinCase {
    const char* what;
    int32_t state;        // the score manager's star state to reach (-1: one score, no star)
    bool seedHighRecord;  // a stored record the run does not beat
    // Seconds after the screen came up at which each star starts to light. Its size is the number
    // of stars earned, and the stars beyond it must stay dark.
    std::vector<float> starStarts;
    // When the score reaches its final number. With stars it is 0.6 s after the last one starts
    // (0.5 + 0.6 = 1.1, 1.7 + 0.6 = 2.3); with none it is 0.5 s.
    float countUp;
};

// Each case plays its own game to the finish, then samples the win screen every frame for the
// first moment each star lights and the full score shows.
TEST_F(RunScreens, TheWinScreenLightsTheEarnedStarsAndCountsTheScoreUp) {
    const WinCase cases[] = {
        {"no star: a half-second count-up", -1, false, {}, 0.5f},
        {"three stars at 0.5, 1.1 and 1.7 s", 2, false, {0.5f, 1.1f, 1.7f}, 2.3f},
        {"no new record: the badge stays hidden", 0, true, {0.5f}, 1.1f},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest sets the fixture up once for a test, not once for a case, so the loop drops the
        // old world and sets up anew itself.
        world.reset();
        SetUp();
        Start();
        const std::string guid = LevelConfig::Instance()->LevelDataset()->GUID;
        // The record's key holds the level's GUID, which is known only after Start. It has to be
        // stored before the finish, where the run's score is measured against it.
        if (c.seedHighRecord) Prefs().SetInt("R" + guid, 1000000);
        StartRun();
        Freeze();
        ScoreManager& score = *ScoreManager::Instance();
        // One score comes before the loop so that the case with state -1, where the loop body does
        // not run, still has an amount to count up to.
        score.AddScore(ScoreType::Great);
        for (int i = 0; i < 100000 && score.ScoreState() < c.state; ++i)
            score.AddScore(ScoreType::Great);
        // Catches both a track whose stars were not reached within the cap and a single score that
        // jumped past the wanted state.
        ASSERT_EQ(score.ScoreState(), c.state);
        const int32_t amount = score.ScoreAmount();

        Game().LevelFinish();
        // 200 frames are about 3.3 s, room for the pause between the finish and the win screen.
        for (int i = 0; i < 200 && !Screens().IsScreenActive("Win"); ++i)
            world->StepFrames(1);
        WinScreen* win = Screens().GetActiveScreen<WinScreen>("Win");
        ASSERT_NE(win, nullptr);
        const double shown = Now();
        // -1 stands for not seen yet and is kept by a star that never lights, which the check for
        // dark stars relies on.
        std::vector<float> starts(3, -1);
        double counted = -1;
        // Three seconds outlast the longest case, whose count-up ends at 2.3 s.
        while (Now() - shown < 3) {
            world->StepFrames(1);
            for (size_t s = 0; s < 3; ++s)
                if (starts[s] < 0 && win->Star(s)->GetColor().a > 0) starts[s] = float(Now() - shown);
            if (counted < 0 && TextOf(win->ScoreText()) == std::to_string(amount)) counted = Now() - shown;
        }
        for (size_t s = 0; s < 3; ++s) {
            if (s < c.starStarts.size())
                EXPECT_NEAR(starts[s], c.starStarts[s], 2 * kFrame) << "star " << s;
            else
                EXPECT_LT(starts[s], 0) << "star " << s << " stays dark";
        }
        EXPECT_NEAR(counted, c.countUp, 2 * kFrame);
        EXPECT_FLOAT_EQ(win->CountUpTime(), c.countUp);
        EXPECT_EQ(win->NewRecord(), !c.seedHighRecord);
        EXPECT_EQ(win->NewRecordObject()->ActiveSelf(), !c.seedHighRecord);
        EXPECT_EQ(TextOf(win->SongNameText()), LevelConfig::Instance()->LevelDataset()->SongName);
        const PreferencesStore disk = OnDisk();
        // A higher stored record must survive the run; otherwise the run's own amount takes its
        // place. Reading from disk shows that the value was saved and not just held in memory.
        EXPECT_EQ(disk.GetInt("R" + guid, 0), c.seedHighRecord ? 1000000 : amount) << "stored and saved";
        EXPECT_EQ(disk.GetString("SELECTED_LEVEL", "none"), "") << "the pick is cleared either way";
        TearDown();
    }
}

// ---------------------------------------------------------------- pause

TEST_F(RunScreens, PauseRestartLoadsTheLoaderSceneAFifthOfASecondLaterWhilePaused) {
    Start();
    StartRun();
    Tap(Hud()->PauseButtonObject()->Find<Button>());
    auto* pause = Screens().GetActiveScreen<PauseScreen>("PauseScreen");
    ASSERT_NE(pause, nullptr);
    Seconds(0.5f);
    // Zero until the reload happens; the listener writes the time of the event, and the loop below
    // stops on it.
    double reloadedAt = 0;
    Game().OnReload.Add([&] { reloadedAt = Now(); });
    // Both presses fall between the same two frames, so the second comes while the first one's
    // delay is still pending.
    pause->Reload();
    const double pressed = Now();
    pause->Reload();  // a second press does not restart twice
    for (int i = 0; i < 30 && !reloadedAt; ++i)
        world->StepFrames(1);
    // The game is still paused here, so the 0.2 s must run on a clock that the pause does not
    // hold.
    EXPECT_NEAR(reloadedAt - pressed, 0.2, 2 * kFrame);
    StepUntilLevelScene();
    EXPECT_NE(Menu(), nullptr) << "a fresh run waits on the menu";
}

// ---------------------------------------------------------------- main menu

TEST_F(RunScreens, TheWingButtonShowsOnlyWithoutAWingAndItsAdvertGivesOne) {
    Seed([](PreferencesStore& s) { s.SetInt("WINGS", 0); });
    Start();
    MainMenuScreen* menu = Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->WingButtonObject()->ActiveInHierarchy());
    Tap(menu->WingButtonObject()->Find<Button>());
    Seconds(0.5f);
    // The reward has to reach both the running game's count and the store. The fallback of -1
    // makes a missing key fail.
    EXPECT_EQ(Game().SaveWingCount(), 1);
    EXPECT_EQ(Prefs().GetInt("WINGS", -1), 1);
    EXPECT_FALSE(menu->WingButtonObject()->ActiveSelf());

    // The second half is a separate launch with the opposite state, as the button's visibility is
    // checked right after Start.
    world.reset();
    Seed([](PreferencesStore& s) { s.SetInt("WINGS", 1); });
    Start();
    EXPECT_FALSE(Menu()->WingButtonObject()->ActiveSelf()) << "a stored wing: no button";
}

TEST_F(RunScreens, TheDailyBadgePulsesUntilTodaysRewardIsClaimed) {
    // The last two fields are what the menu should show. Without a button the badge is not looked
    // at, so pulsing has no effect in that row.
    struct Case {
        const char* what;
        int32_t claimed;
        std::string lastDate;
        bool button;
        bool pulsing;
    } cases[] = {
        {"never claimed", 0, "", true, true},
        {"claimed yesterday", 2, "06/03/2026", true, true},
        {"claimed today", 2, "07/03/2026", true, false},
        {"all seven claimed, whatever the date", 7, "01/01/2020", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        SetUp();
        Seed([&](PreferencesStore& s) {
            s.SetInt("DAILY_COUNT", c.claimed);
            s.SetString("LAST_DATE_7DAYS", c.lastDate);
        });
        Start();
        MainMenuScreen* menu = Menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->SevenDaysButtonObject()->ActiveSelf(), c.button);
        if (!c.button) continue;
        GameObject* badge = menu->Alert7Days();
        EXPECT_EQ(badge->ActiveSelf(), c.pulsing);
        std::vector<float> scales;
        // 40 frames, two thirds of a second, are enough to catch both ends of the pulse, whatever
        // point it is at when sampling starts.
        for (int i = 0; i < 40; ++i) {
            world->StepFrames(1);
            scales.push_back(badge->GetTransform().LocalScale().x);
        }
        const auto [lo, hi] = std::minmax_element(scales.begin(), scales.end());
        // A hidden badge is only checked for being inactive; its scale says nothing.
        if (c.pulsing) {
            EXPECT_NEAR(*lo, 0.8f, 0.02f);
            EXPECT_NEAR(*hi, 1.0f, 0.02f);
        }
    }
    // The next day the badge of a claimed reward pulses again; the pulse goes with the menu.
    world.reset();
    SetUp();
    Seed([](PreferencesStore& s) { s.SetString("LAST_DATE_7DAYS", "07/03/2026"); });
    // The store holds the date of the clock's current day, so moving the clock on by one day
    // before Start turns the claim into yesterday's without touching the stored text.
    clock->AdvanceDays(1);
    Start();
    Ref<GameObject> badge(Menu()->Alert7Days());
    EXPECT_TRUE(badge->ActiveSelf());
    StartRun();
    EXPECT_FALSE(badge) << "destroyed with the menu, its endless pulse with it";
    Seconds(1);
}

TEST_F(RunScreens, ARunStartedWhileTheShopCoversTheMenuEndsTheMenuAtOnce) {
    Start();
    MainMenuScreen* menu = Menu();
    Ref<MainMenuScreen> ref(menu);
    Tap(menu->ShopButton());
    Seconds(1);
    ASSERT_TRUE(Screens().IsScreenActive("Shop"));
    // The menu still exists under the shop but is inactive, moved 1080 units to the left and faded
    // out, so a zoom would play unseen.
    EXPECT_FALSE(menu->IsActive());
    EXPECT_NEAR(menu->Body()->AnchoredPosition().x, -1080.0f, 1e-3f);
    EXPECT_NEAR(menu->Group()->Alpha(), 0.0f, 1e-4f);
    // Called directly because the shop covers the menu's start area and a tap could not start the
    // run.
    Game().LevelStart();
    EXPECT_FALSE(Screens().IsScreenActive("MainMenu")) << "ended in the same frame, without the zoom";
    // The menu is off the active list but its object lives until the frame ends, so it can be read
    // here and not after the next step. A scale of 1 shows that no zoom had begun.
    EXPECT_FLOAT_EQ(menu->Body()->GetTransform().LocalScale().x, 1.0f);
    world->StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(RunScreens, WithTheMenuInPlaceTheRunStartZoomsItAwayForSixTenthsOfASecond) {
    Start();
    MainMenuScreen* menu = Menu();
    Ref<MainMenuScreen> ref(menu);
    TapToStart();
    EXPECT_TRUE(menu->Leaving());
    // The receiver goes off with the first tap, so a second one during the zoom cannot start the
    // run again.
    EXPECT_FALSE(menu->Owner().Find<TouchReceiver>()->Enabled());
    // 0.5 s is inside the 0.6 s zoom, so the menu exists and has grown a lot; the next 0.2 s go
    // past its end and it must be gone.
    Seconds(0.5f);
    ASSERT_TRUE(ref);
    EXPECT_GT(menu->Body()->GetTransform().LocalScale().x, 2.5f);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

// ---------------------------------------------------------------- settings

TEST_F(RunScreens, SwitchesReadTheSameEverywhereWhateverTheirPaddingOrCase) {
    // In the table the word false reads as off whatever blanks surround it and whatever its case,
    // and a word that is neither, such as banana, reads as on.
    struct Case {
        std::string stored;
        bool on;
    } cases[] = {{"True", true},     {"False", false}, {" false ", false}, {"FALSE", false},
                 {"\ttrue\n", true}, {"tRuE", true},   {"banana", true},   {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.stored + "\"");
        world.reset();
        SetUp();
        Seed([&](PreferencesStore& p) {
            // Both switches get the same text, so one table covers the two keys and shows that
            // they are read by the same rule.
            p.SetString(kSoundSwitchKey, c.stored);
            p.SetString(kVibrationSwitchKey, c.stored);
        });
        Start();
        SoundManager& sound = *SoundManager::Instance(*world);
        auto* settings = Menu()->Owner().FindInChildren<ButtonSettings>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(sound.IsActive(), c.on);
        EXPECT_EQ(Game().Vibration(), c.on);
        EXPECT_EQ(settings->IsSound(), c.on) << "the panel shows what the game reads";
        EXPECT_EQ(settings->IsVibro(), c.on);
        // The UI sound vibrates through the one vibration call, like every other caller.
        const int before = haptics->vibrations;
        // Turns the sound on whatever the row stored, so that only the vibration switch decides
        // the count below.
        sound.SetIsActive(true);
        sound.PlaySound(SoundEnum::UI);
        VibrationExtension::Vibrate(*world);
        // One vibration comes from the UI sound and one from the direct call, so 2 with the switch
        // on and 0 with it off.
        EXPECT_EQ(haptics->vibrations - before, c.on ? 2 : 0);
        TearDown();
    }
}

TEST_F(RunScreens, TurningASwitchOnPlaysOrVibratesOnceAndThePanelFoldsBack) {
    Start();
    auto* settings = Menu()->Owner().FindInChildren<ButtonSettings>();
    ASSERT_NE(settings, nullptr);
    AudioSource* source = SoundManager::Instance(*world)->Source();
    // Each press flips the switch, and both start on here, so the first press turns it off.
    settings->PressSound();  // off
    EXPECT_FALSE(settings->IsSound());
    EXPECT_EQ(Prefs().GetString(kSoundSwitchKey, ""), "False");
    EXPECT_FALSE(source->IsPlaying());
    settings->PressSound();  // on: the UI sound
    EXPECT_TRUE(source->IsPlaying());
    // Counted only now, because the UI sound played when the sound came back on vibrates as well.
    const int before = haptics->vibrations;
    settings->PressVibro();  // off: still
    EXPECT_EQ(haptics->vibrations, before);
    EXPECT_EQ(Prefs().GetString(kVibrationSwitchKey, ""), "False");
    settings->PressVibro();  // on: one vibration
    EXPECT_EQ(haptics->vibrations, before + 1);

    // The width before the panel opens is the reference. Opened, it must be wider by more than
    // 100; after the second press it must return to exactly this value.
    const float closed = settings->DefaultWidth();
    settings->PressSettings();
    Seconds(0.6f);
    EXPECT_GT(settings->MaskRect()->Size().x, closed + 100);
    settings->PressSettings();
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(settings->MaskRect()->Size().x, closed);
}

// The settings panel's volume sliders as a player uses them: taps and drags along them, the percentage
// shown, the mixer's buses, the sound switch over both, and the values kept for the next launch.
TEST_F(RunScreens, TheVolumeSlidersSetWhatIsHeardAtOnceAndTheSoundSwitchSilencesBoth) {
    Start();
    auto* settings = Menu()->Owner().FindInChildren<ButtonSettings>();
    ASSERT_NE(settings, nullptr);
    // Finds a button by its object's name. ADD_FAILURE, unlike ASSERT, can be used in a lambda
    // that returns a value.
    auto button = [&](std::string_view name) -> Button* {
        std::vector<Button*> all;
        settings->Owner().FindAllInChildren<Button>(all);
        for (Button* b : all)
            if (b->Owner().Name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    };
    std::vector<Slider*> sliders;
    settings->Owner().FindAllInChildren<Slider>(sliders, true);
    ASSERT_EQ(sliders.size(), 2u);
    // The order in which the sliders are found matters: music first, effects second. The checks on
    // the buses below would fail if it changed.
    Slider& music = *sliders[0];
    Slider& effects = *sliders[1];
    std::vector<Label*> labels;
    settings->Owner().FindAllInChildren<Label>(labels, true);
    // Both percentage labels are named Value, so the name of the parent block tells them apart.
    auto shown = [&](const char* block) {
        for (Label* l : labels)
            if (l->Owner().Name() == "Value" && l->GetTransform().Parent()->Owner().Name() == block)
                return l->Text();
        return std::string("<none>");
    };
    // The screen point at `t` (0..1) along a slider, on its middle line.
    auto along = [](Slider& s, float t) {
        // Corners 0 and 2 are opposite each other, so their x values span the slider and the mean
        // of their y values is its middle. A t outside 0..1 gives a point beyond an end, which a
        // drag below uses.
        std::array<Vector2, 4> c{};
        EXPECT_TRUE(UiRect::Of(s.Owner()).ScreenCorners(c));
        return Vector2{c[0].x + (c[2].x - c[0].x) * t, (c[0].y + c[2].y) * 0.5f};
    };
    AudioMixer& mixer = world->Service<AudioService>()->Mixer();
    SoundManager& sound = *SoundManager::Instance(*world);
    EXPECT_EQ(music.Value(), 100.0f) << "full volume on a fresh store";
    EXPECT_EQ(shown("MusicVolume"), "100%");
    AudioSource* song = world->FindFirst<LevelConfig>()->Owner().Find<AudioSource>();
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->Bus(), AudioBus::Music) << "the track's music plays at the music volume";

    Tap(button("Gear"));
    Seconds(0.6f);
    // A quarter along the slider is 25 in the sound manager, 0.25 on the bus, 25% on the label and
    // 25 in the store, all without waiting for a later frame.
    TapAt(along(music, 0.25f));
    EXPECT_EQ(sound.MusicVolume(), 25);
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Music), 0.25f);
    EXPECT_EQ(shown("MusicVolume"), "25%");
    EXPECT_EQ(Prefs().GetInt("MUSIC_VOLUME", -1), 25);
    EXPECT_TRUE(Menu() && !Menu()->Leaving()) << "a tap on a slider does not start the run";

    // Only the end of the drag counts: it starts at 0.9 and ends at 0.4, which gives 40.
    Drag(along(effects, 0.9f), along(effects, 0.4f), 12);
    EXPECT_EQ(sound.EffectsVolume(), 40);
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Effects), 0.4f);
    EXPECT_EQ(shown("EffectsVolume"), "40%");
    EXPECT_TRUE(sound.Source()->IsPlaying()) << "the new effects volume is heard on a sample";
    EXPECT_EQ(sound.MusicVolume(), 25) << "each slider sets its own bus";
    // The pointer leaves the slider by 30% of its length, and the value stops at 0 instead of
    // going negative.
    Drag(along(effects, 0.4f), along(effects, -0.3f), 6);
    EXPECT_EQ(sound.EffectsVolume(), 0) << "past the end is the end";
    // Puts the effects back to 40, the value that the switch and next-launch checks below expect.
    Drag(along(effects, 0), along(effects, 0.4f), 6);
    EXPECT_TRUE(Menu() && !Menu()->Leaving());

    auto* volumes = settings->Owner().FindInChildren<UiGroup>(true);
    ASSERT_NE(volumes, nullptr);
    // The switch works on the buses and leaves the sliders' values alone. That is how turning it
    // on again can bring back 0.25 and 0.4.
    Tap(button("Sound"));  // off
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Music), 0.0f);
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Effects), 0.0f);
    EXPECT_LT(volumes->Alpha(), 1.0f) << "the sliders dim while the sound is off";
    EXPECT_EQ(music.Value(), 25.0f) << "and keep what was set";
    Tap(button("Sound"));  // on
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Music), 0.25f);
    EXPECT_FLOAT_EQ(mixer.BusVolume(AudioBus::Effects), 0.4f);
    EXPECT_EQ(volumes->Alpha(), 1.0f);

    // The next launch opens with the sliders where the player left them.
    ASSERT_TRUE(Prefs().Save());
    Start();
    // The pointers found before belong to the previous launch's menu, and so do the music and
    // effects references, which are not used from here on.
    sliders.clear();
    Menu()->Owner().FindAllInChildren<Slider>(sliders, true);
    ASSERT_EQ(sliders.size(), 2u);
    EXPECT_EQ(sliders[0]->Value(), 25.0f);
    EXPECT_EQ(sliders[1]->Value(), 40.0f);
    // The stored volume must reach the new mixer at launch, without the player touching a slider.
    EXPECT_FLOAT_EQ(world->Service<AudioService>()->Mixer().BusVolume(AudioBus::Music), 0.25f);
}

TEST_F(RunScreens, TheGhostSwitchIsOffByDefaultAndKeptInThePreferences) {
    Start();
    auto* settings = Menu()->Owner().FindInChildren<ButtonSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsGhost());
    EXPECT_FALSE(GhostBall::Enabled(Prefs()));
    // The switch's knob shows the state: at the track's right end when on, at its left when off.
    SwitchKnob* knob = settings->GhostSwitch();
    ASSERT_NE(knob, nullptr);
    // The knob's x is measured from its anchor: negative is left and positive is right. The 0
    // returned when no knob is found fails both checks.
    auto knobSide = [&] {
        std::vector<Image*> images;
        knob->Owner().FindAllInChildren<Image>(images);
        for (Image* i : images)
            if (i->Owner().Name() == "Knob") return UiRect::Of(i->Owner()).AnchoredPosition().x;
        ADD_FAILURE() << "no knob";
        return 0.0f;
    };
    EXPECT_FALSE(knob->IsOn());
    EXPECT_LT(knobSide(), 0);
    settings->PressGhost();
    EXPECT_TRUE(settings->IsGhost());
    // The fallback differs from the expected value here and in the later check (0 against 1, then
    // -1 against 0), so a key that was never written cannot pass.
    EXPECT_EQ(Prefs().GetInt(GhostBall::kSettingKey, 0), 1);
    EXPECT_TRUE(knob->IsOn());
    EXPECT_GT(knobSide(), 0);
    settings->PressGhost();
    EXPECT_FALSE(settings->IsGhost());
    EXPECT_EQ(Prefs().GetInt(GhostBall::kSettingKey, -1), 0);
    EXPECT_LT(knobSide(), 0);

    // Stored on, the next launch opens with the knob on.
    settings->PressGhost();
    ASSERT_TRUE(Prefs().Save());
    Start();
    // The panel and its knob are new objects after the second Start, so both are looked up again.
    settings = Menu()->Owner().FindInChildren<ButtonSettings>();
    ASSERT_NE(settings, nullptr);
    knob = settings->GhostSwitch();
    ASSERT_NE(knob, nullptr);
    EXPECT_TRUE(knob->IsOn());
    EXPECT_GT(knobSide(), 0);
}

// ---------------------------------------------------------------- keyboard

TEST_F(RunScreens, SpaceStartsTheRunAndEscapePausesAndResumes) {
    Start();
    PressKey(Key::Escape);
    EXPECT_FALSE(Screens().IsScreenActive("PauseScreen")) << "no pause before the run";
    PressKey(Key::Space);
    // The run has started if the menu is already gone or is still zooming away; which of the two
    // depends on the frame.
    EXPECT_TRUE(Menu() == nullptr || Menu()->Leaving());
    Seconds(1.5f);
    PressKey(Key::Escape);
    EXPECT_TRUE(Screens().IsScreenActive("PauseScreen"));
    Seconds(0.5f);
    PressKey(Key::Escape);
    Seconds(0.5f);
    EXPECT_FALSE(Screens().IsScreenActive("PauseScreen"));
    // With the half second above, 1.5 s have passed since the resume, so the HUD's pause button,
    // which returns after one second, is back before the next pause.
    Seconds(1);
    PressKey(Key::Escape);
    ASSERT_TRUE(Screens().IsScreenActive("PauseScreen"));
    Seconds(0.5f);
    PressKey(Key::Enter);  // the pause screen's main action: resume
    Seconds(0.5f);
    EXPECT_FALSE(Screens().IsScreenActive("PauseScreen"));
}

TEST_F(RunScreens, SpaceDoesNothingWhileTheShopCoversTheMenu) {
    Start();
    Tap(Menu()->ShopButton());
    Seconds(1);
    int starts = 0;
    // Counting the event catches a start even if the screens looked unchanged. The listener is
    // added once the shop is open, so only the two keys can raise the count.
    Game().OnLevelStart.Add([&] { ++starts; });
    PressKey(Key::Space);
    PressKey(Key::Enter);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(Screens().IsScreenActive("Shop"));
}

}  // namespace
}  // namespace sb
