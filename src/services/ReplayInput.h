// The input part of a replay: what entered the engine's input as each frame began, as a compact stream
// of events. An event is written only for a frame whose input differs from the previous one, and holds
// only the parts that changed (touches, pointer, buttons and keys, wheel, screen); of a touch and the
// pointer only the fields that changed. Floats go by their bits, so playing the stream back rebuilds
// every frame's input exactly.
//
// ReplayInputEncoder makes the stream's events as a session goes (the recorder keeps them on disk);
// ReplayInputCursor walks a stream that
// ReplayInputCursor::Check accepted, writing each frame's input into an InputState. Check is the one
// place that reads untrusted bytes: bounded by the stream's length, one-line errors.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Input.h"

namespace sb {

class ReplayInputEncoder {
public:
    // Notes frame `frame`'s input (frames must rise). Returns the event's bytes, to be appended to the
    // stream, when it changed since the last event; else nothing. Valid until the next call.
    std::string_view Note(int64_t frame, const InputState& input);
    int32_t Events() const { return events_; }
    int64_t LastFrame() const { return lastFrame_; }

private:
    std::string last_[5];              // each part's bytes as last written
    std::string part_, body_, event_;  // scratch, kept so a frame allocates nothing once they have grown
    InputState previous_;              // the input as the stream last left it
    int32_t events_ = 0;
    int64_t lastFrame_ = 0;
};

class ReplayInputCursor {
public:
    // Reads the whole stream without keeping it: `events` events, frames strictly rising from 1 and none
    // past `lastFrame`. Empty when it is sound, else one line on what is wrong.
    static std::string Check(std::string_view stream, int32_t events, int64_t lastFrame);

    explicit ReplayInputCursor(std::string_view stream) : stream_(stream) {}
    // Reads a stream of `bytes` bytes in pieces through one fixed window instead: `read` fills `out`
    // with up to `n` bytes from `offset` into the stream and returns how many it gave (a playback reads
    // its file as it goes, so a long session's input is never whole in memory).
    using Read = std::function<size_t(uint64_t offset, char* out, size_t n)>;
    ReplayInputCursor(Read read, uint64_t bytes);
    // Writes frame `frame`'s input into `input` (frames asked in rising order, one by one): the
    // events up to `frame` change it, frames without an event keep the previous input.
    void Apply(int64_t frame, InputState& input);

private:
    static constexpr size_t kWindowBytes = 64 * 1024;
    static constexpr size_t kMaxEventBytes = 1024;  // more than the largest event (ten touches)
    void Refill();

    Read read_;
    std::string window_;
    uint64_t windowStart_ = 0;  // where window_ starts in the stream
    uint64_t total_ = 0;        // the stream's length when read in pieces
    std::string_view stream_;
    size_t pos_ = 0;
    int64_t nextFrame_ = -1;  // the frame of the event at pos_, -1 before reading it
    int64_t lastFrame_ = 0;
    InputState held_;
};

}  // namespace sb
