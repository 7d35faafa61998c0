/*
 * Turns per-frame input into a stream of change events and back again. An event is the number of
 * frames since the event before it (a varint), a mask byte with one bit per part, then the changed
 * parts in rising order. PlainPart decides whether a part changed, WrittenPart writes it against
 * the previous input, and DecodePart undoes that against the input held so far, so both sides must
 * start from the same default InputState and change together. Check runs a whole stream through
 * DecodePart and keeps nothing; Apply walks it frame by frame and relies on Check having accepted
 * it.
 */
#include "services/ReplayInput.h"

#include <algorithm>
#include <cstring>

#include "services/ReplayBytes.h"

namespace sb {
namespace {

using namespace replaybytes;

// A part's number is its bit in the event mask and its case in PlainPart and DecodePart, and last_
// has one slot for each. Reordering or adding parts changes the stream's format.
constexpr int kParts = 5;  // touches, pointer, buttons and keys, wheel, screen
// Five parts give 31; Check refuses a mask above it.
constexpr uint8_t kAllParts = (1u << kParts) - 1;
constexpr int kMaxPhase = static_cast<int>(TouchPhase::Canceled);
// Each key is one bit of a single byte, so this must not exceed 8.
constexpr int kKeys = static_cast<int>(Key::Count);

uint8_t KeyBits(const std::array<bool, static_cast<size_t>(Key::Count)>& keys) {
    uint8_t bits = 0;
    for (int k = 0; k < kKeys; ++k)
        if (keys[static_cast<size_t>(k)]) bits |= static_cast<uint8_t>(1u << k);
    return bits;
}

void SetKeys(std::array<bool, static_cast<size_t>(Key::Count)>& keys, uint8_t bits) {
    for (int k = 0; k < kKeys; ++k)
        keys[static_cast<size_t>(k)] = (bits >> k) & 1u;
}

// Compares bits, not values: == would take -0 for 0 and lose the sign, and would find a NaN
// different from itself in every frame.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Clamped to the slots that exist, so a count of -1 is written as 0 and one above kMaxTouches as
// kMaxTouches.
int TouchCount(const InputState& in) {
    return in.touchCount < 0
               ? 0
               : (in.touchCount > InputState::kMaxTouches ? InputState::kMaxTouches : in.touchCount);
}

// What a touch slot is compared with: the previous frame's touch there, or a fresh one.
Touch Reference(const InputState& previous, int i) {
    // Encoder and decoder both choose their reference here. When touches go from one to two, slot
    // 1 is compared with a default Touch on both sides, not with whatever an older touch left in
    // the slot.
    return i < TouchCount(previous) ? previous.GetTouch(i) : Touch{};
}

// The part's plain bytes: what decides whether it changed.
void PlainPart(int part, const InputState& in, std::string& out) {
    out.clear();
    switch (part) {
        case 0: {
            const int count = TouchCount(in);
            PutU8(out, static_cast<uint8_t>(count));
            for (int i = 0; i < count; ++i) {
                const Touch& t = in.GetTouch(i);
                PutI32(out, t.fingerId);
                PutU8(out, static_cast<uint8_t>(t.phase));
                PutF32(out, t.position.x);
                PutF32(out, t.position.y);
                PutF32(out, t.deltaPosition.x);
                PutF32(out, t.deltaPosition.y);
            }
            break;
        }
        case 1:
            PutF32(out, in.pointerPosition.x);
            PutF32(out, in.pointerPosition.y);
            break;
        case 2:
            PutU8(out,
                  static_cast<uint8_t>((in.pointerHeld ? 1u : 0u) | (in.pointerPressedThisFrame ? 2u : 0u) |
                                       (in.pointerReleasedThisFrame ? 4u : 0u)));
            PutU8(out, KeyBits(in.keyPressedThisFrame));
            PutU8(out, KeyBits(in.keyHeld));
            break;
        case 3:
            PutF32(out, in.wheelDelta.x);
            PutF32(out, in.wheelDelta.y);
            break;
        default:
            PutI32(out, in.screenWidth);
            PutI32(out, in.screenHeight);
            PutF32(out, in.safeArea.x);
            PutF32(out, in.safeArea.y);
            PutF32(out, in.safeArea.width);
            PutF32(out, in.safeArea.height);
            break;
    }
}

// The part as written: touches and the pointer carry only the fields that differ from `previous`
// (a byte of field bits first); the others are their plain bytes.
void WrittenPart(int part, const InputState& in, const InputState& previous, const std::string& plain,
                 std::string& out) {
    if (part == 0) {
        const int count = TouchCount(in);
        PutU8(out, static_cast<uint8_t>(count));
        for (int i = 0; i < count; ++i) {
            const Touch& t = in.GetTouch(i);
            const Touch r = Reference(previous, i);
            // A finger that only slides sideways differs in position.x and deltaPosition.x: 4 + 16
            // = 20, so the touch takes 1 + 4 + 4 = 9 bytes instead of 22.
            const uint8_t fields =
                static_cast<uint8_t>((t.fingerId != r.fingerId ? 1u : 0u) | (t.phase != r.phase ? 2u : 0u) |
                                     (!SameBits(t.position.x, r.position.x) ? 4u : 0u) |
                                     (!SameBits(t.position.y, r.position.y) ? 8u : 0u) |
                                     (!SameBits(t.deltaPosition.x, r.deltaPosition.x) ? 16u : 0u) |
                                     (!SameBits(t.deltaPosition.y, r.deltaPosition.y) ? 32u : 0u));
            PutU8(out, fields);
            if (fields & 1u) PutI32(out, t.fingerId);
            if (fields & 2u) PutU8(out, static_cast<uint8_t>(t.phase));
            if (fields & 4u) PutF32(out, t.position.x);
            if (fields & 8u) PutF32(out, t.position.y);
            if (fields & 16u) PutF32(out, t.deltaPosition.x);
            if (fields & 32u) PutF32(out, t.deltaPosition.y);
        }
    } else if (part == 1) {
        const uint8_t fields =
            static_cast<uint8_t>((!SameBits(in.pointerPosition.x, previous.pointerPosition.x) ? 1u : 0u) |
                                 (!SameBits(in.pointerPosition.y, previous.pointerPosition.y) ? 2u : 0u));
        PutU8(out, fields);
        if (fields & 1u) PutF32(out, in.pointerPosition.x);
        if (fields & 2u) PutF32(out, in.pointerPosition.y);
    } else {
        // Appends, since `out` is the event body that already holds the earlier parts; PlainPart
        // clears its buffer instead.
        out += plain;
    }
}

// Reads one part into `in`, which holds the previous frame's input. False when the bytes are not a part.
bool DecodePart(int part, Reader& r, InputState& in) {
    switch (part) {
        case 0: {
            const int count = r.U8();
            // Checked before the loop, because the count bounds the writes into in.touches.
            if (!r.Ok() || count > InputState::kMaxTouches) return false;
            for (int i = 0; i < count; ++i) {
                Touch t = Reference(in, i);
                const uint8_t fields = r.U8();
                // Six field bits add up to at most 63; a higher bit would announce a field this
                // reader does not know.
                if (fields > 63) return false;
                if (fields & 1u) t.fingerId = r.I32();
                if (fields & 2u) {
                    const int phase = r.U8();
                    // Checked while still an int, so no value outside the enum is ever cast to
                    // TouchPhase.
                    if (phase > kMaxPhase) return false;
                    t.phase = static_cast<TouchPhase>(phase);
                }
                if (fields & 4u) t.position.x = r.F32();
                if (fields & 8u) t.position.y = r.F32();
                if (fields & 16u) t.deltaPosition.x = r.F32();
                if (fields & 32u) t.deltaPosition.y = r.F32();
                if (!r.Ok()) return false;
                in.touches[static_cast<size_t>(i)] = t;
            }
            // Set only after the loop: Reference reads the old count to tell which slots held a
            // touch in the previous input. Setting it earlier would make a new touch start from
            // stale data.
            in.touchCount = count;
            return true;
        }
        case 1: {
            const uint8_t fields = r.U8();
            if (fields > 3) return false;
            if (fields & 1u) in.pointerPosition.x = r.F32();
            if (fields & 2u) in.pointerPosition.y = r.F32();
            return r.Ok();
        }
        case 2: {
            const uint8_t flags = r.U8();
            const uint8_t pressed = r.U8();
            const uint8_t held = r.U8();
            // Three flag bits reach at most 7, and the shifts leave exactly the bits that belong
            // to no key.
            if (!r.Ok() || flags > 7 || pressed >> kKeys || held >> kKeys) return false;
            in.pointerHeld = flags & 1u;
            in.pointerPressedThisFrame = flags & 2u;
            in.pointerReleasedThisFrame = flags & 4u;
            SetKeys(in.keyPressedThisFrame, pressed);
            SetKeys(in.keyHeld, held);
            return true;
        }
        case 3: {
            // Braces matter: they evaluate the reads left to right, x before y. As function
            // arguments in parentheses the order would be unspecified. The same holds for the safe
            // area below.
            const Vector2 w{r.F32(), r.F32()};
            in.wheelDelta = w;
            return r.Ok();
        }
        default: {
            const int32_t width = r.I32();
            const int32_t height = r.I32();
            const Rect safe{r.F32(), r.F32(), r.F32(), r.F32()};
            // Both sizes must lie in 1 to 65536. The values sit in locals until this passes, so a
            // refused screen part leaves `in` unchanged.
            if (!r.Ok() || width <= 0 || height <= 0 || width > 1 << 16 || height > 1 << 16) return false;
            in.screenWidth = width;
            in.screenHeight = height;
            in.safeArea = safe;
            return true;
        }
    }
}

}  // namespace

std::string_view ReplayInputEncoder::Note(int64_t frame, const InputState& input) {
    // lastFrame_ starts at 0, so the first frame that can be noted is 1, and every step written is
    // at least 1, as Check demands.
    if (frame <= lastFrame_) return {};
    uint8_t mask = 0;
    body_.clear();
    for (int p = 0; p < kParts; ++p) {
        PlainPart(p, input, part_);
        // last_ starts as empty strings while a part's plain bytes are never empty, so the first
        // frame noted writes all five parts (mask 31) whatever the input is.
        if (part_ != last_[p]) {
            mask |= static_cast<uint8_t>(1u << p);
            WrittenPart(p, input, previous_, part_, body_);
            last_[p] = part_;
        }
    }
    if (mask == 0) return {};
    // Must follow the loop, because WrittenPart still compares with the old input there.
    previous_ = input;
    event_.clear();
    // The step counts from the last event, not from the last frame noted: events in frames 1, 4
    // and 10 are written as 1, 3 and 6. The header comes after the body was built because the mask
    // is known only then.
    PutVarint(event_, static_cast<uint64_t>(frame - lastFrame_));
    PutU8(event_, mask);
    event_ += body_;
    lastFrame_ = frame;
    ++events_;
    return event_;
}

std::string ReplayInputCursor::Check(std::string_view stream, int32_t events, int64_t lastFrame) {
    Reader r(stream);
    // Parts are decoded into a real held input, since a touch's bytes make sense only on top of
    // the previous touches, just as in Apply.
    InputState held;
    int64_t frame = 0;
    for (int32_t e = 0; e < events; ++e) {
        if (r.AtEnd())
            return "the input holds " + std::to_string(e) + " of the " + std::to_string(events) +
                   " events it claims";
        const uint64_t step = r.Varint();
        if (!r.Ok()) return "input event " + std::to_string(e + 1) + " is cut short";
        if (step == 0)
            return "input event " + std::to_string(e + 1) + " is out of order (frame " +
                   std::to_string(frame) + " again)";
        // Compared with the frames left instead of added first, so a huge step cannot overflow
        // `frame`. At frame 100 of 250, a step of 150 passes and 151 is refused.
        if (step > static_cast<uint64_t>(lastFrame - frame))
            return "input event " + std::to_string(e + 1) + " is past the run's end (frame " +
                   std::to_string(lastFrame) + ")";
        frame += static_cast<int64_t>(step);
        const uint8_t mask = r.U8();
        if (!r.Ok() || mask == 0 || mask > kAllParts)
            return "input event " + std::to_string(e + 1) + " is damaged";
        for (int p = 0; p < kParts; ++p)
            if ((mask >> p) & 1u)
                if (!DecodePart(p, r, held)) return "input event " + std::to_string(e + 1) + " is damaged";
    }
    // Bytes left over mean that the event count and the stream disagree.
    if (!r.AtEnd()) return "the input runs on past its " + std::to_string(events) + " events";
    return {};
}

ReplayInputCursor::ReplayInputCursor(Read read, uint64_t bytes) : read_(std::move(read)), total_(bytes) {
    window_.resize(kWindowBytes);
    Refill();
}

// Keeps at least one whole event readable at pos_, or all that remains of the stream. Without a
// read function the stream is already whole in memory and nothing is done.
void ReplayInputCursor::Refill() {
    if (!read_) return;
    const size_t rest = stream_.size() - pos_;
    const uint64_t left = total_ - (windowStart_ + pos_);
    // `rest` is what the window still holds, `left` what the stream still holds; when they are
    // equal the window already reaches the end.
    if (rest >= kMaxEventBytes || rest == left) return;
    // The unread tail moves to the front, and the ranges may overlap. With pos_ at 65000 in a full
    // window of 65536 bytes, 536 bytes move, windowStart_ grows by 65000 and as many bytes can be
    // read behind them.
    std::memmove(window_.data(), window_.data() + pos_, rest);
    windowStart_ += pos_;
    pos_ = 0;
    size_t have = rest;
    while (have < window_.size() && have < left) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(window_.size() - have, left - have));
        const size_t got = read_(windowStart_ + have, window_.data() + have, want);
        if (got == 0) {
            // Shortening total_ makes `rest` equal `left` on the next call, so the read is not
            // tried again every frame.
            total_ = windowStart_ + have;  // the file ended early: the stream ends here
            break;
        }
        have += got;
    }
    stream_ = std::string_view(window_.data(), have);
}

void ReplayInputCursor::Apply(int64_t frame, InputState& input) {
    while (true) {
        Refill();
        if (pos_ >= stream_.size()) break;
        Reader r(stream_.substr(pos_));
        // The step is consumed on its own and kept in nextFrame_, so frames that wait for an event
        // do not parse it again. The loop then passes through Refill before the event's body is
        // read.
        if (nextFrame_ < 0) {
            const uint64_t step = r.Varint();
            if (!r.Ok()) break;
            nextFrame_ = lastFrame_ + static_cast<int64_t>(step);
            pos_ += r.Position();
            continue;
        }
        // With the next event in frame 4, asking for frame 2 stops here and held_ is handed out
        // unchanged.
        if (nextFrame_ > frame) break;
        const uint8_t mask = r.U8();
        // Check must have accepted the stream: DecodePart's result is not looked at here.
        for (int p = 0; p < kParts; ++p)
            if ((mask >> p) & 1u) DecodePart(p, r, held_);
        pos_ += r.Position();
        lastFrame_ = nextFrame_;
        nextFrame_ = -1;
    }
    // Copies just the fields the five parts carry; anything else in `input` stays as the caller
    // had it.
    input.touches = held_.touches;
    input.touchCount = held_.touchCount;
    input.pointerPosition = held_.pointerPosition;
    input.pointerHeld = held_.pointerHeld;
    input.pointerPressedThisFrame = held_.pointerPressedThisFrame;
    input.pointerReleasedThisFrame = held_.pointerReleasedThisFrame;
    input.keyPressedThisFrame = held_.keyPressedThisFrame;
    input.keyHeld = held_.keyHeld;
    input.wheelDelta = held_.wheelDelta;
    input.screenWidth = held_.screenWidth;
    input.screenHeight = held_.screenHeight;
    input.safeArea = held_.safeArea;
}

}  // namespace sb
