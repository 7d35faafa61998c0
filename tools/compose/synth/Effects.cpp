/*
 * Runs echo and ducking in place over a whole stem, and adds a room sound computed from a send
 * buffer into a separate output. Echo and reverb share one technique: a circular line whose slot
 * is read before it is overwritten, so its length is the delay. The reverb keeps its lines and
 * filters between calls, so successive calls continue the same tail.
 */
#include "compose/synth/Effects.h"

#include <algorithm>
#include <cmath>

namespace sb::compose {

void ApplyEcho(StereoBuffer& stem, int64_t delay, float feedback, float mix) {
    if (delay <= 0 || mix <= 0.0f) return;
    const size_t d = static_cast<size_t>(delay);
    const size_t n = static_cast<size_t>(stem.Frames());
    // Ring buffers one delay long: the dry stem and the two echo channels of the last `delay` samples.
    std::vector<float> dryLine(d, 0.0f), wetLeft(d, 0.0f), wetRight(d, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const size_t k = i % d;
        // Slot k still holds what was written `delay` samples ago, so all reads come before the
        // writes below. A single mono pulse of 1 returns left at 1 after one delay, right at
        // `feedback` after two, and left at `feedback` squared after three.
        const float left = dryLine[k] + feedback * wetRight[k];
        const float right = feedback * wetLeft[k];
        dryLine[k] = 0.5f * (stem.left[i] + stem.right[i]);
        wetLeft[k] = left;
        wetRight[k] = right;
        stem.left[i] += mix * left;
        stem.right[i] += mix * right;
    }
}

void ApplyDuck(StereoBuffer& stem, const std::vector<int64_t>& kickStarts, float amount, int rate) {
    if (amount <= 0.0f || kickStarts.empty()) return;
    const double attack = 0.004 * rate;
    const double recovery = 0.07 * rate;  // time constant
    size_t next = 0;
    int64_t last = -1;
    for (int64_t i = 0; i < stem.Frames(); ++i) {
        // Moves on to the latest kick at or before i. This single forward pass relies on
        // kickStarts being in ascending order.
        while (next < kickStarts.size() && kickStarts[next] <= i)
            last = kickStarts[next++];
        if (last < 0) continue;
        const double since = static_cast<double>(i - last);
        // Depth rises linearly to 1 over the attack, then decays: 70 ms past the peak it is about
        // 0.37, so an amount of 0.5 gives a gain near 0.82.
        const double depth = since < attack ? since / attack : std::exp(-(since - attack) / recovery);
        if (depth < 1e-4 && since > attack) continue;
        const float gain = static_cast<float>(1.0 - amount * depth);
        stem.left[static_cast<size_t>(i)] *= gain;
        stem.right[static_cast<size_t>(i)] *= gain;
    }
}

namespace {
// Delay lengths in samples at 44.1 kHz (mutually prime-ish so the echoes never line up); the right
// channel is offset for width.
constexpr int kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kAllPassFeedback = 0.5f;
constexpr float kInputGain = 0.015f;
constexpr double kSendLowCut = 150.0;
constexpr double kSendHighCut = 5000.0;
}  // namespace

// Room size 0 to 1 maps to a comb feedback of 0.7 to 0.98. It must stay below 1 or the tail would
// never die away.
Reverb::Reverb(float roomSize, float damping, int rate)
    : feedback_(0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f)),
      damping_(0.4f * std::clamp(damping, 0.0f, 1.0f)) {
    highCut_.Set(kSendHighCut, 0.0, rate);
    lowCut_.Set(kSendLowCut, rate);
    const double scale = rate / 44100.0;
    // Keeps delay times constant across sample rates: 1116 samples become 1215 at 48 kHz. The
    // minimum of 1 keeps every line non-empty, since it is indexed before the position is checked.
    auto size = [&](int samples) { return static_cast<size_t>(std::max(1.0, std::round(samples * scale))); };
    for (int len : kCombLengths) {
        combsLeft_.push_back({std::vector<float>(size(len), 0.0f)});
        combsRight_.push_back({std::vector<float>(size(len + kStereoSpread), 0.0f)});
    }
    for (int len : kAllPassLengths) {
        allPassLeft_.push_back({std::vector<float>(size(len), 0.0f)});
        allPassRight_.push_back({std::vector<float>(size(len + kStereoSpread), 0.0f)});
    }
}

float Reverb::ProcessChannel(float x, std::vector<Comb>& combs, std::vector<AllPass>& allPasses) {
    float sum = 0.0f;
    for (Comb& c : combs) {
        const float y = c.line[c.pos];
        // A one-pole low-pass inside the loop: each trip round the comb loses more treble, so the
        // tail darkens as it fades.
        c.store = y * (1.0f - damping_) + c.store * damping_;
        c.line[c.pos] = x + c.store * feedback_;
        if (++c.pos == c.line.size()) c.pos = 0;
        sum += y;
    }
    for (AllPass& a : allPasses) {
        const float buffered = a.line[a.pos];
        a.line[a.pos] = sum + buffered * kAllPassFeedback;
        sum = buffered - sum;
        if (++a.pos == a.line.size()) a.pos = 0;
    }
    return sum;
}

void Reverb::Process(const StereoBuffer& send, StereoBuffer& out) {
    // Stops at the shorter buffer, so the tail is heard only as far as the send extends, silence
    // included.
    const int64_t n = std::min(send.Frames(), out.Frames());
    for (int64_t i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const float x = highCut_.LowPass(lowCut_.Process((send.left[k] + send.right[k]) * kInputGain));
        out.left[k] += ProcessChannel(x, combsLeft_, allPassLeft_);
        out.right[k] += ProcessChannel(x, combsRight_, allPassRight_);
    }
}

}  // namespace sb::compose
