// The run's score: points and combo over sequences of landings and score balls, the star rating's
// strict thresholds with at most one step per event, a track without a maximum, the rating of stored
// records, and the track pieces that feed it (score ball, finish collider, fall trigger).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "economy/CoinsManager.h"
#include "gameplay/Coin.h"
#include "gameplay/FinishCollider.h"
#include "gameplay/GameManager.h"
#include "gameplay/ScoreBall.h"
#include "gameplay/ScoreManager.h"
#include "gameplay/TriggerLose.h"
#include "platform/core/Contact.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferencesService.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEngine.h"

namespace sb::testing {
namespace {

using Report = std::tuple<int32_t, ScoreType, int32_t, int32_t>;  // score, type, combo, state

// Records each event of one score manager, so a test can compare the whole sequence of reports and
// not just the final score.
class Scoring : public ::testing::Test {
protected:
    Scoring() {
        TweenEngine::Install(world_);
        score_ = &world_.CreateObject("Score").Add<ScoreManager>();
        score_->OnAddScore.Add(
            [this](int32_t s, ScoreType t, int32_t c, int32_t st) { reports_.emplace_back(s, t, c, st); });
        score_->OnAddScoreNormalized.Add([this](float p) { progress_.push_back(p); });
    }
    World world_;
    // Owned by its object in world_, so it is valid only as long as the world is.
    ScoreManager* score_;
    std::vector<Report> reports_;
    std::vector<float> progress_;
};

constexpr auto P = ScoreType::Perfect;
constexpr auto G = ScoreType::Great;
constexpr auto S = ScoreType::Simple;

// A Perfect pays the current combo and then raises it, a Great pays 1 and sets it back to 1, and a
// score ball pays 1 and leaves it. Reports carry the combo from before the change: the Great after
// three Perfects still reports 4, and the last Perfect pays and reports 2 while Combo() already
// reads 3.
TEST_F(Scoring, PerfectsBuildTheComboAGreatResetsItAScoreBallLeavesIt) {
    score_->SetLevelMaxScores(10);
    ASSERT_EQ(score_->MaxScore(), 160);
    for (ScoreType t : {P, P, P, G, S, P, S, P})
        score_->AddScore(t);
    const std::vector<Report> expected = {{1, P, 1, -1}, {3, P, 2, -1}, {6, P, 3, -1},  {7, G, 4, -1},
                                          {8, S, 1, -1}, {9, P, 1, -1}, {10, S, 2, -1}, {12, P, 2, -1}};
    EXPECT_EQ(reports_, expected);
    EXPECT_EQ(score_->Combo(), 3);
    EXPECT_FLOAT_EQ(progress_.back(), 12.0f / 160.0f);
}

// State -1 means no star yet, 0 to 2 stand for one to three stars, and -2 is reported when there
// is no maximum. A live score must pass a threshold, so 32 of 160 earns nothing here, although a
// stored record of 32 rates one star.
TEST_F(Scoring, AStarNeedsProgressStrictlyAboveItsThresholdOneStepPerEvent) {
    struct Case {
        const char* what;
        int32_t maxPlatforms;
        std::vector<ScoreType> events;
        std::vector<int32_t> states;
    };
    // Score balls pay 1 each whatever the combo, so their number is the score and can land exactly
    // on the threshold.
    std::vector<ScoreType> thirtyTwoBalls(32, S);
    std::vector<ScoreType> thirtyThreeBalls(33, S);
    std::vector<int32_t> minusOnes(32, -1);
    std::vector<int32_t> thenZero = minusOnes;
    thenZero.push_back(0);
    // Perfects with a growing combo: 1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66 of 80.
    std::vector<ScoreType> elevenPerfects(11, P);
    const Case cases[] = {
        {"32 of 160 is exactly 0.2: no star", 10, thirtyTwoBalls, minusOnes},
        {"33 of 160 is above 0.2: the first star", 10, thirtyThreeBalls, thenZero},
        {"a combo run over 80 points", 5, elevenPerfects, {-1, -1, -1, -1, -1, 0, 0, 0, 1, 1, 2}},
        {"no maximum: progress stays 0 and no star is earned", 0, {P, P, G}, {-2, -2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Score, combo and state build up over events, so each case needs a manager of its own.
        World world;
        auto& score = world.CreateObject("Score").Add<ScoreManager>();
        score.SetLevelMaxScores(c.maxPlatforms);
        std::vector<int32_t> states;
        std::vector<float> progress;
        score.OnAddScore.Add([&](int32_t, ScoreType, int32_t, int32_t st) { states.push_back(st); });
        score.OnAddScoreNormalized.Add([&](float p) { progress.push_back(p); });
        for (ScoreType t : c.events)
            score.AddScore(t);
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(score.ScoreState(), c.states.back());
        // With a maximum of 0 the progress must be a plain 0 for each event, not the result of a
        // division by zero.
        if (c.maxPlatforms == 0) {
            EXPECT_EQ(progress, std::vector<float>(c.events.size(), 0.0f));
        }
    }
}

TEST_F(Scoring, OneEventRaisesTheRatingOneStepEvenPastSeveralThresholds) {
    score_->SetLevelMaxScores(10);
    for (int i = 0; i < 5; ++i)
        score_->AddScore(P);       // 15 of 160: below the first threshold
    // Changing the maximum keeps the score and the combo. The next Perfect makes it 15 + 6 = 21 of
    // 16, and the progress is held at 1. That is past all three thresholds at once, yet the state
    // moves only from -1 to 0.
    score_->SetLevelMaxScores(1);  // 16: the next Perfect (+6) lifts the progress from 0.09 to 1
    score_->AddScore(P);
    EXPECT_FLOAT_EQ(progress_.back(), 1.0f);
    EXPECT_EQ(std::get<3>(reports_.back()), 0) << "one step only";
    score_->AddScore(S);
    EXPECT_EQ(std::get<3>(reports_.back()), 1) << "the next event takes the next step";
    score_->AddScore(S);
    // The first of these two events brings the third star; the second checks that the state stays
    // at 2 and does not run past it.
    score_->AddScore(S);
    EXPECT_EQ(std::get<3>(reports_.back()), 2) << "three stars at most";
}

// Stored records use the same bounds as the live rating but count equality: with 10 platforms, 32,
// 80 and 128 of 160 already earn their star.
TEST_F(Scoring, RatesAStoredRecordByTheThresholdsItReaches) {
    // This folder is not emptied first. That does no harm, as each case writes or deletes the one
    // key it reads.
    PreferencesStore& prefs =
        PreferencesService::Install(world_, std::filesystem::path(SKYBEAT_TEST_TMP) / "scoring").Store();
    struct Case {
        std::optional<int32_t> record;
        int32_t stars;
    };
    for (const Case c :
         {Case{31, 0}, Case{32, 1}, Case{80, 2}, Case{128, 3}, Case{500, 3}, Case{std::nullopt, 0}}) {
        if (c.record)
            prefs.SetInt("RG", *c.record);
        else
            prefs.DeleteKey("RG");
        // Starts at a value no case expects, so a call that left the output untouched would fail,
        // also where 0 stars are right.
        int32_t stars = -1;
        EXPECT_EQ(ScoreManager::GetRecordScore(prefs, 10, "G", stars), c.record.value_or(0));
        EXPECT_EQ(stars, c.stars) << c.record.value_or(0);
    }
}

TEST_F(Scoring, AScoreBallScoresOnceAndLeaves) {
    GameObject& ball = world_.CreateObject("Ball");
    // The scale has to be set before Show, which takes it as the size to grow back to after
    // starting from zero.
    ball.GetTransform().SetLocalScale(Vector3::One() * 0.6f);
    auto& component = ball.Add<ScoreBall>();
    component.Show();
    EXPECT_EQ(ball.GetTransform().LocalScale(), Vector3::Zero());
    EXPECT_FLOAT_EQ(ball.GetTransform().LocalPosition().y, ScoreBall::kDropHeight) << "drops in from above";
    world_.StepSeconds(0.5);
    EXPECT_NEAR(ball.GetTransform().LocalScale().x, 0.6f, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().LocalPosition().y, 0.0f, 1e-5f);
    component.OnTriggerEnter(Contact{});
    // Destruction is only pending after the first touch, so the component still receives this one
    // and has to ignore it by itself.
    component.OnTriggerEnter(Contact{});  // a second touch in the same step
    EXPECT_EQ(score_->ScoreAmount(), 1);
    EXPECT_TRUE(ball.IsDestroyPending());
}

TEST_F(Scoring, TheFinishCountsOnceAndTheFallTriggerReportsAFall) {
    GameManager& game = world_.CreateObject("Game").Add<GameManager>();
    int falls = 0;
    // Both ways a fall can be reported feed one counter, so the final 1 means that exactly one of
    // the two events was raised, once.
    game.OnSaveOnWings.Add([&] { ++falls; });
    game.OnFall.Add([&] { ++falls; });
    GameObject& finish = world_.CreateObject("Finish");
    finish.Add<BoxCollider>(Vector3::One()).SetTrigger(true);
    auto& collider = finish.Add<FinishCollider>();
    collider.OnTriggerEnter(Contact{});
    EXPECT_FALSE(finish.Find<BoxCollider>()->Enabled());
    // Calls the handler directly, so the disabled box cannot stop it. The single win has to come
    // from the collider or the game manager ignoring the repeat.
    collider.OnTriggerEnter(Contact{});
    int wins = 0;
    // Listening only after the touches is early enough, because the finish is announced after the
    // win screen delay and not at the touch.
    game.OnLevelFinish.Add([&] { ++wins; });
    world_.StepSeconds(GameManager::kWinScreenDelay + 0.1);
    EXPECT_EQ(wins, 1) << "one win screen for two touches";

    world_.CreateObject("Below").Add<TriggerLose>().OnTriggerEnter(Contact{});
    EXPECT_EQ(falls, 1);
}

TEST_F(Scoring, ACoinPaysSixIntoTheRunsPickUpsOnceAndHides) {
    // The preferences are in place before the wallet is created and takes its first frame.
    PreferencesService::Install(world_, std::filesystem::path(SKYBEAT_TEST_TMP) / "coin");
    CoinsManager& wallet = world_.CreateObject("Coins").Add<CoinsManager>();
    world_.StepFrames(1);
    // The folder may hold coins from an earlier run, so the payout is checked as a difference and
    // not against a fixed amount.
    const int32_t before = wallet.CoinsAmount();
    GameObject& coin = world_.CreateObject("Coin");
    coin.Add<MeshRenderer>();
    coin.Add<BoxCollider>(Vector3::One()).SetTrigger(true);
    auto& component = coin.Add<Coin>();
    component.OnTriggerEnter(Contact{});
    // The disabled collider does not block a direct call, so the total of 6 and not 12 shows that
    // the coin itself remembers it was taken.
    component.OnTriggerEnter(Contact{});
    EXPECT_EQ(wallet.CoinsAmount(), before + 6);
    EXPECT_FALSE(coin.Find<MeshRenderer>()->Enabled());
    EXPECT_FALSE(coin.Find<BoxCollider>()->Enabled());
    EXPECT_FALSE(coin.IsDestroyPending()) << "the coin stays, hidden";
}

}  // namespace
}  // namespace sb::testing
