// The playability rules at their edges: the steering's reach by the frame, the free steering during
// a ride against the held line of a slide, and the 100 s of scroll.
#include <gtest/gtest.h>

#include "content/SteeringReach.h"
#include "content/TrackLayout.h"

namespace sb {
namespace {

TEST(SteeringReach, CoversASixthOfTheWayToTheEdgePerFrame) {
    const SteeringReach reach;
    EXPECT_EQ(reach.Frames(0.0f), 0);
    EXPECT_EQ(reach.Frames(0.5f), 30);
    EXPECT_EQ(reach.Frames(1.0f / 60.0f), 1);
    EXPECT_FLOAT_EQ(reach.MaxTravel(0.0f, 1.0f, 1.0f / 60.0f), 2.0f / 6.0f);  // aims at the edge, 2 away
    EXPECT_FLOAT_EQ(reach.MaxTravel(0.0f, -1.0f, 2.0f / 60.0f), 2.0f * (1.0f - 25.0f / 36.0f));
    EXPECT_FLOAT_EQ(reach.MaxTravel(2.0f, 3.0f, 1.0f), 0.0f);                 // already at the edge
    EXPECT_LT(reach.Shortfall(0.0f, 0.85f, 0.0f, reach.hitHalfWidth), 0.0f);  // inside the window already
}

PlatformSetting At(PlatformType type, float x, float z, float length = 0) {
    PlatformSetting p;
    p.Type = type;
    p.X = x;
    p.Z = z;
    p.Length = length;
    return p;
}

struct LayoutCase {
    const char* name;
    std::vector<PlatformSetting> platforms;
    const char* field;  // nullptr: no problem
};

class TrackLayoutCheck : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TrackLayoutCheck, FindsExactlyTheBrokenRule) {
    const LayoutCase& c = GetParam();
    LevelDataset track;
    track.BPM = 120;
    track.SpeedScale = 4;  // 8 units per second
    track.PlatformSettings = c.platforms;
    std::vector<LayoutProblem> problems = TrackLayout::Check(track, SteeringReach{});
    if (!c.field) {
        EXPECT_TRUE(problems.empty()) << problems[0].field << ": " << problems[0].what;
        return;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, c.field) << problems[0].what;
}

constexpr PlatformType S = PlatformType::Simple, M = PlatformType::Moved, L = PlatformType::Slide;

// Across the lane (-2 to 2) the ball needs 3.1 after the landing window: 9 frames (1.2 units at
// speed 8) give 3.23, 8 frames (1.1 units) give 3.07.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackLayoutCheck,
    ::testing::Values(
        LayoutCase{"across_in_nine_frames", {At(S, 0, 0), At(S, -2, 8), At(S, 2, 9.2f)}, nullptr},
        LayoutCase{
            "across_in_eight_frames", {At(S, 0, 0), At(S, -2, 8), At(S, 2, 9.1f)}, "PlatformSettings[2].X"},
        LayoutCase{"ride_gives_time_to_steer", {At(S, 0, 0), At(M, -2, 8, 4), At(S, 2, 12.6f)}, nullptr},
        LayoutCase{"slide_holds_the_ball_on_its_line",
                   {At(S, 0, 0), At(L, -2, 8, 4), At(S, 2, 12.6f)},
                   "PlatformSettings[2].X"},
        LayoutCase{"jump_right_after_a_ride", {At(S, 0, 0), At(M, 0, 8, 4), At(S, 0, 12.05f)}, nullptr},
        LayoutCase{"jump_from_the_barrier_itself",
                   {At(S, 0, 0), At(M, 0, 8, 4), At(S, 0, 12)},
                   "PlatformSettings[2].Z"},
        LayoutCase{"jump_too_short_to_time", {At(S, 0, 0), At(S, 0, 0.05f)}, "PlatformSettings[1].Z"},
        LayoutCase{"finish_at_the_last_scrolled_unit", {At(S, 0, 0), At(S, 0, 796)}, nullptr},
        LayoutCase{"finish_past_the_scroll", {At(S, 0, 0), At(S, 0, 797)}, "PlatformSettings[1].Z"},
        LayoutCase{"ball_does_not_start_on_a_platform", {At(S, 0, 4), At(S, 0, 8)}, "PlatformSettings[0].Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackLayout, MusicShorterThanTheTrack) {
    LevelDataset track;
    track.PlatformSettings = {At(S, 0, 0), At(L, 0, 8, 8)};  // the slide ends 2 s in at speed 8
    EXPECT_TRUE(TrackLayout::Check(track, SteeringReach{}, 2.0).empty());
    auto problems = TrackLayout::Check(track, SteeringReach{}, 1.9);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, "PlatformSettings[1].Z");
}

}  // namespace
}  // namespace sb
