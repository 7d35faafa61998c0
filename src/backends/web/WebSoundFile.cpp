// Decoding for the browser build behind the shim's <sndfile.h>: a file is recognised by its first bytes
// ("OggS": Ogg Vorbis through stb_vorbis; "RIFF....WAVE": 8/16/24/32-bit PCM or 32-bit float WAV).
// Everything a header claims is checked against the file before it is used. Plain C++, so the native
// tests compare it with libsndfile on the shipped sounds.
#include "sndfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

// One open sound in one of two modes: with vorbis set, stb_vorbis decodes as reads come in; with
// it null, data holds the WAV samples and dataPos is the byte offset of the next unread frame.
// There is no destructor to close the decoder, so a handle must end in sf_close and not in a bare
// delete.
struct SNDFILE {
    // Ogg Vorbis
    stb_vorbis* vorbis = nullptr;
    // WAV: the data chunk's bytes, read whole
    std::vector<uint8_t> data;
    size_t dataPos = 0;
    int bits = 0;
    bool floats = false;
    int channels = 0;
    int error = SF_ERR_NO_ERROR;
    std::string message;
};

namespace {

// The message of the last failed sf_open (libsndfile keeps it per process too).
std::string& OpenMessage() {
    // Static, so the text outlives the failed handle and is still there when sf_strerror is called
    // with null.
    static std::string message = "No Error.";
    return message;
}

// Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more moved up
// 24 bits would not fit a signed int. The bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Walks the chunks from byte 12, remembering the format until the data chunk turns up, then copies
// the samples into f and fills info. The stream must stand at the start of the file, since the
// offsets count from there. On failure why holds the reason.
bool OpenWav(std::ifstream& in, SNDFILE& f, SF_INFO& info, std::string& why) {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        why = "not a WAVE file";
        return false;
    }
    size_t pos = 12;
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint64_t size = Le32(chunk + 4);
        const size_t body = pos + 8;
        const uint64_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach byte 15 of the chunk, so a shorter or cut-off one ends
            // the walk and is reported as missing audio data.
            if (size < 16 || size > available) break;
            format = Le16(bytes.data() + body);
            channels = Le16(bytes.data() + body + 2);
            // A rate above 2147483647 turns negative here, and the rate check in the data branch
            // then refuses it.
            rate = int(Le32(bytes.data() + body + 4));
            bits = Le16(bytes.data() + body + 14);
            // The real encoding sits in bytes 24 and 25 of the chunk, hence the minimum of 26; it
            // then passes the same checks as a plain format tag.
            if (format == 0xFFFE && size >= 26) format = Le16(bytes.data() + body + 24);  // extensible
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                why = "the data chunk comes before the format";
                return false;
            }
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool fl = format == 3 && bits == 32;
            if (!pcm && !fl) {
                why = "unsupported WAV encoding " + std::to_string(format) + " with " + std::to_string(bits) +
                      " bits";
                return false;
            }
            if (channels < 1 || rate < 1) {
                why = "the format has no channels or no sample rate";
                return false;
            }
            // A declared size beyond the file is a truncated file: keep what is there, declare the full
            // length, and the reader comes up short (the clip refuses such a file).
            const uint64_t frameBytes = uint64_t(channels) * uint64_t(bits / 8);
            f.data.assign(bytes.begin() + std::ptrdiff_t(body),
                          bytes.begin() + std::ptrdiff_t(body + std::min<uint64_t>(size, available)));
            f.bits = bits;
            f.floats = fl;
            f.channels = channels;
            info.channels = channels;
            info.samplerate = rate;
            // Counted from the declared size, not from the bytes kept. With 16-bit stereo, a
            // declared 1000 bytes and 600 present, this says 250 frames while reading yields 150.
            info.frames = sf_count_t(size / frameBytes);
            info.format = SF_FORMAT_WAV | (fl ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
            return true;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 12 has its body at 20 and the
        // next header at 26.
        pos = body + size + (size & 1);
        // Leaves before pos is used again, as a huge size may have wrapped it where size_t has 32
        // bits.
        if (size > available) break;
    }
    why = "no audio data in the WAV file";
    return false;
}

// Turns one stored sample into a float. Integers are divided by the size of their negative limit,
// so the lowest value maps to exactly -1; float samples pass through without clamping.
float WavSample(const uint8_t* p, int bits, bool floats) {
    if (floats) {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV is unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
            // about 0.992.
            return (float(p[0]) - 128.0f) / 128.0f;
        case 16:
            return float(int16_t(Le16(p))) / 32768.0f;
        case 24: {
            // The three bytes fill the upper 24 bits so that the shift back down copies the sign:
            // FF FF FF becomes 0xFFFFFF00, then -1.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.0f;
        }
        default:
            return float(int32_t(Le32(p))) / 2147483648.0f;
    }
}

}  // namespace

// Picks the decoder by the first four bytes. A handle it returns belongs to the caller until
// sf_close; on failure it returns null with info zeroed and the reason in OpenMessage. info must
// not be null, as it is cleared before anything else.
SNDFILE* sf_open(const char* path, int mode, SF_INFO* info) {
    *info = {};
    if (mode != SFM_READ) {
        OpenMessage() = "only reading is supported";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        OpenMessage() = std::string("System error : cannot open '") + path + "'";
        return nullptr;
    }
    char magic[4] = {};
    in.read(magic, 4);
    auto f = std::make_unique<SNDFILE>();
    std::string why;
    if (in.gcount() == 4 && std::memcmp(magic, "OggS", 4) == 0) {
        // stb_vorbis opens the path by itself, so this stream is no longer needed.
        in.close();
        int err = 0;
        f->vorbis = stb_vorbis_open_filename(path, &err, nullptr);
        if (!f->vorbis) {
            OpenMessage() =
                "not an Ogg Vorbis stream that can be decoded (error " + std::to_string(err) + ")";
            return nullptr;
        }
        const stb_vorbis_info v = stb_vorbis_get_info(f->vorbis);
        f->channels = v.channels;
        info->channels = v.channels;
        info->samplerate = int(v.sample_rate);
        info->frames = sf_count_t(stb_vorbis_stream_length_in_samples(f->vorbis));
        info->format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        return f.release();
    }
    if (in.gcount() == 4 && std::memcmp(magic, "RIFF", 4) == 0) {
        // Back to the start, because OpenWav expects the four bytes just read to be part of its
        // buffer.
        in.seekg(0);
        if (OpenWav(in, *f, *info, why)) return f.release();
        *info = {};
        OpenMessage() = "Format not recognised: " + why;
        return nullptr;
    }
    OpenMessage() = "Format not recognised.";
    return nullptr;
}

int sf_close(SNDFILE* file) {
    if (!file) return 0;
    // Must come before the delete, which would lose the only pointer to the decoder.
    if (file->vorbis) stb_vorbis_close(file->vorbis);
    delete file;
    return 0;
}

sf_count_t sf_readf_float(SNDFILE* file, float* out, sf_count_t frames) {
    if (!file || frames <= 0) return 0;
    if (file->vorbis) {
        // The length passed is a count of floats, but the result is samples per channel, which is
        // already the frame count this function returns.
        const int got = stb_vorbis_get_samples_float_interleaved(file->vorbis, file->channels, out,
                                                                 int(frames * file->channels));
        return got;
    }
    const size_t bytesPerSample = size_t(file->bits / 8);
    const size_t frameBytes = bytesPerSample * size_t(file->channels);
    // Rounds down, so a partial frame at the end of a cut-off file is never read. OpenWav accepts
    // only whole-byte widths and at least one channel, which keeps the divisor above zero.
    const size_t left = (file->data.size() - file->dataPos) / frameBytes;
    const size_t n = std::min<size_t>(left, size_t(frames));
    const uint8_t* p = file->data.data() + file->dataPos;
    for (size_t i = 0; i < n * size_t(file->channels); ++i, p += bytesPerSample)
        out[i] = WavSample(p, file->bits, file->floats);
    // Moves on by whole frames, so the next call starts on the first channel again; at the end n
    // is 0 and the position stays.
    file->dataPos += n * frameBytes;
    return sf_count_t(n);
}

int sf_error(SNDFILE* file) {
    return file ? file->error : SF_ERR_NO_ERROR;
}

const char* sf_strerror(SNDFILE* file) {
    // The pointer is into the shared string, so a later failed sf_open may make it stale.
    if (!file) return OpenMessage().c_str();
    return file->error == SF_ERR_NO_ERROR ? "No Error." : file->message.c_str();
}

int sf_command(SNDFILE*, int command, void* data, int size) {
    static const SF_FORMAT_INFO kFormats[] = {{SF_FORMAT_WAV, "WAV (Microsoft)", "wav"},
                                              {SF_FORMAT_OGG, "OGG (OGG Container format)", "oga"}};
    constexpr int kCount = int(sizeof(kFormats) / sizeof(kFormats[0]));
    if (command == SFC_GET_FORMAT_MAJOR_COUNT && size >= int(sizeof(int))) {
        *static_cast<int*>(data) = kCount;
        return 0;
    }
    if (command == SFC_GET_FORMAT_MAJOR && size >= int(sizeof(SF_FORMAT_INFO))) {
        auto* info = static_cast<SF_FORMAT_INFO*>(data);
        // The format field is an index on the way in and is overwritten with the entry on the way
        // out: 0 gives WAV, 1 gives OGG, and 2 is refused.
        if (info->format < 0 || info->format >= kCount) return 1;
        *info = kFormats[info->format];
        return 0;
    }
    return 1;
}
