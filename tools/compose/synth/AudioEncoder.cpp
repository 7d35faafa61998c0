/*
 * Converts between stereo float buffers and audio file bytes without touching the disk. Encode and
 * DecodeAudio hand libsndfile a MemoryFile as user data, and the Mem callbacks act on it as a file
 * with one read and write position. The two public encoders differ in format and quality; the Ogg
 * one also stamps the stream serial after encoding is finished.
 */
#include "compose/synth/AudioEncoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "compose/synth/ComposeError.h"
#include "compose/synth/OggStream.h"

namespace sb::compose {
namespace {

// A growable in-memory file for libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    // May lie past the end of bytes after a seek; reading there gives nothing, and writing there
    // grows the file first.
    sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base =
        whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? f->pos : static_cast<sf_count_t>(f->bytes.size()));
    const sf_count_t target = base + offset;
    // A target before the start is refused and leaves the position as it was.
    if (target < 0) return -1;
    f->pos = target;
    return f->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
    // Cuts the request to what is left: at position 90 of 100 bytes a request for 4096 gives 10.
    // The outer max turns a position past the end into 0 instead of a negative count.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->pos));
    if (n > 0) std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}
sf_count_t MemWrite(const void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const size_t end = static_cast<size_t>(f->pos + count);
    // Grows only when the write passes the end. A seek back followed by a write, as when a WAV
    // header gets its final sizes, overwrites in place and keeps the data behind it. Any gap left
    // by a seek past the end is filled with zeros.
    if (end > f->bytes.size()) f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->pos, ptr, static_cast<size_t>(count));
    f->pos += count;
    return count;
}
sf_count_t MemTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

SF_VIRTUAL_IO& MemoryIo() {
    static SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    return io;
}

// A negative quality means the format has no such setting and skips the command.
std::vector<uint8_t> Encode(const StereoBuffer& audio, int rate, int format, double quality) {
    // The Vorbis encoder crashes on non-finite input; a renderer fault must be an error, not a crash.
    for (const std::vector<float>* channel : {&audio.left, &audio.right}) {
        for (size_t i = 0; i < channel->size(); ++i) {
            if (!std::isfinite((*channel)[i]))
                throw ComposeError("rendered audio holds a non-finite sample at frame " + std::to_string(i));
        }
    }
    MemoryFile file;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* sf = sf_open_virtual(&MemoryIo(), SFM_WRITE, &info, &file);
    if (!sf) throw ComposeError(std::string("audio encoder failed to start: ") + sf_strerror(nullptr));
    if (quality >= 0.0) sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // Makes samples beyond full scale saturate when converted to integers; without it they could
    // wrap round to the opposite sign.
    int clip = SF_TRUE;
    sf_command(sf, SFC_SET_CLIPPING, &clip, sizeof clip);
    // Fed in blocks: the Vorbis writer mishandles very large single writes.
    const std::vector<float> frames = audio.Interleaved();
    constexpr sf_count_t kBlock = 4096;
    sf_count_t written = 0;
    while (written < audio.Frames()) {
        const sf_count_t n = std::min(kBlock, audio.Frames() - written);
        // Counts are in frames, but the data is interleaved stereo, so frame 4096 begins at float
        // 8192.
        const sf_count_t done = sf_writef_float(sf, frames.data() + 2 * written, n);
        written += done;
        if (done != n) break;
    }
    // Read before sf_close, which frees the handle the message belongs to.
    const std::string error = sf_strerror(sf);
    // Closing also writes out what the encoder still holds, so the bytes are complete only after
    // it succeeds. The frame count catches a block that was cut short.
    if (sf_close(sf) != 0 || written != audio.Frames())
        throw ComposeError("audio encoder failed after " + std::to_string(written) + " frames: " + error);
    return std::move(file.bytes);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const StereoBuffer& audio, int rate, double quality, uint32_t serial) {
    std::vector<uint8_t> bytes = Encode(audio, rate, SF_FORMAT_OGG | SF_FORMAT_VORBIS, quality);
    SetOggSerial(bytes, serial);
    return bytes;
}

std::vector<uint8_t> EncodeWav16(const StereoBuffer& audio, int rate) {
    return Encode(audio, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, -1.0);
}

DecodedAudio DecodeAudio(const std::vector<uint8_t>& bytes) {
    MemoryFile file{bytes, 0};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&MemoryIo(), SFM_READ, &info, &file);
    if (!sf) throw ComposeError(std::string("cannot decode audio: ") + sf_strerror(nullptr));
    DecodedAudio out;
    out.sampleRate = info.samplerate;
    out.channels = info.channels;
    // Checked before the sizes below are computed from these values. The handle has no owner
    // object, so it is closed by hand before the throw.
    if (info.channels < 1 || info.channels > 8 || info.frames < 0) {
        sf_close(sf);
        throw ComposeError("cannot decode audio: " + std::to_string(info.channels) + " channels");
    }
    std::vector<float> frames(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(sf, frames.data(), info.frames);
    sf_close(sf);
    // Sized by the frames really decoded, which may be fewer than the header announced.
    out.audio.Resize(got);
    const size_t ch = static_cast<size_t>(info.channels);
    for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
        out.audio.left[i] = frames[i * ch];
        // Mono reads the same sample for both sides. With more than two channels only the first
        // two are kept: with six, frame 10 takes floats 60 and 61.
        out.audio.right[i] = frames[i * ch + (ch > 1 ? 1 : 0)];
    }
    return out;
}

}  // namespace sb::compose
