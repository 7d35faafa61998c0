// The generator lays platforms on the music's beats that carry a hit, within what the steering can
// reach, with the difficulty setting density and sideways spread, refuses a landing with no hit, and
// gives the same bytes on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "BeatSheetFixture.h"
#include "content/TrackLayout.h"
#include "content/layout/DifficultyProfile.h"
#include "content/layout/LevelGenerator.h"
#include "content/layout/NameGuid.h"
#include "content/layout/TrackJson.h"
#include "platform/assets/JsonReader.h"

namespace sb::layout {
namespace {

using testing::Sheet;

// The seed is not set here, so two plans with the same arguments describe the same track. The name
// defaults to the music's own, and tests that care about the GUID pass another.
TrackPlan Plan(SongDifficulty difficulty, int speedScale, std::string name = "Fixture") {
    TrackPlan p;
    p.name = std::move(name);
    p.music = "Fixture";
    p.difficulty = difficulty;
    p.speedScale = speedScale;
    p.style = AssetRef("Styles/Test.json");
    return p;
}

// A refused plan is recorded as a failure but does not stop the caller, which gets an empty
// dataset. Tests that index into the result therefore assert its size first.
LevelDataset Generate(const BeatSheet& sheet, const TrackPlan& plan) {
    auto r = GenerateTrack(sheet, plan, "tracks/" + plan.name + ".json");
    EXPECT_TRUE(r.Ok()) << (r.Ok() ? "" : r.Error().Message());
    return r.Ok() ? r.Value() : LevelDataset{};
}

// Measures the distance to the nearest integer, so a rounding error on either side is forgiven:
// 11.9999995 counts as 12, while 11.99 does not.
bool IsWhole(double v) {
    return std::abs(v - std::round(v)) < 1e-6;
}

// One run of the generator. speedScale is the distance the track scrolls per beat, so at 120 BPM
// and scale 4 the speed is 120 / 60 * 4 = 8 units a second.
struct TempoCase {
    double bpm;
    int speedScale;
    SongDifficulty difficulty;
};

class GeneratedTrack : public ::testing::TestWithParam<TempoCase> {};

// Checks the rules for each platform, then those for the whole track. At 120 BPM and scale 4, a
// platform on beat 6 has Z 24 and is reached at 24 / 8 = 3 s, which is also 6 * 60 / 120.
TEST_P(GeneratedTrack, PlatformsFallOnBeatsWithinReach) {
    const TempoCase c = GetParam();
    const BeatSheet sheet = Sheet(c.bpm);
    const LevelDataset track = Generate(sheet, Plan(c.difficulty, c.speedScale));
    const DifficultyProfile& profile = DifficultyProfile::For(c.difficulty);
    // Stops here on an empty or tiny track, because front() and back() below need at least one
    // platform.
    ASSERT_GE(track.PlatformSettings.size(), 10u);
    const double speed = c.bpm / 60.0 * c.speedScale;

    for (size_t i = 0; i < track.PlatformSettings.size(); ++i) {
        SCOPED_TRACE("platform " + std::to_string(i));
        const PlatformSetting& p = track.PlatformSettings[i];
        // z = beat * SpeedScale, so the platform reaches the ball z / speed seconds in: on its beat.
        const double beat = p.Z / c.speedScale;
        // Fatal because the lookups below round the beat: a platform between beats would be judged
        // by a neighbour's hit and section.
        ASSERT_TRUE(IsWhole(beat)) << p.Z;
        EXPECT_NEAR(p.Z / speed, std::round(beat) * 60.0 / c.bpm, 1e-6);
        EXPECT_TRUE(IsWhole((p.Z + p.Length) / c.speedScale)) << "tail off the beat";
        const SongSection& section = sheet.SectionOf(static_cast<int>(std::round(beat)));
        EXPECT_TRUE(sheet.HitOnBeat(static_cast<int>(std::round(beat)))) << "lands on no hit";
        // The first platform is exempt: the ball starts on it, so it may be Simple even though the
        // fixture opens with a calm intro.
        if (sheet.IsCalm(section) && i > 0) {
            EXPECT_NE(p.Type, PlatformType::Simple) << "calm sections are ridden";
        }

        // The whole sideways range has to fit, not just X. The lane is a half-width, so the limits
        // are -lane and +lane.
        auto [lo, hi] = TrackLayout::SideRange(p);
        EXPECT_GE(lo, -profile.lane - 1e-6);
        EXPECT_LE(hi, profile.lane + 1e-6);
        // Both equalities work in both directions: a curve appears exactly on Moved platforms, and
        // zero length exactly on Simple ones. A lead-in ride is the exception to the first, being
        // Moved without a curve.
        EXPECT_EQ(p.CurveMovement.Length() > 0, p.Type == PlatformType::Moved);
        EXPECT_EQ(p.Length > 0, p.Type != PlatformType::Simple);
        EXPECT_FALSE(p.IsScored && p.IsPuffed);
    }
    // The generator checks its own output; the same rules hold when checked again from outside.
    EXPECT_TRUE(TrackLayout::Check(track, SteeringReach{}, sheet.duration).empty());
    EXPECT_LE(TrackLayout::FinishZ(track) / speed, TrackLayout::kScrollSeconds);

    const float firstZ = track.PlatformSettings.front().Z;
    const float lastZ = track.PlatformSettings.back().Z + track.PlatformSettings.back().Length;
    ASSERT_FALSE(track.ScoreBalls.empty());
    // Balls lie strictly between the start of the first platform and the tail of the last, in
    // order of z. Two balls may share a z.
    for (size_t i = 0; i < track.ScoreBalls.size(); ++i) {
        EXPECT_GT(track.ScoreBalls[i].z, firstZ);
        EXPECT_LT(track.ScoreBalls[i].z, lastZ);
        if (i) {
            EXPECT_GE(track.ScoreBalls[i].z, track.ScoreBalls[i - 1].z);
        }
    }
}

// Each difficulty runs at two tempos, and 170 BPM runs as both Hard and Easy. The speeds go from
// 100 / 60 * 4 = 6.67 to 140 / 60 * 4 = 9.33 units a second.
INSTANTIATE_TEST_SUITE_P(
    Tempos, GeneratedTrack,
    ::testing::Values(TempoCase{90, 5, SongDifficulty::Easy}, TempoCase{120, 4, SongDifficulty::Normal},
                      TempoCase{170, 3, SongDifficulty::Hard}, TempoCase{140, 4, SongDifficulty::Hard},
                      TempoCase{170, 3, SongDifficulty::Easy}, TempoCase{100, 4, SongDifficulty::Normal}));

struct Shape {
    size_t platforms = 0;
    // Average absolute change of X from one platform to the next.
    double meanShift = 0;
};

// Needs at least two platforms, as it divides by the number of steps between them. For X values 0,
// 2, -1 the steps are 2 and 3, and the mean is 2.5.
Shape ShapeOf(const LevelDataset& track) {
    Shape s{track.PlatformSettings.size(), 0};
    for (size_t i = 1; i < track.PlatformSettings.size(); ++i)
        s.meanShift += std::abs(track.PlatformSettings[i].X - track.PlatformSettings[i - 1].X);
    s.meanShift /= static_cast<double>(track.PlatformSettings.size() - 1);
    return s;
}

// Sheet and speed scale stay fixed, so a difference can only come from the difficulty. Normal and
// Hard may tie on platform count, but the sideways spread has to grow at each level.
TEST(LevelGenerator, DifficultyRaisesDensityAndSpread) {
    const BeatSheet sheet = Sheet(100);
    Shape easy = ShapeOf(Generate(sheet, Plan(SongDifficulty::Easy, 4)));
    Shape normal = ShapeOf(Generate(sheet, Plan(SongDifficulty::Normal, 4)));
    Shape hard = ShapeOf(Generate(sheet, Plan(SongDifficulty::Hard, 4)));
    EXPECT_LT(easy.platforms, normal.platforms);
    EXPECT_LE(normal.platforms, hard.platforms);
    EXPECT_LT(easy.meanShift, normal.meanShift);
    EXPECT_LT(normal.meanShift, hard.meanShift);
}

TEST(LevelGenerator, StopsBeforeTheScrollDoes) {
    // 300 beats at 120 BPM: 150 s of music, but the track scrolls for 100 s only.
    const BeatSheet sheet = Sheet(120, {{"all", 300, true}});
    const LevelDataset track = Generate(sheet, Plan(SongDifficulty::Normal, 4));
    const double seconds = TrackLayout::FinishZ(track) / TrackLayout::Speed(track);
    // With a 100 s scroll the finish has to fall after 97 s and no later than 99 s. The upper
    // bound keeps a second in reserve; the lower one catches a track that gives up early.
    EXPECT_LE(seconds, TrackLayout::kScrollSeconds - 1.0);
    EXPECT_GT(seconds, TrackLayout::kScrollSeconds - 3.0);
}

TEST(LevelGenerator, EveryNewSectionChangesTheColours) {
    const BeatSheet sheet = Sheet(120);
    const LevelDataset track = Generate(sheet, Plan(SongDifficulty::Normal, 4));
    // Starting from the section of beat 0 means the opening platform is not taken for a change.
    std::string previous = sheet.SectionOf(0).name;
    int scored = 0;
    for (const PlatformSetting& p : track.PlatformSettings) {
        // Dividing by the speed scale of 4 gives the beat: the verse starts at beat 16, so at Z
        // 64.
        const std::string& section = sheet.SectionOf(static_cast<int>(p.Z / 4)).name;
        // Checked both ways: the first platform in a new section is puffed and the later ones in
        // it are not. Sections are told apart by name, so neighbours need different names.
        EXPECT_EQ(p.IsPuffed, section != previous) << "z " << p.Z;
        previous = section;
        scored += p.IsScored;
    }
    EXPECT_GT(scored, 0);
}

TEST(LevelGenerator, SameInputsGiveTheSameBytesAndTheFileReadsBack) {
    const BeatSheet sheet = Sheet(128);
    const TrackPlan plan = Plan(SongDifficulty::Hard, 4);
    const LevelDataset track = Generate(sheet, plan);
    const std::string text = TrackJsonText(track);
    // Comparing text also catches a change in number formatting or field order.
    EXPECT_EQ(text, TrackJsonText(Generate(sheet, plan)));

    auto json = ParseJson(text, "Levels/Fixture.json");
    ASSERT_TRUE(json.Ok());
    auto loaded = LevelDataset::FromJson(json.Value(), AssetSource{"Levels/Fixture.json", "Fixture"});
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
    // Nothing may be lost or rounded when the track is written and parsed again.
    EXPECT_EQ(loaded.Value(), track);

    // Another seed lays another track under the same GUID.
    TrackPlan reseeded = plan;
    reseeded.seed = 7;
    const LevelDataset other = Generate(sheet, reseeded);
    EXPECT_NE(other.PlatformSettings, track.PlatformSettings);
    EXPECT_EQ(other.GUID, track.GUID);
}

TEST(NameGuid, IsANameBasedUuidUniquePerName) {
    // The third group starts with the version digit 5 and the fourth with a variant digit from 8
    // to b. Only lowercase hex is accepted.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::string a = NameGuid("MossglassEvening");
    EXPECT_TRUE(std::regex_match(a, uuid)) << a;
    EXPECT_EQ(a, NameGuid("MossglassEvening"));
    EXPECT_NE(a, NameGuid("MossglassEvening2"));
    EXPECT_NE(a, NameGuid("mossglassevening"));
    // The music here is still "Fixture", so the GUID has to come from the plan's name.
    EXPECT_EQ(Generate(Sheet(120), Plan(SongDifficulty::Easy, 4, "MossglassEvening")).GUID, a);
}

TEST(LevelGenerator, RefusesAPlatformWithNoHitWithin10Ms) {
    // The ball stands on the first platform at z 0, the start of the audio: it must be on a hit too.
    // The music starts with a rest, or its first beat (with its hit) comes a little after the start.
    struct Case {
        const char* what;
        bool restAtStart;
        double offset;
        bool ok;
    };
    const Case cases[] = {{"a rest at the start", true, 0.0, false},
                          {"first hit 12 ms in", false, 0.012, false},
                          {"first hit 8 ms in", false, 0.008, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeatSheet sheet = Sheet(120);
        // Step 0 is the kick on beat 0. The accent on that beat stays, so an accent alone does not
        // count as a hit.
        if (c.restAtStart) sheet.kickSteps.erase(0);
        // Moves the beats later while the first platform stays at time 0, leaving the hit 12 ms or
        // 8 ms away.
        sheet.offset = c.offset;
        auto r = GenerateTrack(sheet, Plan(SongDifficulty::Normal, 4), "tracks/Fixture.json");
        ASSERT_EQ(r.Ok(), c.ok);
        if (c.ok) continue;
        EXPECT_EQ(r.Error().field, "PlatformSettings[0].Z");
        EXPECT_NE(r.Error().what.find("no kick, snare or clap hit within 10 ms"), std::string::npos)
            << r.Error().what;
    }
}

TEST(LevelGenerator, ALeadInIsWaitedThroughOnTheFirstPlatform) {
    // 120 BPM, a shortest jump of one beat at Normal; the fixture's intro has hits on even beats.
    struct Case {
        const char* what;
        double offset;             // seconds of music before beat 0
        PlatformType pad;          // what the ball waits on
        double firstLandingBeats;  // beats after beat 0
    };
    // A beat lasts 0.5 s. A 0.2 s lead-in is too short to jump to beat 0, so the landing moves to
    // the next hit, beat 2, at 0.2 + 2 * 0.5 = 1.2 s. The other two leave time to land on beat 0
    // itself.
    const Case cases[] = {{"shorter than a jump", 0.2, PlatformType::Simple, 2.0},
                          {"a jump long", 0.6, PlatformType::Simple, 0.0},
                          {"long: a ride", 5.0, PlatformType::Moved, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeatSheet sheet = Sheet(120);
        sheet.offset = c.offset;
        // The beats have moved later by the offset, so the end of the music moves with them.
        sheet.duration += c.offset;
        sheet.leadIn = true;
        const LevelDataset track = Generate(sheet, Plan(SongDifficulty::Normal, 4));
        ASSERT_GE(track.PlatformSettings.size(), 10u);
        const PlatformSetting& pad = track.PlatformSettings[0];
        EXPECT_EQ(pad.Type, c.pad);
        EXPECT_EQ(pad.Z, 0.0f);
        EXPECT_EQ(pad.CurveMovement.Length(), 0u) << "the ride does not sway";
        const double speed = 120.0 / 60.0 * 4;
        // A lead-in puts Z off the whole numbers, for example 1.2 s * 8 = 9.6, which binary
        // floating point cannot hold exactly; hence the wider tolerance.
        EXPECT_NEAR(track.PlatformSettings[1].Z / speed, c.offset + c.firstLandingBeats * 0.5, 1e-4);
        // Starts at 1 because the pad waits at time 0, before the first hit.
        for (size_t i = 1; i < track.PlatformSettings.size(); ++i)
            EXPECT_LE(sheet.DistanceToHit(track.PlatformSettings[i].Z / speed), kMaxHitDistance) << i;
        EXPECT_TRUE(TrackLayout::Check(track, SteeringReach{}, sheet.duration).empty());
    }
}

// Three beats at 120 BPM are 1.5 s of music. The error has to name the music, not a platform.
TEST(LevelGenerator, MusicTooShortIsAnError) {
    const BeatSheet sheet = Sheet(120, {{"all", 3, true}});
    auto r = GenerateTrack(sheet, Plan(SongDifficulty::Easy, 4), "tracks/Fixture.json");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Error().field, "music");
    EXPECT_NE(r.Error().what.find("too short"), std::string::npos);
}

}  // namespace
}  // namespace sb::layout
