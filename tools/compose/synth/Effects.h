// Whole-stem effects applied after an instrument's notes are rendered: a tempo-synced ping-pong echo
// and side-chain ducking under the kick.
#pragma once
#include <cstdint>
#include <vector>

#include "compose/synth/Dsp.h"
#include "compose/synth/StereoBuffer.h"

namespace sb::compose {

// Adds echoes `delay` samples apart, alternating left and right, each `feedback` times the last,
// the whole echo signal scaled by `mix`.
void ApplyEcho(StereoBuffer& stem, int64_t delay, float feedback, float mix);

// Pushes the stem down by `amount` at every kick start, recovering over about a fifth of a second.
// The dip is reached over 4 ms, so ducking never makes a click of its own.
void ApplyDuck(StereoBuffer& stem, const std::vector<int64_t>& kickStarts, float amount, int sampleRate);

// Freeverb-style room: parallel damped combs and series all-passes per channel. Reads the send bus
// through a gentle band-pass (as a mix engineer cuts a reverb's send: the room neither muddies the
// kick and bass nor hisses) and adds the reverberated signal to `out`. Its damping darkens the tail
// as a real room's air and walls do.
class Reverb {
public:
    Reverb(float roomSize, float damping, int sampleRate);
    void Process(const StereoBuffer& send, StereoBuffer& out);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos = 0;
    };
    float ProcessChannel(float x, std::vector<Comb>& combs, std::vector<AllPass>& allPasses);

    float feedback_;
    float damping_;
    OnePoleHighPass lowCut_;
    StateVariableFilter highCut_;
    std::vector<Comb> combsLeft_, combsRight_;
    std::vector<AllPass> allPassLeft_, allPassRight_;
};

}  // namespace sb::compose
