// Encoding to file bytes: reproducible Ogg Vorbis (the stream serial is fixed, every page checksum
// still valid), lossless WAV, and refusal of damaged streams and impossible samples.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "compose/synth/AudioEncoder.h"
#include "compose/synth/ComposeError.h"
#include "compose/synth/Dsp.h"
#include "compose/synth/OggStream.h"

namespace sb::compose {
namespace {

// Encodes generated sine tones and checks the bytes, either by walking the Ogg pages by hand or by
// decoding them back and comparing with the input. The two channels differ in level and pitch, so
// a swap or a mono mixdown would show in the WAV comparison. Page fields are read straight from
// the bytes, and only the checksum is computed by the library's own OggCrc. Bad samples and
// damaged streams must end in a ComposeError.
StereoBuffer Tone(int64_t frames) {
    StereoBuffer b(frames);
    for (int64_t i = 0; i < frames; ++i) {
        b.left[static_cast<size_t>(i)] = 0.5f * static_cast<float>(std::sin(i * 0.031));
        b.right[static_cast<size_t>(i)] = 0.3f * static_cast<float>(std::sin(i * 0.017));
    }
    return b;
}

// Ogg stores its numbers lowest byte first, so the bytes CD AB 34 12 read as 0x1234ABCD. The
// caller must make sure that at + 3 lies inside the buffer.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(AudioEncoder, OggVorbisIsByteIdenticalAcrossEncodesAndDecodesWhole) {
    // Several seconds, so the stream spans many pages, and long enough that a single huge write to
    // the encoder would have been needed without blocking.
    const StereoBuffer audio = Tone(44100 * 6 + 123);
    const auto first = EncodeOggVorbis(audio, 44100, kVorbisQuality, 0x1234ABCDu);
    const auto second = EncodeOggVorbis(audio, 44100, kVorbisQuality, 0x1234ABCDu);
    EXPECT_EQ(first, second);

    // Every page carries the chosen serial and a checksum that matches its bytes.
    size_t at = 0, pages = 0;
    // A page header has 27 fixed bytes. Leftover bytes too few for a header end the loop and are
    // caught by the comparison of at with the file size.
    while (at + 27 <= first.size()) {
        ASSERT_EQ(std::string(first.begin() + at, first.begin() + at + 4), "OggS");
        EXPECT_EQ(Le32(first, at + 14), 0x1234ABCDu);
        const size_t segments = first[at + 26];
        // Byte 26 counts the segment table's entries, and each entry gives the length of one piece
        // of the body. Two entries of 255 and 10 make a page of 27 + 2 + 265 = 294 bytes.
        size_t size = 27 + segments;
        for (size_t s = 0; s < segments; ++s)
            size += first[at + 27 + s];
        std::vector<uint8_t> page(first.begin() + at, first.begin() + at + size);
        const uint32_t stored = Le32(page, 22);
        // The checksum is defined over the page with its own field zeroed, so the stored value has
        // to be read out first.
        page[22] = page[23] = page[24] = page[25] = 0;
        EXPECT_EQ(OggCrc(page.data(), page.size()), stored) << "page " << pages;
        at += size;
        ++pages;
    }
    EXPECT_EQ(at, first.size());
    EXPECT_GT(pages, 3u);

    const DecodedAudio decoded = DecodeAudio(first);
    EXPECT_EQ(decoded.sampleRate, 44100);
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_EQ(decoded.audio.Frames(), audio.Frames());
}

TEST(AudioEncoder, WavKeepsSamplesToSixteenBits) {
    const StereoBuffer audio = Tone(2000);
    const DecodedAudio decoded = DecodeAudio(EncodeWav16(audio, 44100));
    ASSERT_EQ(decoded.audio.Frames(), audio.Frames());
    for (size_t i = 0; i < audio.left.size(); ++i) {
        // One 16-bit step is 1/32768; the small extra covers float rounding.
        ASSERT_NEAR(decoded.audio.left[i], audio.left[i], 1.0 / 32768 + 1e-6);
        ASSERT_NEAR(decoded.audio.right[i], audio.right[i], 1.0 / 32768 + 1e-6);
    }
}

TEST(AudioEncoder, RefusesNonFiniteSamples) {
    StereoBuffer audio = Tone(1000);
    audio.right[500] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(EncodeOggVorbis(audio, 44100, kVorbisQuality, 1), ComposeError);
    audio.right[500] = std::numeric_limits<float>::infinity();
    EXPECT_THROW(EncodeWav16(audio, 44100), ComposeError);
}

TEST(OggStream, RefusesBytesThatAreNotOnePageSequence) {
    const auto good = EncodeOggVorbis(Tone(44100), 44100, kVorbisQuality, 7);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
    std::vector<uint8_t> garbage(good);
    garbage[0] = 'X';
    // The second page gets another serial.
    std::vector<uint8_t> twoStreams(good);
    // The first page's length is where the second page starts; its serial sits 14 bytes further
    // on.
    const size_t secondPage = 27 + good[26] + [&] {
        size_t body = 0;
        for (size_t s = 0; s < good[26]; ++s)
            body += good[27 + s];
        return body;
    }();
    // Flipping all bits changes the byte whatever it held: the low byte of serial 7 becomes 0xF8.
    twoStreams[secondPage + 14] ^= 0xFF;
    const Case cases[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"no capture pattern", garbage},
        {"two logical streams", twoStreams},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        EXPECT_THROW(SetOggSerial(bytes, 1), ComposeError) << c.what;
    }
}

}  // namespace
}  // namespace sb::compose
