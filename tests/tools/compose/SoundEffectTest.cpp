// Sound effect descriptions: parsing, refusal of bad input, and the rendered clip's length, loudness
// and true peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "compose/synth/ComposeError.h"
#include "compose/synth/MixMeter.h"
#include "compose/synth/SoundEffectParser.h"
#include "compose/synth/SoundEffectRenderer.h"

namespace sb::compose {
namespace {

// Wraps a layers array in a description with a fixed length and loudness. The tests below lean on
// both numbers: the "layer past the end" message quotes 0.3 as the upper bound, and the loudness
// check expects -15.
std::string Effect(const std::string& layers, const std::string& extra = "") {
    return R"({"name": "Coin", "duration": 0.3, "loudness": -15, "layers": )" + layers + extra + "}";
}

TEST(SoundEffect, RendersItsDurationAtItsLoudnessUnderTheTruePeakLimitAndEndsSilent) {
    const SoundEffect effect = ParseSoundEffect(
        Effect(R"([{"wave": "square", "notes": ["B5", "E6"], "noteLength": 0.07, "decay": 0.1},
                   {"wave": "sine", "frequency": 800, "sweepTo": 1600, "start": 0.05, "length": 0.1}])"),
        "Coin.json");
    ASSERT_EQ(effect.layers.size(), 2u);
    // Note names become MIDI numbers, with A4 as 69: B5 is 6 * 12 + 11 = 83 and E6 is 7 * 12 + 4 =
    // 88.
    EXPECT_EQ(effect.layers[0].notes, (std::vector<int>{83, 88}));
    const StereoBuffer audio = RenderSoundEffect(effect, 44100);
    // 0.3 * 44100 is 13230 frames; rounding guards against a product that lands just below the
    // whole number.
    EXPECT_EQ(audio.Frames(), std::llround(0.3 * 44100));
    EXPECT_NEAR(MaxMomentaryLoudness(audio, 44100), -15.0, 0.3);
    EXPECT_LE(MeasureLoudness(audio, 44100).truePeakDb, -1.0);
    // Compared with exact zero, not a tolerance: a clip whose last sample is not silent would stop
    // with a click.
    EXPECT_EQ(audio.left.back(), 0.0f);
    EXPECT_EQ(audio.right.back(), 0.0f);
}

TEST(SoundEffect, RefusesBadDescriptions) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Each message is only a part of the expected error, so the text around it may change freely.
    const Case cases[] = {
        {"no layers", Effect("[]"), "layers: expected a non-empty array"},
        {"unknown wave", Effect(R"([{"wave": "buzz", "frequency": 400}])"), "unknown wave \"buzz\""},
        {"bad note", Effect(R"([{"wave": "sine", "notes": ["Q4"]}])"), "\"Q4\" is not a note"},
        {"notes and frequency", Effect(R"([{"wave": "sine", "notes": ["A4"], "frequency": 400}])"),
         "give either 'notes' or 'frequency'"},
        {"layer past the end", Effect(R"([{"wave": "sine", "frequency": 400, "start": 0.5}])"),
         "start: must be between 0 and 0.3"},
        {"unknown field", Effect(R"([{"wave": "sine", "frequency": 400, "volum": 1}])"),
         "unknown field 'volum'"},
        {"too long", R"({"name": "Win", "duration": 9, "layers": [{"wave": "sine", "frequency": 400}]})",
         "duration: must be between 0.01 and 5"},
        {"name that is a path", R"({"name": "a/b", "layers": [{"wave": "sine", "frequency": 400}]})",
         "name:"},
    };
    for (const Case& c : cases) {
        // Stays empty when the parser accepts the text, and then the search below finds nothing
        // and the case fails. An exception of another type is not caught here and fails the whole
        // test.
        std::string error;
        try {
            ParseSoundEffect(c.text, "Coin.json");
        } catch (const ComposeError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
    }
}

}  // namespace
}  // namespace sb::compose
